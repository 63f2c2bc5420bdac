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

#include <algorithm>
#include <vector>

namespace {

// Qt keeps references to argc and argv for the life of the QApplication, so they live at namespace
// scope rather than on a stack frame.
int argc = 1;
char name[] = "window_test";
char* argv[] = {name, nullptr};

class QtTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only one QApplication may exist per process, so the first suite creates it and every
        // later suite reuses it; it is never deleted.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

class WindowTest : public QtTest {
protected:
    // Each test gets a newly constructed Window, so timer settings and table state never leak
    // between tests.
    Window window;
};

// A box of its own: the window's would hand Esc to the handler, which ends
// the program.
using PictureBoxTest = QtTest;

void send_mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The global position comes from mapToGlobal, and sendEvent delivers synchronously, so the
    // spies have recorded every signal by the time the call returns.
    QMouseEvent event(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

} // namespace

TEST_F(WindowTest, IsBuiltAsDesigned)
{
    const QString caption = window.form.windowTitle();
    // Only the caption's length and its two ends are checked.
    EXPECT_EQ(caption.size(), 115);
    EXPECT_TRUE(caption.startsWith("      Radial-cross-perfectly-balanced     Connecting-Rod-Valve"));
    EXPECT_TRUE(caption.endsWith("   Use: mouse , . /      ESC"));

    // Equal minimum and maximum sizes make the form fixed-size.
    EXPECT_EQ(window.form.minimumSize(), QSize(636, 538));
    EXPECT_EQ(window.form.maximumSize(), QSize(636, 538));
    const Qt::WindowFlags flags = window.form.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags & absent) << absent;

    // The box is 1017 by 745, larger than the 636 by 538 form, and its contents are inset by 2 on
    // every side: 1017 - 4 = 1013 and 745 - 4 = 741.
    EXPECT_EQ(window.Picture1.geometry(), QRect(0, 0, 1017, 745));
    EXPECT_EQ(window.Picture1.contentsRect(), QRect(2, 2, 1013, 741));
    EXPECT_FALSE(window.Picture1.picture());

    // Running before the window is shown.
    EXPECT_EQ(window.Timer1.interval(), 500);
    // interval() is the value that was set and period() is how often the timer actually fires;
    // both are 500 here.
    EXPECT_EQ(window.Timer1.period(), 500);
}

TEST_F(WindowTest, HoldsTheNineteenPicturesDecoded)
{
    // Slot 0 holds an 800 by 600 picture and slots 1 to 18 hold 633 by 536 ones; index 19 and -1
    // throw rather than returning null.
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
    // Waiting for activation makes the activation handler run before the checks, and qWait(0)
    // handles events posted meanwhile.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.form));
    QTest::qWait(0);
    EXPECT_EQ(window.code.n.number(), 1);
    // The table holds the same pointers as Image1, and slot 1 starts at element 18.
    EXPECT_EQ(window.code.frame_slot(0), window.Image1.element(0)) << "shared, not copied";
    EXPECT_EQ(window.code.frame_slot(1), window.Image1.element(18));
    EXPECT_TRUE(window.Picture1.hasFocus());

    // Coming back to the window does not fill the table again.
    window.code.n = 0;
    // n is reset to 0 and a second WindowActivate leaves it at 0, so the table is filled only on
    // the first activation.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window.form, &activate);
    EXPECT_EQ(window.code.n.number(), 0);
}

TEST_F(WindowTest, TimerIntervalsBelowTenMillisecondsTickEveryTen)
{
    // Intervals 1 to 9 fire every 10 ms, 0 and negative values give period 0, and interval()
    // always returns the value as set.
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
    // The whole box is grabbed and converted to RGB32 so it can be compared pixel for pixel with
    // the decoded picture.
    const QImage shot = window.Picture1.grab(QRect(0, 0, 1017, 745)).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& drawing = *window.Image1.element(5);
    EXPECT_EQ(shot.copy(2, 2, 633, 536), drawing);
    // Column 635 (2 + 633) is the first one right of the picture, so it must show the palette's
    // window colour.
    EXPECT_EQ(shot.pixel(2 + 633, 100), window.Picture1.palette().window().color().rgb());

    window.Picture1.set_picture(window.Image1.element(0));
    const QImage colour = window.Picture1.grab(QRect(0, 0, 1017, 745)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(colour.copy(2, 2, 800, 600), *window.Image1.element(0));
}

TEST_F(PictureBoxTest, ReportsTypedCharacters)
{
    // The box has no parent and is sized by the design's scale, so the key signals can be checked
    // without the window's handler seeing them.
    platform::PictureBox box(design::picture_box, QSizeF(design::scale_width, design::scale_height), nullptr);
    QSignalSpy keys(&box, &platform::PictureBox::KeyPress);

    QTest::keyClick(&box, Qt::Key_Period);
    QTest::keyClick(&box, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Left); // types nothing
    QTest::keyClick(&box, Qt::Key_Exclam, Qt::ShiftModifier);
    // Key_Left produces no text and no signal, so there are three reports; Esc comes through as
    // 27.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0][0].value<std::int16_t>(), '.');
    EXPECT_EQ(keys[1][0].value<std::int16_t>(), 27);
    EXPECT_EQ(keys[2][0].value<std::int16_t>(), '!');
}

namespace {

struct MouseInput {
    QEvent::Type type;
    // The inside's far corner is (1014, 742) because contentsRect is (2, 2, 1013, 741).
    QPoint at; // relative to the box; its inside runs from (2, 2) to (1014, 742)
    Qt::MouseButton button;
    // held is the button state after the event, so a release carries none and a move during a drag
    // carries the held button.
    Qt::MouseButtons held; // after the event
};

struct ReportedMove {
    std::int16_t button;
    float x, y;
};

struct MouseCase {
    const char* name;
    std::vector<MouseInput> inputs;
    int clicks;
    int double_clicks;
    std::vector<ReportedMove> moves;
};

constexpr auto press = QEvent::MouseButtonPress;
constexpr auto release = QEvent::MouseButtonRelease;
constexpr auto second_press = QEvent::MouseButtonDblClick;
constexpr auto move = QEvent::MouseMove;
constexpr Qt::MouseButton left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton,
                          none = Qt::NoButton;

// A pixel of the inside in the box's own scale.
constexpr float x_of(int pixel) { return (pixel - 2) * design::scale_width / 1013; }
// x_of maps pixel 2 to 0 and pixel 1014 to 1012/1013 of scale_width; pixels outside the inside,
// such as -98, give negative values, which are reported while the mouse is captured.
constexpr float y_of(int pixel) { return (pixel - 2) * design::scale_height / 741; }

} // namespace

// Clicks, double-clicks and moves as the box reports them: the inside is the
// box, the 2-pixel edge is not, and a press on the inside captures the
// mouse until its button is released.
TEST_F(PictureBoxTest, ReportsClicksAndMovesOnTheInsideInItsOwnScale)
{
    // A second press counts as a double-click only when the first press was on the inside;
    // otherwise it is a plain click. While a press on the inside holds the capture, moves anywhere
    // are reported, the release outside still clicks, and a press on the edge captures nothing.
    const MouseCase cases[] = {
        {"left and right buttons click, the middle one does not",
         {{press, {50, 50}, left, left}, {release, {50, 50}, left, none},
          {press, {50, 50}, right, right}, {release, {50, 50}, right, none},
          {press, {50, 50}, middle, middle}, {release, {50, 50}, middle, none}},
         2, 0, {}},
        {"the first click of a double-click is a click",
         {{press, {50, 50}, left, left}, {release, {50, 50}, left, none},
          {second_press, {50, 50}, left, left}, {release, {50, 50}, left, none}},
         1, 1, {}},
        {"the inside's corners span the scale",
         {{move, {2, 2}, none, none}, {move, {1014, 742}, none, none}},
         0, 0, {{0, 0.0f, 0.0f}, {0, x_of(1014), y_of(742)}}},
        {"moves over the edge are not reported",
         {{move, {1, 1}, none, none}, {move, {0, 300}, none, none}, {move, {300, 1}, none, none},
          {move, {1015, 743}, none, none}},
         0, 0, {}},
        {"clicks and double-clicks on the edge are none",
         {{press, {1, 100}, left, left}, {release, {1, 100}, left, none},
          {press, {100, 1}, left, left}, {release, {100, 1}, left, none},
          {second_press, {100, 1}, left, left}, {release, {100, 1}, left, none}},
         0, 0, {}},
        {"a first press on the edge makes the second a click",
         {{press, {1, 50}, left, left}, {release, {1, 50}, left, none},
          {second_press, {2, 50}, left, left}, {release, {2, 50}, left, none}},
         1, 0, {}},
        {"a press on the inside captures the mouse until released",
         {{press, {50, 50}, left, left}, {move, {-98, 2}, none, left}, {move, {1, 1}, none, left},
          {release, {-98, 2}, left, none}, {move, {-98, 2}, none, none}},
         1, 0, {{1, x_of(-98), 0.0f}, {1, x_of(1), y_of(1)}}},
        {"a press on the edge captures nothing",
         {{press, {1, 50}, left, left}, {move, {-98, 2}, none, left}, {move, {50, 50}, none, left},
          {release, {50, 50}, left, none}},
         0, 0, {{1, x_of(50), y_of(50)}}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box per case keeps capture and double-click state from carrying over.
        platform::PictureBox box(design::picture_box, QSizeF(design::scale_width, design::scale_height), nullptr);
        QSignalSpy clicks(&box, &platform::PictureBox::Click);
        QSignalSpy double_clicks(&box, &platform::PictureBox::DblClick);
        QSignalSpy moves(&box, &platform::PictureBox::MouseMove);
        for (const MouseInput& input : c.inputs)
            send_mouse(box, input.type, input.at, input.button, input.held);

        EXPECT_EQ(clicks.size(), c.clicks);
        EXPECT_EQ(double_clicks.size(), c.double_clicks);
        EXPECT_EQ(moves.size(), qsizetype(c.moves.size()));
        // The loop stops at the shorter list, so a count mismatch, already reported above, never
        // indexes past either list.
        for (qsizetype i = 0; i < std::min(moves.size(), qsizetype(c.moves.size())); ++i) {
            EXPECT_EQ(moves[i][0].value<std::int16_t>(), c.moves[i].button) << "move " << i;
            // Arguments 2 and 3 are x and y in the box's scale; EXPECT_FLOAT_EQ allows the
            // rounding of the pixel-to-scale division.
            EXPECT_FLOAT_EQ(moves[i][2].toFloat(), c.moves[i].x) << "move " << i;
            EXPECT_FLOAT_EQ(moves[i][3].toFloat(), c.moves[i].y) << "move " << i;
        }
    }
}
