/*
 * Checks what activate() does through FakeWindow and FakeServices. It looks up elements 1 to 18
 * and then 0, and lets events run after each lookup. Only then does it set the starting state n =
 * 1, hl = 0, v1 = 17, v2 = 18. Ticks, keys, clicks and Esc are injected during that filling
 * through the fake's each_time and queued hooks. The tests assert what each one sees or leaves
 * behind.
 */
#include "fake_services.h"

#include <gtest/gtest.h>


namespace {

// The expected log is 19 pairs: a lookup of each element in fill order, each followed by one
// "events" call.
std::vector<std::string> filling_log()
{
    std::vector<std::string> log;
    for (int e : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0}) {
        log.push_back("lookup " + std::to_string(e));
        log.push_back("events");
    }
    return log;
}

} // namespace

TEST(Activate, FillsTheFrameTableThenSetsTheStartingState)
{
    FakeWindow f;
    f.activate();

    EXPECT_EQ(f.services.log, filling_log());
    EXPECT_EQ(f.services.name_of(f.w.frame_slot(0)), "Image1(0)");
    // Slot s holds element 19 - s, so slot 1 holds Image1(18) and slot 18 holds Image1(1).
    for (int s = 1; s <= 18; ++s)
        EXPECT_EQ(f.services.name_of(f.w.frame_slot(s)), "Image1(" + std::to_string(19 - s) + ")");

    EXPECT_EQ(f.w.n.number(), 1);
    EXPECT_EQ(f.w.hl.number(), 0);
    EXPECT_EQ(f.w.v1.number(), 17);
    EXPECT_EQ(f.w.v2.number(), 18);
    for (const auto* untouched : {&f.w.l, &f.w.m, &f.w.mm, &f.w.nm, &f.w.n1, &f.w.m1, &f.w.mm1, &f.w.XYold})
        EXPECT_TRUE(untouched->is_empty());

    // Starting from n = 1, one tick moves to slot 2, which holds Image1(17).
    f.tick();
    EXPECT_EQ(f.services.name_of(f.services.shown), "Image1(17)");
}

// Ticks while the table fills see no starting state: nothing moves, and
// slot 1 shows nothing until its pass is done.
TEST(Activate, TicksDuringTheFillingShowSlotOneAsItStands)
{
    FakeWindow f;
    std::vector<std::string> shown;
    f.services.each_time = [&] {
        f.tick();
        shown.push_back(f.services.name_of(f.services.shown));
    };
    f.activate();

    // One tick per "events" call gives 19 entries.
    ASSERT_EQ(shown.size(), 19u);
    for (int pass = 0; pass < 17; ++pass)
        EXPECT_EQ(shown[pass], "nothing") << pass;
    // Entry 17 follows the lookup of element 18, the pass that fills slot 1.
    EXPECT_EQ(shown[17], "Image1(18)");
    EXPECT_EQ(shown[18], "Image1(18)");
    EXPECT_TRUE(f.w.l.is_empty());
}

// Keys during the filling: a step command waits harmlessly, "!" shows the
// still empty slot 0, and the starting state replaces either with 1.
TEST(Activate, KeysDuringTheFillingAreReplacedByTheStartingState)
{
    for (char16_t key : {u'.', u'/', u'-', u'+', u'!'}) {
        FakeWindow f;
        f.services.queued.push_back([&] { f.key(key); });
        f.services.each_time = [&] { f.tick(); };
        f.activate();
        EXPECT_EQ(f.w.n.number(), 1);
        EXPECT_TRUE(f.w.l.is_empty());
        f.tick();
        EXPECT_EQ(f.slot_shown(), 2) << char(key);
    }
}

TEST(Activate, ClickDuringTheFillingLeavesMouseModeOneWithEmptySavedValues)
{
    FakeWindow f;
    f.services.queued.push_back([&] { f.click(); });
    f.activate();
    EXPECT_EQ(f.w.nm.number(), 1);
    EXPECT_TRUE(f.w.n1.is_empty());

    // Leaving mode 1 puts back the empty command: the animation stands.
    f.click();
    f.tick();
    f.tick();
    EXPECT_EQ(f.slot_shown(), 1);
}

TEST(Activate, EscDuringTheFillingEndsTheProgramThere)
{
    FakeWindow f;
    f.services.queued.push_back([&] { f.key(27); });
    EXPECT_THROW(f.activate(), FakeServices::Ended);
    // Esc at the first events call stops the filling after one lookup, before any starting state
    // is set.
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"lookup 1", "events", "before ending", "end"}));
    EXPECT_TRUE(f.w.n.is_empty());
}

TEST(Activate, ASecondRunRefillsWithOneReferencePerSlot)
{
    FakeWindow f;
    f.activate();
    f.w.n = 0;
    f.activate();
    EXPECT_EQ(f.w.n.number(), 1);
    for (int e = 0; e < 19; ++e)
        EXPECT_EQ(f.services.images[e].use_count(), 2) << "the fake's own and one slot's, element " << e;
}
