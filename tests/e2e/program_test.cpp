#include "program_test.h"

#include "polling.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

#include <set>

#include <cstdio>

namespace e2e {

void ProgramTest::SetUp()
{
    ASSERT_EQ(pictures().problem(), "");
    ASSERT_NO_FATAL_FAILURE(session.start());
    // Xvfb starts with the pointer in the middle of the screen, where the
    // window will be; a pointer over the box already changes the animation.
    session.tool("xdotool", {"mousemove", "--sync", "0", "0"});
    ASSERT_NO_FATAL_FAILURE(program.start());
    clock_.start();
}

void ProgramTest::TearDown()
{
    program.stop();
    // Built with the sanitizers, the program reports what they find on its
    // standard error, and a report fails the test whatever else it checked.
    const QByteArray said = program.standard_error();
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(said.contains(report)) << said.toStdString();
    session.stop();
}

const Pictures& ProgramTest::pictures()
{
    static const Pictures loaded(E2E_PICTURES_DIR);
    return loaded;
}

int ProgramTest::frame()
{
    // Some 60 looks a second: many per tick even at the fastest tick rate,
    // without taking a core from the server and the program.
    if (last_look_.isValid() && last_look_.elapsed() < 15)
        QThread::msleep(15 - last_look_.elapsed());
    last_look_.start();

    QImage shot = program.screenshot();
    int seen = pictures().identify(shot);
    // A new picture reaches the server's screen in pieces, so a copy made
    // meanwhile can hold bands of rows from older and newer pictures.
    // That lasts a few milliseconds, or tens of them when the program is
    // slow (under the sanitizers, or at the fastest tick rate on a busy
    // machine); only a mixture that outlasts a tick is a fault.
    QElapsedTimer mixed;
    mixed.start();
    while (seen == unknown && mixed.elapsed() < 500) {
        QThread::msleep(3);
        shot = program.screenshot();
        seen = pictures().identify(shot);
    }
    if (seen != last_) {
        history_ += (history_.empty() ? "" : ", ") + name_of(seen) + " at " + std::to_string(clock_.elapsed()) + " ms";
        static const bool save_all = qEnvironmentVariableIsSet("E2E_SAVE_SHOTS");
        if ((seen == unknown || save_all) && !shot.isNull() && saved_shots_ < (save_all ? 100 : 5)) {
            // Keep what could not be recognised, or with E2E_SAVE_SHOTS set
            // every new picture, to look at.
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString name = QStringLiteral("%1.%2-%3-%4.png")
                                     .arg(test->test_suite_name(), test->name())
                                     .arg(++saved_shots_)
                                     .arg(QString::fromStdString(name_of(seen)))
                                     .replace(QRegularExpression("[/()]"), "_");
            QDir().mkpath(E2E_SHOT_DIR);
            const QString path = QDir(E2E_SHOT_DIR).filePath(name);
            shot.save(path);
            history_ += " (" + pictures().describe(shot) + "; saved as " + path.toStdString() + ")";
            if (save_all)
                std::printf("%s: %s\n", qPrintable(name), pictures().describe(shot).c_str());
        }
        last_ = seen;
    }
    return seen;
}

int ProgramTest::wait_for(const std::function<bool(int)>& wanted, int timeout_ms)
{
    int seen = timed_out;
    const bool found = poll_until(
        [&] {
            seen = frame();
            return wanted(seen);
        },
        timeout_ms, 0); // frame() paces the looks
    return found ? seen : timed_out;
}

int ProgramTest::wait_for_drawing(int timeout_ms)
{
    return wait_for([](int f) { return f >= 1 && f <= 18; }, timeout_ms);
}

int ProgramTest::next_frame(int current, int timeout_ms)
{
    return wait_for([current](int f) { return f != current; }, timeout_ms);
}

int ProgramTest::settled_frame(int still_ms, int timeout_ms)
{
    QElapsedTimer overall;
    overall.start();
    int candidate = frame();
    QElapsedTimer since;
    since.start();
    while (overall.elapsed() < timeout_ms) {
        const int seen = frame();
        if (seen != candidate) {
            candidate = seen;
            since.restart();
        } else if (since.elapsed() >= still_ms) {
            return candidate;
        }
    }
    return timed_out;
}

::testing::AssertionResult ProgramTest::keeps_showing(int expected, int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        const int seen = frame();
        if (seen != expected)
            return ::testing::AssertionFailure() << "expected " << name_of(expected) << " to stay, but "
                                                 << name_of(seen) << " showed after " << clock.elapsed()
                                                 << " ms; seen: " << history();
    } while (clock.elapsed() < ms);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ProgramTest::ticks_fast(int timeout_ms)
{
    // At one tick per 500 ms the box could show at most one new drawing per
    // 500 ms; fast ticks show a new one at nearly every screenshot.
    std::set<int> drawings;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeout_ms) {
        drawings.insert(frame());
        if (drawings.size() >= 8 && qint64(drawings.size()) > clock.elapsed() / 500 + 2)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << drawings.size() << " distinct pictures in " << clock.elapsed()
                                         << " ms; seen: " << history();
}

::testing::AssertionResult ProgramTest::ticks_slow(int ms)
{
    std::set<int> drawings;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        drawings.insert(frame());
    if (qint64(drawings.size()) <= ms / 500 + 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << drawings.size() << " distinct pictures in " << clock.elapsed()
                                         << " ms; seen: " << history();
}

} // namespace e2e
