// The benchmarks' start-up probe (bench/window_probe) on a bare X server
// whose root window a stand-in for the window manager writes, as the window
// managers that the benchmarks run under write it. A probe that misreads
// one of them waits for a window that is long there, and the benchmark
// fails under that window manager while the program is fine.

#include "polling.h"
#include "x_client.h"
#include "x_session.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {
namespace {

// How the window manager writes the active window into _NET_ACTIVE_WINDOW.
struct ActiveWindowCase {
    const char* name;
    bool then_zero; // a second item, 0, after the window
};

std::ostream& operator<<(std::ostream& out, const ActiveWindowCase& c) { return out << c.name; }

class WindowProbeTest : public ::testing::TestWithParam<ActiveWindowCase> {};

TEST_P(WindowProbeTest, SeesTheWindowBecomeActive)
{
    XSession session;
    ASSERT_NO_FATAL_FAILURE(session.start(XSession::WindowManager::none));
    XClient manager(session.display());
    ASSERT_TRUE(manager.connected());
    // What tells the probe that a window manager runs, and that it is to
    // wait for the window to become active.
    manager.set_property(manager.root(), manager.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                         {manager.create_window()});

    QProcess probe;
    end_with_the_test(probe);
    probe.setProcessEnvironment(session.environment());
    // The stand-in answers no question, as fluxbox answers none.
    probe.start(WINDOW_PROBE, {"--no-question", "--timeout", "20", "Empty Qt window", "--", EMPTY_WINDOW});
    ASSERT_TRUE(probe.waitForStarted());

    QByteArray window;
    ASSERT_TRUE(poll_until(
        [&] {
            window = session.tool("xdotool", {"search", "--onlyvisible", "--name", "Empty Qt window"}).out.trimmed();
            return !window.isEmpty();
        },
        20000))
        << "the empty window did not come up";
    std::vector<std::uint32_t> active{window.split('\n').first().toUInt()};
    if (GetParam().then_zero)
        active.push_back(0);
    manager.set_property(manager.root(), manager.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, active);

    ASSERT_TRUE(probe.waitForFinished(40000)) << "the probe still runs";
    const std::string out = probe.readAllStandardOutput().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QRegularExpressionMatch active_ms =
        QRegularExpression(R"(\bactive_ms=([0-9.]+))").match(QString::fromStdString(out));
    ASSERT_TRUE(active_ms.hasMatch()) << out;
    EXPECT_GT(active_ms.captured(1).toDouble(), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, WindowProbeTest,
                         ::testing::Values(ActiveWindowCase{"TheWindowAlone", false}, // metacity, openbox, fluxbox
                                           ActiveWindowCase{"TheWindowThenZero", true}), // xfwm4
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
