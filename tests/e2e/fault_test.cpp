// The program where the display is missing or goes away: it must say so
// and end with a failing status, never hang or end as if all went well.

#include "program_test.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

namespace e2e {
namespace {

// A user's environment when there is no X screen to open: the variables
// that choose one, as NAME=VALUE, and a part of the line the program must
// say, which names the reason.
struct NoScreenCase {
    const char* name;
    QStringList environment;
    const char* said;
};

std::ostream& operator<<(std::ostream& out, const NoScreenCase& c) { return out << c.name; }

// The program started in the environment of this test less any display,
// with the case's variables added.
CommandResult start_without_a_screen(const NoScreenCase& c)
{
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    for (const QString& variable : c.environment)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    return run_command(TARNWICK_PROGRAM, {}, environment, 20000);
}

class NoScreenTest : public ::testing::TestWithParam<NoScreenCase> {};

TEST_P(NoScreenTest, SaysWhyInOneLineAndEndsWithStatus1)
{
    const NoScreenCase& c = GetParam();
    for (const QString& variable : c.environment)
        if (variable.startsWith("DISPLAY=:")) {
            ASSERT_FALSE(QFile::exists("/tmp/.X11-unix/X" + variable.section(':', 1)))
                << "a server listens on " << variable.toStdString();
        }

    const CommandResult ended = start_without_a_screen(c);
    ASSERT_TRUE(ended.finished) << "still running after 20 s";
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(ended.err.endsWith('\n') && ended.err.count('\n') == 1) << "stderr: " << ended.err.toStdString();
    EXPECT_TRUE(ended.err.contains(c.said)) << "stderr: " << ended.err.toStdString();
    EXPECT_EQ(ended.out.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NoScreenTest,
    ::testing::Values(NoScreenCase{"NoDisplay", {}, "DISPLAY is not set"},
                      NoScreenCase{"EmptyDisplay", {"DISPLAY="}, "DISPLAY is not set"},
                      NoScreenCase{"DisplayWithoutAServer", {"DISPLAY=:4711"}, "could not connect to display :4711"},
                      NoScreenCase{"XChosenWithoutDisplay", {"QT_QPA_PLATFORM=xcb"}, "DISPLAY is not set"},
                      NoScreenCase{"WaylandOnly", {"WAYLAND_DISPLAY=wayland-0"}, "needs an X server"}),
    [](const auto& info) { return std::string(info.param.name); });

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
