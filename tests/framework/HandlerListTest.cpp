/*
 * Exercises event fields that hold a list of functions and call them when the event is invoked.
 * Add returns an id which Remove takes later to find that one entry. The tests cover calling
 * order, lists changed by their own handlers during an invocation, nested calls, and what becomes
 * of the handlers when the owning object is copied or moved.
 */
#include "framework/Void_BoolHandler.h"
#include "framework/Void_IntHandler.h"
#include "framework/Void_Int_IntHandler.h"
#include "framework/Void_NoneHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Event fields as game classes declare them.
struct Screen {
    Void_NoneHandler E_Closed;
    Void_IntHandler E_ValueChange;
    Void_Int_IntHandler E_ScoreUpdate;
    Void_BoolHandler E_Press;
};

TEST(HandlerLists, StartEmptyAndCallHandlersInTheOrderAdded) {
    Screen s;
    EXPECT_TRUE(s.E_ScoreUpdate.IsEmpty());
    s.E_ScoreUpdate(1, 2); // nothing to call

    std::vector<std::string> calls;
    // Each handler records its letter and the arguments it uses, so Invoke(3, 1) leaves "a31",
    // "b3" and "c1" and shows order and values at once.
    s.E_ScoreUpdate.Add([&](int a, int b) { calls.push_back("a" + std::to_string(a) + std::to_string(b)); });
    auto b = s.E_ScoreUpdate.Add([&](int a, int) { calls.push_back("b" + std::to_string(a)); });
    s.E_ScoreUpdate.Add([&](int, int c) { calls.push_back("c" + std::to_string(c)); });
    s.E_ScoreUpdate.Invoke(3, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a31", "b3", "c1"}));

    EXPECT_TRUE(s.E_ScoreUpdate.Remove(b));
    EXPECT_FALSE(s.E_ScoreUpdate.Remove(b)) << "removed once only";
    // 0 is the id of no handler: Add returns it for an empty function, so removing it must find
    // nothing.
    EXPECT_FALSE(s.E_ScoreUpdate.Remove(0));
    calls.clear();
    s.E_ScoreUpdate(0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a00", "c0"}));
    EXPECT_EQ(s.E_ScoreUpdate.Count(), 2u);

    bool pressed = false;
    s.E_Press.Add([&](bool boolParameter) { pressed = boolParameter; });
    s.E_Press(true);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(s.E_Press.Add(nullptr), 0u) << "an empty function is not a handler";
}

TEST(HandlerLists, SameFunctionTwiceIsTwoHandlersRemovedOneAtATime) {
    Void_IntHandler e;
    int sum = 0;
    auto add = [&](int v) { sum += v; };
    // The id belongs to the entry, not to the function, so one of two equal handlers can be
    // removed. The sum goes 5 + 5 = 10, then 15 with one left.
    auto first = e.Add(add);
    e.Add(add);
    e(5);
    EXPECT_EQ(sum, 10);
    e.Remove(first);
    e(5);
    EXPECT_EQ(sum, 15);
}

TEST(HandlerLists, InvokingIsSafeWhileHandlersChangeTheList) {
    Void_NoneHandler e;
    std::vector<std::string> calls;
    // Declared ahead of the handlers and captured by reference, because the first handler uses ids
    // that are assigned only after it has been created.
    HandlerId self = 0, later = 0;
    self = e.Add([&] {
        calls.push_back("self");
        e.Remove(self);                           // removes itself while running
        e.Remove(later);                          // and one not reached yet
        e.Add([&] { calls.push_back("added"); }); // first called by the next invocation
    });
    e.Add([&] { calls.push_back("kept"); });
    later = e.Add([&] { calls.push_back("later"); });
    e();
    // "later" was removed before its turn came, and "added" joined too late for this round.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept"}));
    calls.clear();
    e();
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "added"}));
    // Four were added in all; self and later are gone. As self did not run again, there is only
    // one "added".
    EXPECT_EQ(e.Count(), 2u);
}

TEST(HandlerLists, NestedInvocationAndClearFromInsideAHandler) {
    Void_IntHandler e;
    std::vector<int> seen;
    e.Add([&](int v) {
        seen.push_back(v);
        // Calls the same event while the outer call is still going through the list; the recursion
        // ends at 0.
        if (v > 0) e(v - 1);
    });
    e(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));

    Void_NoneHandler f;
    int after = 0;
    // Empties the list in the middle of the invocation, so the second handler must not be reached,
    // yet the event has to accept new handlers afterwards.
    f.Add([&] { f.Clear(); });
    f.Add([&] { ++after; });
    f();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(f.IsEmpty());
    f.Add([&] { ++after; });
    f();
    EXPECT_EQ(after, 1);
}

TEST(HandlerLists, ACopiedEventStartsWithoutTheOriginalsHandlers) {
    Screen a;
    int n = 0;
    a.E_Closed.Add([&] { ++n; });
    // Screen declares no copy constructor, so each field is copied by its own rule, and for these
    // events that means starting empty.
    Screen b = a;
    b.E_Closed();
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(b.E_Closed.IsEmpty());
    a.E_Closed();
    EXPECT_EQ(n, 1);
}

TEST(HandlerLists, AMovedEventKeepsItsHandlers) {
    std::vector<Screen> screens(1);
    int n = 0;
    screens[0].E_Closed.Add([&] { ++n; });
    // On reallocation a vector moves its elements only if their move constructor is noexcept and
    // otherwise copies them. A copied event starts empty, so a move that might throw would lose
    // the handler here.
    screens.reserve(64); // the screen moves to new storage
    screens[0].E_Closed();
    EXPECT_EQ(n, 1);
}

} // namespace
