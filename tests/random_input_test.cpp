// Long seeded runs of random input through the real handlers: whatever the
// user does, nothing fails and the state stays inside its bounds.
#include "fake_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct RandomUser {
    explicit RandomUser(unsigned seed) : random(seed) {}

    // Any character but Esc, the command characters often.
    std::int16_t key()
    {
        static const char16_t commands[] = {u'-', u'+', u',', u'/', u'!', u'*', u'.'};
        if (random() % 2)
            return static_cast<std::int16_t>(commands[random() % std::size(commands)]);
        std::int16_t code;
        do
            code = static_cast<std::int16_t>(random());
        while (code == 27);
        return code;
    }

    // Anywhere: over the box, captured far outside it, or on an exact half
    // of the interval's rounding.
    std::pair<float, float> position()
    {
        switch (random() % 4) {
        case 0: return {std::uniform_real_distribution<float>(-300, 300)(random),
                        std::uniform_real_distribution<float>(-300, 300)(random)};
        case 1: {
            static const std::pair<float, float> halves[] = {{10, 25}, {-10, 25}, {30, 25}, {-30, 25}, {25, -30}, {50, 25}};
            return halves[random() % std::size(halves)];
        }
        default: return {std::uniform_real_distribution<float>(0, 14.955003f)(random),
                         std::uniform_real_distribution<float>(0, 14.925012f)(random)};
        }
    }

    std::mt19937 random;
};

void check(FakeWindow& f, int step)
{
    const Tarnwick_Valve& w = f.w;
    if (!w.l.is_empty()) {
        ASSERT_GE(w.l.number(), 0) << step;
        ASSERT_LE(w.l.number(), 17) << step;
    }
    ASSERT_FALSE(w.m == 1 && w.mm == 1) << step;
    if (f.services.shown) {
        ASSERT_GE(f.slot_shown(), 0) << step;
    }
}

// Runs `steps` random events on `f`, checking the state after each.
void play(FakeWindow& f, RandomUser& user, int steps)
{
    for (int step = 0; step < steps; ++step) {
        switch (user.random() % 5) {
        case 0: f.key(static_cast<char16_t>(user.key())); break;
        case 1:
            if (user.random() % 6 == 0)
                f.click();
            break;
        case 2: {
            const auto [X, Y] = user.position();
            const auto before = f.services.log.size();
            f.move(X, Y);
            if (f.w.nm == 0) {
                ASSERT_EQ(f.services.log.size(), before + 1);
                const double formula = std::nearbyint(static_cast<double>(X) * Y / 500 + 1);
                ASSERT_EQ(f.services.interval, formula) << X << " x " << Y;
            }
            break;
        }
        default: f.tick(); break;
        }
        check(f, step);
    }
}

} // namespace

TEST(RandomInput, KeepsTheStateInBoundsFromTheStartAndDuringTheFilling)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomUser user(seed);
        FakeWindow f;
        // Some input before and while the frame table fills...
        play(f, user, static_cast<int>(user.random() % 20));
        for (int pass = 0; pass < 19; ++pass)
            f.services.queued.push_back([&] { play(f, user, static_cast<int>(user.random() % 4)); });
        f.activate();
        // ...then a long run.
        play(f, user, 3000);
    }
}
