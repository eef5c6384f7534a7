#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ringside {

class World;

// A node of a scene: a name, a place in the hierarchy, an own "shown" flag and components.
// Created, found and destroyed through the World, which owns it.
class SceneObject {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    World& GetWorld() const { return *world_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    // The first descendant named `name`, depth first in sibling order; null when there is none.
    SceneObject* FindDescendant(std::string_view name) const;
    // Keeps the local placement; appends to the new parent's children.
    void SetParent(SceneObject* parent);
    SceneObject* Root();

    bool IsShown() const { return shown_; }
    void SetShown(bool shown);
    // Shown and every ancestor shown. Templates are never visible.
    bool IsVisibleInScene() const;
    bool IsTemplate() const { return template_; }
    bool IsMarkedForDestruction() const { return markedForDestruction_; }
    std::uint64_t CreationIndex() const { return creationIndex_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // The creation hook runs at once, except while a scene is being built or on a template.
    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Components of type T on this object and its descendants that are visible in the scene,
    // in hierarchy order (depth-first, parent before children, children in sibling order).
    template <typename T> std::vector<T*> GetComponentsInChildren() const {
        CountScan();
        std::vector<T*> out;
        CollectVisible(
            [&out](Component* c) {
                if (auto* found = dynamic_cast<T*>(c)) {
                    out.push_back(found);
                }
            },
            false);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;

    void Attach(std::unique_ptr<Component> component);
    // Appends to the children, with room for a few taken at the first.
    void AddChild(SceneObject* child);
    void CountScan() const;
    void CollectVisible(const std::function<void(Component*)>& visit, bool includeHidden) const;

    World* world_;
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    // Room taken by the first child or component: most objects have one to four, which then cost one
    // allocation instead of one per doubling.
    static constexpr std::size_t kFirstRoom = 4;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t creationIndex_ = 0;
    bool shown_ = true;
    bool template_ = false;
    bool kept_ = false;
    bool markedForDestruction_ = false;
    bool dying_ = false; // being destroyed now (the world's destruction step)
    mutable bool visible_ = false;
    mutable std::uint64_t visibleFor_ = 0; // the world's visibility version visible_ was found at
};

template <typename T> T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

} // namespace ringside
