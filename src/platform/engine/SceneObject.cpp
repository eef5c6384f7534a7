/*
 * Links scene objects into a tree and answers visibility questions about it. Changes of parent or
 * shown flag raise a version counter in the world, and each object caches its visibility against
 * that counter, so one change outdates the cached answers of the whole scene. Component walks
 * prune hidden branches through the same cached answer.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/World.h"

#include <algorithm>

namespace ringside {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    if (parent_) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->AddChild(this);
    }
    ++world_->hierarchyVersion_;
    ++world_->visibilityVersion_;
    Transform::CountScaleChange();
    transform_.MarkChanged();
    world_->UpdateActivity(this);
}

SceneObject* SceneObject::Root() {
    SceneObject* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return root;
}

void SceneObject::SetShown(bool shown) {
    if (shown_ == shown) {
        return;
    }
    shown_ = shown;
    // Raised before UpdateActivity, so visibility asked for from there on is worked out afresh.
    ++world_->visibilityVersion_;
    world_->UpdateActivity(this);
}

bool SceneObject::IsVisibleInScene() const {
    // Asked for every active component several times a frame; the answer holds until an object
    // anywhere is shown, hidden, moved to another parent or made.
    const std::uint64_t version = world_->visibilityVersion_;
    if (visibleFor_ != version) {
        // A shown child of a hidden parent gets false here; the recursion refreshes ancestors'
        // caches until one settles the answer.
        visible_ = shown_ && !template_ && (!parent_ || parent_->IsVisibleInScene());
        visibleFor_ = version;
    }
    return visible_;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->Name() == name) {
            return child;
        }
        if (SceneObject* found = child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::AddChild(SceneObject* child) {
    // Tests capacity, not size, so a list that was emptied keeps its room.
    if (children_.capacity() == 0) {
        children_.reserve(kFirstRoom);
    }
    children_.push_back(child);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before registration, so the world receives a component that already knows its object.
    raw->object_ = this;
    if (components_.capacity() == 0) {
        components_.reserve(kFirstRoom);
    }
    components_.push_back(std::move(component));
    if (!template_) {
        world_->RegisterComponent(raw);
    }
}

void SceneObject::CountScan() const {
    ++world_->componentScans_;
}

void SceneObject::CollectVisible(const std::function<void(Component*)>& visit, bool includeHidden) const {
    if (!includeHidden && !IsVisibleInScene()) {
        return;
    }
    // The visitor must not add components or children to an object being walked: growing either
    // vector invalidates these loops.
    for (const auto& c : components_) {
        visit(c.get());
    }
    for (const SceneObject* child : children_) {
        child->CollectVisible(visit, includeHidden);
    }
}

} // namespace ringside
