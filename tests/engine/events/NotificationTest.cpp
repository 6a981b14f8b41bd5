/*
 * Registers listeners on a notification, raises it and compares the recorded calls with the
 * expected order. Listeners are identified either by object and method or by the id that Add
 * returns, and run in the order they were added. The list may be changed from inside a listener
 * while a raise is under way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/BindableEvent.h"
#include "engine/events/Notification.h"

using namespace engine;

namespace {
struct Listener {
    std::vector<int>* out;
    int id;
    // Packs listener and value into one number: listener 2 called with 5 records 205.
    void OnValue(int v) { out->push_back(id * 100 + v); }
};
}  // namespace

TEST(NotificationTest, CallsInOrderAndRemovesExactlyWhatWasAdded) {
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    Notification<int> n;
    n.Add(&a, &Listener::OnValue);
    n.Add(&b, &Listener::OnValue);
    n.Add(&a, &Listener::OnValue);  // twice
    n.Raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 105}));

    out.clear();
    EXPECT_TRUE(n.Remove(&a, &Listener::OnValue));  // one registration goes
    n.Raise(1);
    // Of the order a, b, a it is the last a that goes; removing the first would have given 201,
    // 101.
    EXPECT_EQ(out, (std::vector<int>{101, 201}));
    EXPECT_TRUE(n.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(n.Remove(&a, &Listener::OnValue));
    EXPECT_EQ(n.Count(), 1);
}

TEST(NotificationTest, ChangesDuringARaiseAreSafeAndDefined) {
    Notification<> n;
    std::vector<int> calls;
    // Captured by reference because the first listener is written before the second one's id
    // exists.
    ListenerId second = 0;
    n.Add([&] {
        calls.push_back(1);
        n.Remove(second);                    // removed before its turn: not called
        n.Add([&] { calls.push_back(3); });  // added during the raise: next raise
    });
    second = n.Add([&] { calls.push_back(2); });
    n.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    n.Raise();
    // This raise adds yet another listener that records 3, but that one waits as well, so 3
    // appears once. Removing the id that has already gone does no harm.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(NotificationTest, BindableEventCallsCodeListeners) {
    BindableEvent<bool> ev;
    std::vector<bool> got;
    ListenerId id = ev.AddListener([&](bool v) { got.push_back(v); });
    ev.Invoke(true);
    ev.RemoveListener(id);
    ev.Invoke(false);
    EXPECT_EQ(got, (std::vector<bool>{true}));
}
