#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace ringside {

class Component;

// The kinds of component that an engine system walks each frame. A component's kinds are found
// once, when it is added to the world; it is listed under them while it is active.
enum class ComponentKind : std::uint8_t {
    FrameHook, // until its first frame shows it has no frame hook of its own
    Animator,
    Renderer,
    Canvas,
    InputSurface,
    RigidBody,
    Collider,
    PhysicsJoint,
    TextLabel,
    Count, // not a kind: the number of kinds, so a new kind cannot be left out of the count
};
inline constexpr std::size_t kComponentKindCount = static_cast<std::size_t>(ComponentKind::Count);
using ComponentKinds = std::uint16_t; // one bit per ComponentKind
static_assert(kComponentKindCount <= sizeof(ComponentKinds) * 8, "ComponentKinds has one bit per kind");

constexpr ComponentKinds KindBit(ComponentKind kind) {
    return static_cast<ComponentKinds>(1u << static_cast<unsigned>(kind));
}

// Components in creation order. Joining and leaving keep that order (never a swap with the last);
// one that leaves while the list is walked leaves a hole that walks skip, closed once no walk runs.
class ComponentList {
public:
    struct Entry {
        std::uint64_t Index = 0;     // the component's creation index
        Component* Member = nullptr; // null: a hole
    };

    void Add(Component* member, std::uint64_t index) {
        ++version_;
        if (entries_.empty() || entries_.back().Index < index) {
            entries_.push_back({index, member});
            ++size_;
            return;
        }
        auto it = LowerBound(index);
        if (it != entries_.end() && it->Index == index) {
            if (!it->Member) {
                it->Member = member; // left and joined again during one walk
                --holes_;
                ++size_;
            }
            return;
        }
        entries_.insert(it, {index, member});
        ++moved_;
        ++size_;
    }

    void Remove(std::uint64_t index) {
        auto it = LowerBound(index);
        if (it == entries_.end() || it->Index != index || !it->Member) {
            return;
        }
        ++version_;
        --size_;
        if (walking_ > 0) {
            it->Member = nullptr;
            ++holes_;
        } else {
            entries_.erase(it);
            ++moved_;
        }
    }

    // Calls visit(member) for each member with a creation index below `below`, in creation order.
    // Members that join during the walk are visited when they come after the last visited one;
    // members that leave before they are reached are not.
    template <typename Visit> void Walk(std::uint64_t below, Visit&& visit) {
        ++walking_;
        std::uint64_t seen = moved_;
        std::uint64_t last = 0;
        std::size_t i = 0;
        while (i < entries_.size()) {
            if (seen != moved_) {
                seen = moved_;
                i = static_cast<std::size_t>(UpperBound(last) - entries_.begin());
                continue;
            }
            const Entry entry = entries_[i++];
            if (entry.Index >= below) {
                break;
            }
            last = entry.Index;
            if (entry.Member) {
                visit(entry.Member);
            }
        }
        if (--walking_ == 0 && holes_ > 0) {
            std::erase_if(entries_, [](const Entry& e) { return e.Member == nullptr; });
            holes_ = 0;
            ++moved_;
        }
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Changes with every join and leave: lets a reader keep a derived order until the list changes.
    std::uint64_t Version() const { return version_; }

private:
    std::vector<Entry>::iterator LowerBound(std::uint64_t index) {
        return std::lower_bound(entries_.begin(), entries_.end(), index,
                                [](const Entry& e, std::uint64_t i) { return e.Index < i; });
    }
    std::vector<Entry>::iterator UpperBound(std::uint64_t index) {
        return std::upper_bound(entries_.begin(), entries_.end(), index,
                                [](std::uint64_t i, const Entry& e) { return i < e.Index; });
    }

    std::vector<Entry> entries_;
    std::size_t size_ = 0;
    std::size_t holes_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t moved_ = 0; // entries changed place: a running walk finds its position again
    int walking_ = 0;
};

// The members of a list as T*, in creation order, skipping holes.
template <typename T> class ComponentRange {
public:
    using Entries = std::vector<ComponentList::Entry>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        Iterator() = default;
        Iterator(Entries::const_iterator at, Entries::const_iterator end) : at_(at), end_(end) { Skip(); }
        T* operator*() const { return static_cast<T*>(at_->Member); }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++*this;
            return copy;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        void Skip() {
            while (at_ != end_ && at_->Member == nullptr) {
                ++at_;
            }
        }
        Entries::const_iterator at_;
        Entries::const_iterator end_;
    };

    explicit ComponentRange(const ComponentList& list) : list_(&list) {}
    Iterator begin() const { return {list_->Entries().begin(), list_->Entries().end()}; }
    Iterator end() const { return {list_->Entries().end(), list_->Entries().end()}; }
    std::size_t size() const { return list_->Size(); }
    bool empty() const { return list_->Empty(); }

private:
    const ComponentList* list_;
};

} // namespace ringside
