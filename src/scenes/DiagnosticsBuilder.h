#pragma once

namespace ringside {

class World;
struct DiagnosticsLayout;

// The log relay and the log console (kept across scene loads; creating them twice is harmless).
void BuildDiagnostics(World& world);
// The console set-up plus the frame-rate and device overlays on their own canvas, on top of the rest;
// the overlays are shown in developer mode only.
void BuildDiagnosticsOverlays(World& world, const DiagnosticsLayout& l);

} // namespace ringside
