/*
 * Tallies draw calls, triangles and fragments by pass, one frame at a time. BeginPass picks the
 * pass that later AddDraw calls are charged to and, where sample counts exist, opens a query
 * around it. EndFrame closes the last pass, adds the query results to the tally and hands it over.
 */
#include "platform/desktop/DrawCounter.h"

#include "platform/desktop/GlApi.h"

#include <numeric>

namespace ringside {

const char* DrawCounter::NameOf(Pass pass) {
    static const char* const names[kPasses] = {"scene", "models", "crowd",     "shadows", "translucent",
                                               "rays",  "glow",   "particles", "labels",  "interface"};
    return names[static_cast<std::size_t>(pass)];
}

std::uint64_t DrawCounter::Totals::AllCalls() const {
    return std::accumulate(Calls.begin(), Calls.end(), std::uint64_t{0});
}

std::uint64_t DrawCounter::Totals::AllTriangles() const {
    return std::accumulate(Triangles.begin(), Triangles.end(), std::uint64_t{0});
}

std::uint64_t DrawCounter::Totals::AllFragments() const {
    return std::accumulate(Fragments.begin(), Fragments.end(), std::uint64_t{0});
}

bool DrawCounter::CountsFragments() {
#if defined(GL_SAMPLES_PASSED)
    return true;
#else
    return false;
#endif
}

DrawCounter::~DrawCounter() {
#if defined(GL_SAMPLES_PASSED)
    if (!queries_.empty()) {
        glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
    }
#endif
}

void DrawCounter::Enable() {
    enabled_ = true;
}

void DrawCounter::BeginPass(Pass pass) {
    if (!enabled_) {
        return;
    }
    // OpenGL allows one active query per target, so a pass still open must end first.
    EndPass();
    pass_ = pass;
    open_ = true;
#if defined(GL_SAMPLES_PASSED)
    // The first asked_.size() queries are taken this frame: with 3 in the pool, only a fourth
    // BeginPass makes another.
    if (asked_.size() == queries_.size()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        queries_.push_back(query);
    }
    const GLuint query = queries_[asked_.size()];
    asked_.emplace_back(query, pass);
    glBeginQuery(GL_SAMPLES_PASSED, query);
#endif
}

void DrawCounter::EndPass() {
    if (!open_) {
        return;
    }
    open_ = false;
#if defined(GL_SAMPLES_PASSED)
    glEndQuery(GL_SAMPLES_PASSED);
#endif
}

void DrawCounter::AddDraw(std::size_t indices, std::size_t instances) {
    if (!enabled_ || indices == 0 || instances == 0) {
        return;
    }
    const auto p = static_cast<std::size_t>(pass_);
    frame_.Calls[p] += 1;
    // 36 indices drawn 10 times count 36 / 3 * 10 = 120 triangles.
    frame_.Triangles[p] += indices / 3 * instances;
}

DrawCounter::Totals DrawCounter::EndFrame() {
    EndPass();
#if defined(GL_SAMPLES_PASSED)
    for (const auto& [query, pass] : asked_) {
        GLuint64 samples = 0;
        // GL_QUERY_RESULT waits until the count is ready; a pass opened twice has two queries,
        // summed here.
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        frame_.Fragments[static_cast<std::size_t>(pass)] += samples;
    }
#endif
    asked_.clear();
    Totals done = frame_;
    frame_ = {};
    return done;
}

} // namespace ringside
