/*
 * Drives the window's key handler through FakeWindow and checks, by the fake's log and the pending
 * command n, that keys only set n, that Esc ends the program at once, and that only the last key
 * before a tick acts.
 */
#include "fake_services.h"

#include <gtest/gtest.h>

namespace {

// No listed key sets 99, so it marks cases where n must keep the 7 set before the key.
constexpr int unchanged = 99;

} // namespace

TEST(KeyPress, SetsThePendingCommandAndNothingElse)
{
    const std::pair<std::int16_t, int> cases[] = {
        {'-', -1}, {'+', 3}, {',', 3}, {'/', -2}, {'!', -3}, {'*', 2}, {'.', 2},
        // Anything else leaves the pending command alone.
        {'a', unchanged}, {'A', unchanged}, {'0', unchanged}, {' ', unchanged}, {'\r', unchanged},
        {8, unchanged}, {0, unchanged},
        {static_cast<std::int16_t>(u'\u2212'), unchanged},       // minus sign
        {static_cast<std::int16_t>(u'\uFF0E'), unchanged},       // fullwidth full stop
        {static_cast<std::int16_t>(0x8000 + '.'), unchanged},    // a code that arrives negative
        {static_cast<std::int16_t>(u'\u00E9'), unchanged},
    };
    for (const auto& [code, command] : cases) {
        FakeWindow f;
        f.activate();
        f.w.n = 7;
        f.key(static_cast<char16_t>(code));
        EXPECT_EQ(f.w.n.number(), command == unchanged ? 7 : command) << code;
        EXPECT_TRUE(f.w.l.is_empty() && f.w.m.is_empty() && f.w.mm.is_empty() && f.w.nm.is_empty());
        // The log is not cleared after activate, so this count includes activation's calls; a key
        // must add none.
        EXPECT_EQ(f.services.log.size(), 38u) << "only the filling's calls: a key shows nothing";
    }
}

TEST(KeyPress, EscEndsTheProgramAtOnce)
{
    FakeWindow f;
    f.activate();
    f.w.n = 3;
    // Cleared so that only Esc's own calls remain to compare.
    f.services.log.clear();
    try {
        f.key(27);
        FAIL() << "Esc did not end the program";
    } catch (const FakeServices::Ended& ended) {
        EXPECT_EQ(ended.status, 0);
    }
    EXPECT_EQ(f.services.log, (std::vector<std::string>{"before ending", "end"}));
    EXPECT_EQ(f.w.n.number(), 3);
}

// Only the last key before a tick counts, and a key acts at the tick.
TEST(KeyPress, TheLastKeyBeforeATickCounts)
{
    FakeWindow f;
    f.activate();
    f.key(u'-');
    f.key(u'.');
    f.key(u'.');
    // The two '.' keys overwrite '-', so this tick steps once; the second tick staying on slot 2
    // shows the command is used up.
    f.tick();
    EXPECT_EQ(f.slot_shown(), 2) << "one frame forward from the start, not two, and no run backward";
    f.tick();
    EXPECT_EQ(f.slot_shown(), 2);
}
