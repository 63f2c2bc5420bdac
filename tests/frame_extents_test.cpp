// The question to the window manager about the size of the window's frame,
// asked on a real X server: the answer is taken when it comes, and a
// window manager that never answers does not hold the caller back.

#include "e2e/x_session.h"

#include "platform/frame_extents.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using e2e::XSession;

struct QuestionCase {
    const char* name;
    XSession::WindowManager window_manager;
    bool listed; // the root window lists the request though no window manager answers it
    std::chrono::milliseconds grace;
    bool answered;
    int at_most_ms; // for the question, its answer and its end: far less than any wait for an answer not given
};

std::ostream& operator<<(std::ostream& out, const QuestionCase& c) { return out << c.name; }

class FrameQuestionTest : public ::testing::TestWithParam<QuestionCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(session.start(GetParam().window_manager));
        if (GetParam().listed)
            session.tool("xprop", {"-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
                                   "_NET_REQUEST_FRAME_EXTENTS"});
        qputenv("DISPLAY", session.display().toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    XSession session;
};

TEST_P(FrameQuestionTest, TakesTheAnswerWhenItComesAndNeverWaitsBeyondTheGrace)
{
    const QuestionCase& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    {
        platform::FrameExtents frame = platform::FrameExtents::ask();
        const auto answer = frame.get(c.grace);
        ASSERT_EQ(answer.has_value(), c.answered);
        if (answer) {
            EXPECT_GT(answer->top(), 0) << "no title bar";
            EXPECT_GE(answer->left(), 0);
            EXPECT_GE(answer->right(), 0);
            EXPECT_GE(answer->bottom(), 0);
        }
    } // gives up the question, and its thread ends
    // The question is a few requests, which even a loaded machine runs in
    // milliseconds; waiting for an answer that is not there, or beyond the
    // point where none can come, would take the whole grace or forever.
    EXPECT_LT(clock.elapsed(), c.at_most_ms);
}

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, FrameQuestionTest,
    ::testing::Values(QuestionCase{"MetacityAnswers", XSession::WindowManager::metacity, false, 20s, true, 10000},
                      QuestionCase{"ListedButNeverAnswered", XSession::WindowManager::none, true, 2ms, false, 500},
                      QuestionCase{"NotListed", XSession::WindowManager::none, false, 20s, false, 500}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
