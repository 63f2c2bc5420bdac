// The window built from its design, on Qt's offscreen platform.
#include "animation_window/window.h"
#include "platform/runtime_error.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int argc = 1;
char name[] = "window_test";
char* argv[] = {name, nullptr};

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    Window window;
};

void send_mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

TEST_F(WindowTest, IsBuiltAsDesigned)
{
    const QString caption = window.form.windowTitle();
    EXPECT_EQ(caption.size(), 115);
    EXPECT_TRUE(caption.startsWith("      Radial-cross-perfectly-balanced     Connecting-Rod-Valve"));
    EXPECT_TRUE(caption.endsWith("   Use: mouse , . /      ESC"));

    EXPECT_EQ(window.form.minimumSize(), QSize(636, 538));
    EXPECT_EQ(window.form.maximumSize(), QSize(636, 538));
    const Qt::WindowFlags flags = window.form.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags & absent) << absent;

    EXPECT_EQ(window.Picture1.geometry(), QRect(0, 0, 1017, 745));
    EXPECT_EQ(window.Picture1.contentsRect(), QRect(2, 2, 1013, 741));
    EXPECT_FALSE(window.Picture1.picture());

    // Running before the window is shown.
    EXPECT_EQ(window.Timer1.interval(), 500);
    EXPECT_EQ(window.Timer1.period(), 500);
}

TEST_F(WindowTest, HoldsTheNineteenPicturesDecoded)
{
    ASSERT_EQ(window.Image1.size(), 19u);
    EXPECT_EQ(window.Image1.element(0)->size(), QSize(800, 600));
    for (std::int16_t e = 1; e <= 18; ++e)
        EXPECT_EQ(window.Image1.element(e)->size(), QSize(633, 536)) << e;
    EXPECT_THROW(window.Image1.element(19), platform::RuntimeError);
    EXPECT_THROW(window.Image1.element(-1), platform::RuntimeError);
}

TEST_F(WindowTest, ActivatesOnceAndTakesTheFocus)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.form));
    QTest::qWait(0);
    EXPECT_EQ(window.code.n.number(), 1);
    EXPECT_EQ(window.code.frame_slot(0), window.Image1.element(0)) << "shared, not copied";
    EXPECT_EQ(window.code.frame_slot(1), window.Image1.element(18));
    EXPECT_TRUE(window.Picture1.hasFocus());

    // Coming back to the window does not fill the table again.
    window.code.n = 0;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window.form, &activate);
    EXPECT_EQ(window.code.n.number(), 0);
}

TEST_F(WindowTest, TimerIntervalsBelowTenMillisecondsTickEveryTen)
{
    const std::pair<int, int> cases[] = {{1, 10}, {9, 10}, {10, 10}, {37, 37}, {500, 500}, {0, 0}, {-3, 0}};
    for (const auto& [interval, period] : cases) {
        window.Timer1.set_interval(interval);
        EXPECT_EQ(window.Timer1.interval(), interval);
        EXPECT_EQ(window.Timer1.period(), period) << interval;
    }
}

// The picture sits inside the edge at its own size, clipped to the box;
// the rest of the inside shows the background.
TEST_F(WindowTest, PictureBoxDrawsThePictureAtTheInsideTopLeft)
{
    window.Picture1.set_picture(window.Image1.element(5));
    const QImage shot = window.Picture1.grab(QRect(0, 0, 1017, 745)).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& drawing = *window.Image1.element(5);
    EXPECT_EQ(shot.copy(2, 2, 633, 536), drawing);
    EXPECT_EQ(shot.pixel(2 + 633, 100), window.Picture1.palette().window().color().rgb());

    window.Picture1.set_picture(window.Image1.element(0));
    const QImage colour = window.Picture1.grab(QRect(0, 0, 1017, 745)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(colour.copy(2, 2, 800, 600), *window.Image1.element(0));
}

// A box of its own: the window's would hand Esc to the handler, which ends
// the program.
TEST_F(WindowTest, PictureBoxReportsCharactersClicksAndMovesInItsOwnScale)
{
    platform::PictureBox box(design::picture_box, QSizeF(design::scale_width, design::scale_height), nullptr);
    QSignalSpy keys(&box, &platform::PictureBox::KeyPress);
    QSignalSpy clicks(&box, &platform::PictureBox::Click);
    QSignalSpy double_clicks(&box, &platform::PictureBox::DblClick);
    QSignalSpy moves(&box, &platform::PictureBox::MouseMove);

    QTest::keyClick(&box, Qt::Key_Period);
    QTest::keyClick(&box, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Left); // types nothing
    QTest::keyClick(&box, Qt::Key_Exclam, Qt::ShiftModifier);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0][0].value<std::int16_t>(), '.');
    EXPECT_EQ(keys[1][0].value<std::int16_t>(), 27);
    EXPECT_EQ(keys[2][0].value<std::int16_t>(), '!');

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        send_mouse(box, QEvent::MouseButtonPress, {50, 50}, button, button);
        send_mouse(box, QEvent::MouseButtonRelease, {50, 50}, button, Qt::NoButton);
    }
    EXPECT_EQ(clicks.size(), 2) << "left and right click, middle does not";
    send_mouse(box, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    send_mouse(box, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    send_mouse(box, QEvent::MouseButtonDblClick, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 3) << "the first click of a double-click is a click";
    EXPECT_EQ(double_clicks.size(), 1);

    send_mouse(box, QEvent::MouseMove, {2, 2}, Qt::NoButton, Qt::NoButton);
    send_mouse(box, QEvent::MouseMove, {2 + 1013, 2 + 741}, Qt::NoButton, Qt::NoButton);
    send_mouse(box, QEvent::MouseMove, {-98, 2}, Qt::NoButton, Qt::LeftButton); // captured, left of the box
    ASSERT_EQ(moves.size(), 3);
    EXPECT_EQ(moves[0][2].toFloat(), 0.0f);
    EXPECT_EQ(moves[0][3].toFloat(), 0.0f);
    EXPECT_FLOAT_EQ(moves[1][2].toFloat(), 14.955003f);
    EXPECT_FLOAT_EQ(moves[1][3].toFloat(), 14.925012f);
    EXPECT_FLOAT_EQ(moves[2][2].toFloat(), -100 * 14.955003f / 1013);
    EXPECT_EQ(moves[2][0].value<std::int16_t>(), 1) << "left button held";
}
