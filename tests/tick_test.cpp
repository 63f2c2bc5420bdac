#include "fake_services.h"

#include <gtest/gtest.h>


using platform::Tagged;

namespace {

constexpr int E = 99; // stands for an empty variable in the tables below

Tagged tagged(int v) { return v == E ? Tagged() : Tagged(v); }

// A window whose frame table is filled and whose starting state is set.
struct Started : FakeWindow {
    Started()
    {
        activate();
        services.log.clear();
    }
    void set(int l, int m, int mm, int n)
    {
        w.l = tagged(l);
        w.m = tagged(m);
        w.mm = tagged(mm);
        w.n = tagged(n);
    }
};

void expect_state(const Tarnwick_Valve& w, int l, int n, int m, int mm)
{
    EXPECT_EQ(w.l.number(), l);
    EXPECT_EQ(w.n.number(), n);
    EXPECT_EQ(w.m.number(), m);
    EXPECT_EQ(w.mm.number(), mm);
}

} // namespace

// Every kind of transition: the command at the tick, the flags, and where
// the frame position and the state go. Positions chosen to cross the wrap.
TEST(Tick, Transitions)
{
    struct Row {
        int n, m, mm, l;             // at the tick
        int l_after, n_a, m_a, mm_a; // afterwards
        int slot;                    // slot shown
    };
    const Row rows[] = {
        {-3, 1, 0, 4, /**/ 4, -3, 1, 0, 0},   // slot 0, nothing changes
        {-3, E, E, E, /**/ 0, -3, 0, 0, 0},
        {-1, 0, 1, 5, /**/ 3, 1, 1, 0, 4},    // steps 2 and 7: two frames back
        {-1, 0, 0, 0, /**/ 16, 1, 1, 0, 17},
        {-1, 1, 0, 1, /**/ 17, 1, 1, 0, 18},
        {3, 1, 0, 5, /**/ 7, 1, 0, 1, 8},     // steps 3 and 6: two frames forward
        {3, 0, 0, 17, /**/ 1, 1, 0, 1, 2},
        {-2, 0, 0, 5, /**/ 4, 0, 0, 0, 5},
        {-2, E, E, 0, /**/ 17, 0, 0, 0, 18},
        {-2, 1, 0, 5, /**/ 5, 0, 0, 0, 6},    // during a run: only stops
        {-2, 0, 1, 5, /**/ 5, 0, 0, 0, 6},
        {2, 0, 0, 17, /**/ 0, 0, 0, 0, 1},
        {2, E, E, 5, /**/ 6, 0, 0, 0, 7},
        {2, 1, 0, 5, /**/ 5, 0, 0, 0, 6},
        {2, 0, 1, 0, /**/ 0, 0, 0, 0, 1},
        {1, 0, 0, 17, /**/ 0, 1, 0, 0, 1},    // running forward
        {1, 0, 1, 5, /**/ 6, 1, 0, 1, 7},
        {1, 1, 0, 0, /**/ 17, 1, 1, 0, 18},   // running backward
        {0, 0, 0, 9, /**/ 9, 0, 0, 0, 10},    // standing still
        {E, E, E, 9, /**/ 9, 0, 0, 0, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "n " << r.n << " m " << r.m << " mm " << r.mm << " l " << r.l);
        Started s;
        s.set(r.l, r.m, r.mm, r.n);
        s.tick();
        expect_state(s.w, r.l_after, r.n_a, r.m_a, r.mm_a);
        EXPECT_EQ(s.slot_shown(), r.slot);
        EXPECT_EQ(s.services.log.size(), 1u) << "one picture set per tick, nothing else";
    }
}

TEST(Tick, FromTheStartingStateRunsForwardThroughEverySlot)
{
    Started s;
    std::vector<int> seen;
    for (int i = 0; i < 19; ++i) {
        s.tick();
        seen.push_back(s.slot_shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2}));
    EXPECT_TRUE(s.w.m.is_empty());
    EXPECT_TRUE(s.w.mm.is_empty());
    EXPECT_EQ(s.w.n.number(), 1);
}

TEST(Tick, SlotZeroAtEveryTickUntilAnotherCommand)
{
    Started s;
    s.set(6, 1, 0, 1); // running backward
    s.key(u'!');
    for (int i = 0; i < 3; ++i) {
        s.tick();
        EXPECT_EQ(s.services.name_of(s.services.shown), "Image1(0)");
        expect_state(s.w, 6, -3, 1, 0);
    }
    s.key(u'.'); // stops the run that -3 interrupted, without moving
    s.tick();
    expect_state(s.w, 6, 0, 0, 0);
    EXPECT_EQ(s.slot_shown(), 7);
}

// Before the starting state there is no modulus: a pending step or run
// command must not end the program. The tick leaves the state alone and
// shows slot 1 as it stands; -3 still shows slot 0.
TEST(Tick, CommandsBeforeTheStartingStateWait)
{
    for (int command : {-1, 3, -2, 2}) {
        FakeWindow f;
        f.w.n = command;
        f.tick();
        EXPECT_EQ(f.services.log, (std::vector<std::string>{"show nothing"})) << command;
        EXPECT_TRUE(f.w.l.is_empty());
        EXPECT_EQ(f.w.n.number(), command);
    }
    FakeWindow f;
    f.w.n = -3;
    f.tick();
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"show nothing"}));
}

TEST(Tick, SlotOutsideTheTableIsARunTimeErrorBeforeAnythingShows)
{
    Started s;
    s.w.hl = 1; // slot 1 + l + 18
    EXPECT_THROW(s.tick(), FakeServices::Ended);
    EXPECT_EQ(s.services.log, (std::vector<std::string>{"error subscript out of range"}));
}
