#include "fake_services.h"

#include <gtest/gtest.h>

namespace {

struct Started : FakeWindow {
    Started() { activate(); }
    int step() // one tick; the slot it showed
    {
        tick();
        return slot_shown();
    }
};

} // namespace

TEST(Click, FirstClickSavesTheStateAsItIs)
{
    Started s; // n = 1, m and mm still empty
    s.click();
    EXPECT_EQ(s.w.nm.number(), 1);
    EXPECT_EQ(s.w.n1.number(), 1);
    EXPECT_TRUE(s.w.m1.is_empty());
    EXPECT_TRUE(s.w.mm1.is_empty());
    EXPECT_EQ(s.step(), 2) << "entering mode 1 leaves the run going";
    EXPECT_EQ(s.step(), 3);
}

// A run, a click, mouse steps, a second click: the run stops at the first
// step, steps one frame a tick, then resumes in its direction from there.
TEST(Click, ModeOneStepsThenTheRunResumes)
{
    Started s;
    s.key(u'-');
    EXPECT_EQ(s.step(), 17); // backward: two frames at the first tick
    s.click();
    EXPECT_EQ(s.step(), 16);
    s.move(3.0f, 3.0f);      // X + Y rose from 0: step forward, which only stops the run
    EXPECT_EQ(s.step(), 16);
    s.move(3.0f, 4.0f);
    EXPECT_EQ(s.step(), 17);
    s.move(3.0f, 5.0f);
    EXPECT_EQ(s.step(), 18);
    EXPECT_EQ(s.step(), 18);
    s.click();
    EXPECT_EQ(s.w.nm.number(), 0);
    EXPECT_EQ(s.step(), 17) << "running backward again";
    EXPECT_EQ(s.step(), 16);
}

// A command pending at the first click is pending again after the second,
// and carried out a second time.
TEST(Click, TheSavedCommandIsCarriedOutAgain)
{
    Started s;
    s.key(u'+');
    s.click();
    EXPECT_EQ(s.step(), 3); // run forward: two frames from position 0
    s.click();
    EXPECT_EQ(s.w.n.number(), 3);
    EXPECT_EQ(s.step(), 5); // and again
}

TEST(Click, ColourPictureSavedAndRestored)
{
    Started s;
    s.step();
    s.key(u'!');
    s.click();
    EXPECT_EQ(s.step(), 0);
    s.move(1.0f, 1.0f); // replaces -3 with a step
    EXPECT_EQ(s.step(), 3);
    s.key(u'!');        // and a key in mode 1 is dropped by the restore...
    s.click();
    EXPECT_EQ(s.w.n.number(), -3); // ...which puts the saved -3 back
    EXPECT_EQ(s.step(), 0);
    EXPECT_EQ(s.step(), 0);
}

TEST(DblClick, EndsTheProgramInEitherMode)
{
    for (int clicks : {0, 1}) {
        Started s;
        for (int i = 0; i < clicks; ++i)
            s.click();
        s.services.log.clear();
        EXPECT_THROW(s.double_click(), FakeServices::Ended);
        EXPECT_EQ(s.services.log, (std::vector<std::string>{"before ending", "end"}));
    }
}
