#include "platform/engine/Event.h"
#include "engine/Recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::AddRecorder;
using testing::Recorder;
using testing::Trace;

TEST(Event, AddTwiceRemoveOneSnapshotAndOwnerLifetime) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* owner = AddRecorder(world, trace, "o");
    Event<int> event;
    std::vector<std::string> calls;
    event.Raise(1); // no listener: nothing happens
    const auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    const int first = event.Add(a);
    event.Add(a);
    int late = 0;
    event.Add([&](int) {
        // Added during a raise: not part of this raise.
        late = event.Add([&](int v) { calls.push_back("late" + std::to_string(v)); });
        event.Remove(first); // removed during a raise: the snapshot still calls it once
    });
    event.Add([&](int v) { calls.push_back("owned" + std::to_string(v)); }, owner);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "owned1"}));
    calls.clear();
    world.Destroy(&owner->Object());
    world.Tick(1.0 / 60);
    event.Remove(late);
    event.Raise(2);
    // `first` went; one `a` and the adder stay; the adder added one more late listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

TEST(Event, RemovingAMemberListenerRemovesTheLastSubscription) {
    struct Counter {
        int Hits = 0;
        void Hit() { ++Hits; }
    } counter;
    Event<> event;
    event.Add(&counter, &Counter::Hit);
    event.Add(&counter, &Counter::Hit);
    event.Remove(&counter, &Counter::Hit);
    event.Raise();
    EXPECT_EQ(counter.Hits, 1);
    event.Remove(&counter, &Counter::Hit);
    event.Remove(&counter, &Counter::Hit); // nothing left: harmless
    event.Raise();
    EXPECT_EQ(counter.Hits, 1);
}

// Removed subscriptions are reused: one made in the room of another keeps nothing of it (its owner,
// its removal mark, its member function).
TEST(Event, ASubscriptionInTheRoomOfARemovedOneStartsClean) {
    Trace trace;
    World world;
    Recorder* owner = AddRecorder(world, trace, "o");
    struct Counter {
        int Hits = 0;
        void Hit() { ++Hits; }
    } counter;
    Event<> event;
    std::vector<std::string> calls;
    event.Add([&] { calls.push_back("owned"); }, owner);
    int removedInRaise = 0;
    removedInRaise = event.Add([&] {
        calls.push_back("self");
        event.Remove(removedInRaise);
    });
    event.Add(&counter, &Counter::Hit);
    event.Raise();
    world.Destroy(&owner->Object());
    world.Tick(1.0 / 60);
    event.Remove(&counter, &Counter::Hit);
    event.Raise(); // the owned one and the removed ones leave their room
    EXPECT_EQ(calls, (std::vector<std::string>{"owned", "self"}));
    calls.clear();
    const int first = event.Add([&] { calls.push_back("first"); });
    event.Add([&] { calls.push_back("second"); });
    event.Add(&counter, &Counter::Hit);
    event.Remove(&counter, &Counter::Hit); // the member subscription, not a callable in its old room
    event.Raise();
    event.Remove(first);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(counter.Hits, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// Each case: what the listener at index 1 does during the first raise (the one that starts with
// outer = true), and who is called in that raise and in the next one.
TEST(Event, ChangesDuringARaiseFollowTheRaisesThatBeganBeforeThem) {
    struct Case {
        const char* name;
        std::function<void(Event<bool>&, std::vector<int>& tokens, std::vector<std::string>& calls)> during;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const auto listener = [](std::vector<std::string>& calls, std::string name) {
        return [&calls, name](bool) { calls.push_back(name); };
    };
    const std::vector<Case> cases = {
        {"remove a later one: still called in this raise, gone from the next",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) { e.Remove(t[2]); },
         {"a", "b", "c"},
         {"a", "b"}},
        {"remove itself",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) { e.Remove(t[1]); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"add one: not in this raise, in the next",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) {
             e.Add(listener(calls, "new"));
         },
         {"a", "b", "c"},
         {"a", "b", "c", "new"}},
        {"add one and remove it again",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) {
             e.Remove(e.Add(listener(calls, "new")));
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"remove a later one, then a nested raise: the nested raise no longer calls it",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) {
             e.Remove(t[2]);
             e.Raise(false);
         },
         {"a", "b", "a", "b", "c"},
         {"a", "b"}},
        {"a nested raise calls what was added before it began, the outer raise does not",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) {
             e.Add(listener(calls, "new"));
             e.Raise(false);
         },
         {"a", "b", "a", "b", "c", "new", "c"},
         {"a", "b", "c", "new"}},
        {"clear: this raise still calls everyone, the next nobody",
         [](Event<bool>& e, std::vector<int>&, std::vector<std::string>&) { e.Clear(); },
         {"a", "b", "c"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<bool> event;
        std::vector<std::string> calls;
        std::vector<int> tokens;
        tokens.push_back(event.Add(listener(calls, "a")));
        tokens.push_back(event.Add([&](bool outer) {
            calls.push_back("b");
            if (outer) {
                c.during(event, tokens, calls);
            }
        }));
        tokens.push_back(event.Add(listener(calls, "c")));
        event.Raise(true);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        event.Raise(false);
        EXPECT_EQ(calls, c.second);
        EXPECT_EQ(event.ListenerCount(), c.second.size());
    }
}

} // namespace
} // namespace ringside
