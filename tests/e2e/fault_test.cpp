// The program where the display is missing or goes away: it must say so
// and end with a failing status, never hang or end as if all went well.

#include "program_test.h"

#include <QFile>
#include <QTemporaryDir>

namespace e2e {
namespace {

// The program started in the environment of this test less any display,
// and with `display` as DISPLAY when given.
CommandResult start_without_a_screen(const QString& display)
{
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    return run_command(TARNWICK_PROGRAM, {}, environment, 20000);
}

// The DISPLAY a user might have when there is no screen to open: none at
// all, or one that no server answers on.
class NoScreenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NoScreenTest, SaysSoInOneLineAndEndsWithStatus1)
{
    const QString display = QString::fromLatin1(GetParam());
    if (!display.isEmpty()) {
        ASSERT_FALSE(QFile::exists("/tmp/.X11-unix/X" + display.mid(1))) << "a server listens on " << GetParam();
    }

    const CommandResult ended = start_without_a_screen(display);
    ASSERT_TRUE(ended.finished) << "still running after 20 s";
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(ended.err.endsWith('\n') && ended.err.count('\n') == 1 && ended.err.trimmed().size() > 0)
        << "stderr: " << ended.err.toStdString();
    EXPECT_EQ(ended.out.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, NoScreenTest, ::testing::Values("", ":4711"), [](const auto& info) {
    return std::string(info.param[0] ? "DisplayWithoutAServer" : "NoDisplay");
});

using ServerGoneTest = ProgramTest;

TEST_F(ServerGoneTest, WhenTheXServerGoesAwayEndsWithAMessageAndAFailingStatus)
{
    ASSERT_NE(wait_for_drawing(), timed_out) << "seen: " << history();
    session.stop_server();
    ASSERT_TRUE(program.wait_for_exit(10000)) << "still running 10 s after the X server went away";
    EXPECT_GT(program.exit_status(), 0) << "ended with status " << program.exit_status()
                                        << " (-1: by a signal); it said: " << program.standard_error().toStdString();
    EXPECT_FALSE(program.standard_error().trimmed().isEmpty());
}

} // namespace
} // namespace e2e
