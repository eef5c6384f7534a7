#pragma once

#include "platform/engine/World.h"

#include <string>
#include <vector>

namespace ringside::testing {

using Trace = std::vector<std::string>;

// What the next Recorder records into and calls itself: its creation hook runs inside AddComponent.
inline Trace* nextTrace = nullptr;
inline std::string nextName = "r";

// A component that writes each of its hooks into a trace.
class Recorder : public CopyableComponent<Recorder> {
public:
    Trace* Out = nextTrace;
    std::string Name = nextName;
    Recorder* Other = nullptr; // a reference that template copies must redirect

protected:
    void OnCreate() override { Out->push_back(Name + ".create"); }
    void OnEnable() override { Out->push_back(Name + ".enable"); }
    void OnStart() override { Out->push_back(Name + ".start"); }
    void OnFrame() override { Out->push_back(Name + ".frame"); }
    void OnDisable() override { Out->push_back(Name + ".disable"); }
    void OnDestroy() override { Out->push_back(Name + ".destroy"); }
    void RemapReferences(const ReferenceMap& map) override { map.Fix(Other); }
};

inline Recorder* AddRecorder(World& world, Trace& trace, const std::string& name,
                             SceneObject* parent = nullptr) {
    nextTrace = &trace;
    nextName = name;
    auto* r = world.CreateObject(name, parent)->AddComponent<Recorder>();
    nextName = "r";
    return r;
}

} // namespace ringside::testing
