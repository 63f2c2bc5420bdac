/*
 * Drives the program under test from outside. It starts the program in an XSession with extra
 * variables and sends its stdout and stderr to files in a temporary directory. It finds the window
 * by process id with xdotool and waits for it to become active when a window manager runs. It then
 * records the client area from xwininfo. All pointer input afterwards is placed relative to that
 * recorded area. The destructor stops the process.
 */
#include "program.h"

#include "polling.h"
#include "x_client.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace e2e {

// Matches the label, a colon, optional spaces and a possibly negative integer; for example,
// "Width: 636" gives 636.
int number_after(const QString& text, const QString& label)
{
    const auto match = QRegularExpression(QRegularExpression::escape(label) + ":\\s*(-?\\d+)").match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

Program::Program(const XSession& session) : session_(session) {}

Program::~Program() { stop(); }

void Program::start()
{
    ASSERT_TRUE(output_.isValid());
    end_with_the_test(process_);
    QProcessEnvironment environment = session_.environment();
    // Variables set through set_environment override the session's variables of the same name.
    environment.insert(environment_);
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(output_.filePath("stdout"));
    process_.setStandardErrorFile(output_.filePath("stderr"));
    process_.start(TARNWICK_PROGRAM, QStringList());
    ASSERT_TRUE(process_.waitForStarted(10000)) << "cannot start " << TARNWICK_PROGRAM;

    // Its window: the visible one that carries its process id.
    const QString pid = QString::number(process_.processId());
    const bool shown = poll_until(
        [&] {
            // A program that has ended stops the wait early, so the assertion below reports what
            // it said instead of waiting the full 20 s.
            if (!running())
                return true;
            const QStringList found = QString::fromLatin1(
                session_.tool("xdotool", {"search", "--onlyvisible", "--pid", pid}).out).split('\n', Qt::SkipEmptyParts);
            // If several windows match, the first listed is used.
            if (!found.isEmpty())
                window_ = found.front();
            return !window_.isEmpty();
        },
        20000);
    ASSERT_TRUE(shown && running()) << "no window shown; the program said: " << standard_error().toStdString();

    // Keys go to the active window: wait until the window manager has made
    // it active. Without one, nothing names an active window.
    if (session_.has_window_manager()) {
        const bool active = poll_until(
            [&] { return session_.tool("xdotool", {"getactivewindow"}).out.trimmed() == window_.toLatin1(); }, 20000);
        ASSERT_TRUE(active) << "the window " << window_.toStdString() << " never became active";
    }
    // Measured once here; move_to keeps using this rectangle even if the window is moved later.
    client_ = client_area();
    ASSERT_TRUE(client_.isValid()) << "no geometry for the window";
}

void Program::stop()
{
    stop_process(process_);
}

QRect Program::client_area() const
{
    const QString info = QString::fromLatin1(session_.tool("xwininfo", {"-id", window_}).out);
    return QRect(number_after(info, "Absolute upper-left X"), number_after(info, "Absolute upper-left Y"),
                 number_after(info, "Width"), number_after(info, "Height"));
}

QImage Program::screenshot() const { return session_.grab(client_); }

void Program::type(const QString& text) const { session_.tool("xdotool", {"type", "--", text}); }

void Program::key(const QString& keysym) const { session_.tool("xdotool", {"key", "--", keysym}); }

void Program::move_to(QPoint client_point) const
{
    // Client coordinates plus the recorded top-left give screen coordinates.
    const QPoint p = client_.topLeft() + client_point;
    session_.tool("xdotool", {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
}

void Program::move_by(QPoint offset) const
{
    session_.tool("xdotool",
                  {"mousemove_relative", "--sync", "--", QString::number(offset.x()), QString::number(offset.y())});
}

void Program::click(int button, int times) const
{
    // Repeats are 60 ms apart, so times = 2 gives a double-click.
    session_.tool("xdotool",
                  {"click", "--repeat", QString::number(times), "--delay", "60", QString::number(button)});
}

void Program::request_close() const
{
    const XClient x(session_.display());
    ASSERT_TRUE(x.connected()) << "cannot connect to " << session_.display().toStdString();
    // Base 0 accepts both the 0x-prefixed hex ids that xdotool prints and decimal ids.
    const xcb_window_t window = window_.toUInt(nullptr, 0);
    x.send(window, XCB_EVENT_MASK_NO_EVENT, window, x.atom("WM_PROTOCOLS"),
           {x.atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0});
}

bool Program::running() const
{
    // Without an event loop QProcess learns of the end only when asked to wait.
    return process_.state() != QProcess::NotRunning && !process_.waitForFinished(0);
}

bool Program::wait_for_exit(int timeout_ms) { return !running() || process_.waitForFinished(timeout_ms); }

int Program::exit_status() const
{
    // A crash or signal gives -1 rather than an exit code.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QByteArray Program::standard_error() const
{
    QFile file(output_.filePath("stderr"));
    // The file is read anew each time, so the result holds everything written so far, or is empty
    // if the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace e2e
