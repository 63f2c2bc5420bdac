// The window as the window manager and the user see it, and the animation
// it runs by itself from start-up.

#include "polling.h"
#include "program_test.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace e2e {
namespace {

using WindowTest = ProgramTest;

QString property(const XSession& session, const QString& window, const char* name)
{
    return QString::fromUtf8(session.tool("xprop", {"-id", window, "-notype", name}).out).trimmed();
}

TEST_F(WindowTest, CaptionIsTheHelpLineWithItsRunsOfSpaces)
{
    const QString caption = QStringLiteral("      Radial-cross-perfectly-balanced     Connecting-Rod-Valve"
                                           "     scavenging-ratio > 1   Use: mouse , . /      ESC");
    ASSERT_EQ(caption.size(), 115);

    // xprop prints: _NET_WM_NAME = "text"
    const QString shown = property(session, program.window(), "_NET_WM_NAME");
    const qsizetype open = shown.indexOf('"'), close = shown.lastIndexOf('"');
    ASSERT_TRUE(open >= 0 && close > open) << shown.toStdString();
    EXPECT_EQ(shown.mid(open + 1, close - open - 1).toStdString(), caption.toStdString());
}

TEST_F(WindowTest, OffersNoCloseMinimiseMaximiseOrResize)
{
    const QString actions = property(session, program.window(), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.toStdString();
    for (const char* forbidden : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                  "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_FULLSCREEN"})
        EXPECT_FALSE(actions.contains(forbidden)) << forbidden << " in " << actions.toStdString();
}

TEST_F(WindowTest, ClientAreaIsFixedAtItsSizeTheWholeFrameCentredAndTheOnlyWindowShown)
{
    const QRect client = program.client_area();
    EXPECT_EQ(client.size(), QSize(636, 538));

    // The window manager's frame around it, title bar included: xprop prints
    // _NET_FRAME_EXTENTS = left, right, top, bottom.
    const QString extents = property(session, program.window(), "_NET_FRAME_EXTENTS");
    const QStringList sides = extents.section('=', 1).split(',');
    ASSERT_EQ(sides.size(), 4) << extents.toStdString();
    const QMargins frame(sides[0].toInt(), sides[2].toInt(), sides[1].toInt(), sides[3].toInt());
    ASSERT_GT(frame.top(), 0) << "no title bar: " << extents.toStdString();
    const QRect whole = client.marginsAdded(frame);

    const QString root = QString::fromLatin1(session.tool("xwininfo", {"-root"}).out);
    const QSize screen(number_after(root, "Width"), number_after(root, "Height"));
    ASSERT_EQ(screen, QSize(1024, 768));
    // Twice the centre, so that half pixels count exactly.
    EXPECT_NEAR(whole.left() + whole.right(), screen.width() - 1, 2) << "frame " << whole.x() << "," << whole.y();
    EXPECT_NEAR(whole.top() + whole.bottom(), screen.height() - 1, 2) << "frame " << whole.x() << "," << whole.y();

    // The user cannot make it larger either: the window manager keeps to the
    // fixed size when asked for another.
    session.tool("xdotool", {"windowsize", program.window(), "800", "700"});
    const bool resized = poll_until([&] { return program.client_area().size() != QSize(636, 538); }, 1000);
    EXPECT_FALSE(resized) << "resized to " << program.client_area().width() << "x" << program.client_area().height();

    // The stored pictures never show on their own: the program shows one
    // window and nothing else.
    const QStringList visible =
        QString::fromLatin1(
            session.tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program.pid())}).out)
            .split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(visible, QStringList{program.window()});
}

TEST_F(WindowTest, StartsWithTheBareBoxThenRunsForwardFromImage17OneFrameATick)
{
    // Every distinct picture the box shows, in order, until five ticks have
    // passed. The box is looked at many times a tick, so no tick goes unseen.
    std::vector<int> seen{frame()};
    while (seen.size() < 6 && seen.back() != timed_out && seen.back() != unknown)
        seen.push_back(next_frame(seen.back()));
    ASSERT_EQ(seen.size(), 6u) << "seen: " << history();

    if (seen.front() == blank) {
        EXPECT_EQ(seen, (std::vector<int>{blank, 17, 16, 15, 14, 13})) << "seen: " << history();
    } else {
        // A slow start (the sanitizer build on a busy machine) can show the
        // window only after its first tick: then only the order is left to
        // check.
        std::vector<int> forward{seen.front()};
        while (forward.size() < seen.size())
            forward.push_back(drawing_after(forward.back(), 1));
        EXPECT_EQ(seen, forward) << "seen: " << history();
        std::printf("The first tick came before the window could be seen; seen: %s\n", history().c_str());
    }
}

// A window manager that lists the request for the frame's size (EWMH
// _NET_REQUEST_FRAME_EXTENTS) and never answers it, as fluxbox does: here
// a bare X server whose root window merely lists it. The window shows all
// the same, its client area centred as when no frame is known. (That the
// program does not wait for the answer meanwhile is checked where it asks,
// in frame_extents_test: start-ups on a loaded machine vary by more than a
// second, too much to tell a wait from the outside.)
class SilentWindowManagerTest : public ::testing::Test {
protected:
    XSession session;
    Program program{session};
};

TEST_F(SilentWindowManagerTest, ShowsTheWindowItsClientAreaCentred)
{
    ASSERT_NO_FATAL_FAILURE(session.start(XSession::WindowManager::none));
    session.tool("xprop", {"-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
                           "_NET_REQUEST_FRAME_EXTENTS"});
    ASSERT_NO_FATAL_FAILURE(program.start());

    const QRect client = program.client_area();
    EXPECT_EQ(client.size(), QSize(636, 538));
    // Twice the centre, so that half pixels count exactly.
    EXPECT_NEAR(client.left() + client.right(), 1024 - 1, 1) << "at " << client.x() << "," << client.y();
    EXPECT_NEAR(client.top() + client.bottom(), 768 - 1, 1) << "at " << client.x() << "," << client.y();
}

} // namespace
} // namespace e2e
