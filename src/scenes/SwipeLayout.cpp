#include "scenes/SwipeLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string SwipeLayout::Load(const std::string& path, SwipeLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    SwipeLayout t;
    t.CatcherTopInset = f.Number("catcherTopInset");
    t.Arrows = LayoutBox::Read(f, "arrows");
    t.MarkerInset = f.Number("markers.inset");
    t.MarkerSize = f.Vec2("markers.size");
    t.PromptCenter = f.Vec2("prompt.center");
    t.PlateSize = f.Vec2("prompt.plateSize");
    t.TextSize = f.Vec2("prompt.textSize");
    t.PromptFontSize = f.PositiveNumber("prompt.fontSize");
    // Swipe lengths are measured in these units, so a zero or negative height would make every swipe
    // endless or backwards.
    t.CameraHalfHeight = f.PositiveNumber("cameraHalfHeight");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
