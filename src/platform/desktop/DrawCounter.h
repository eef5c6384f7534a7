#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ringside {

// What a frame asks of the GPU, by pass: draw calls, triangles and the fragments that pass the depth
// test (the ones shaded and written). Off until enabled (the frame benchmark), so a played frame pays
// nothing. Fragments are counted with a sample-count occlusion query, which OpenGL ES 3.0 and WebGL 2
// lack (they only answer whether any sample passed): there the count is left out.
class DrawCounter {
public:
    enum class Pass {
        Scene,
        Models,
        Crowd,
        Shadows,
        Translucent,
        Rays,
        Glow,
        Particles,
        Labels,
        Interface,
        Count
    };
    static constexpr std::size_t kPasses = static_cast<std::size_t>(Pass::Count);
    static const char* NameOf(Pass pass);

    struct Totals {
        std::array<std::uint64_t, kPasses> Calls{}, Triangles{}, Fragments{};
        std::uint64_t AllCalls() const;
        std::uint64_t AllTriangles() const;
        std::uint64_t AllFragments() const;
    };

    DrawCounter() = default;
    ~DrawCounter();
    DrawCounter(const DrawCounter&) = delete;
    DrawCounter& operator=(const DrawCounter&) = delete;

    // Needs a current GL context.
    void Enable();
    bool Enabled() const { return enabled_; }
    static bool CountsFragments();

    // Draws from here to EndPass belong to pass; passes do not nest, and one may come back in a frame.
    void BeginPass(Pass pass);
    void EndPass();
    // One draw call of `indices` vertex indices (triangles), `instances` times.
    void AddDraw(std::size_t indices, std::size_t instances = 1);
    // This frame's totals, once the GPU has finished it (after glFinish); starts the next frame.
    Totals EndFrame();

private:
    bool enabled_ = false;
    bool open_ = false;
    Pass pass_ = Pass::Scene;
    Totals frame_;
    std::vector<std::uint32_t> queries_;                // a pool, reused every frame
    std::vector<std::pair<std::uint32_t, Pass>> asked_; // this frame's queries and their passes
};

} // namespace ringside
