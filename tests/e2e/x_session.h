#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace e2e {

// What a finished helper command left behind.
struct CommandResult {
    bool finished = false; // false: it ran past its time and was killed
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `arguments` in `environment` to its end, at most
// `timeout_ms`.
CommandResult run_command(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms = 10000);

// Makes `process`, once started, receive SIGTERM when the test process
// ends, however it ends: a test killed for taking too long leaves no X
// server or program behind.
void end_with_the_test(QProcess& process);

// Stops a process that may still run: SIGTERM, then SIGKILL if it does not
// end within `grace_ms`.
void stop_process(QProcess& process, int grace_ms = 3000);

// A desktop of its own for one test: an Xvfb server on a free display, a
// private D-Bus session bus, and metacity managing the screen. Everything it
// starts is stopped by stop() or the destructor, also after a failed test.
class XSession {
public:
    enum class WindowManager { metacity, none };

    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server, the bus and, unless told otherwise, the window
    // manager, and waits until the window manager manages the screen and
    // answers its clients. Reports failures through GoogleTest; check with
    // ASSERT_NO_FATAL_FAILURE.
    void start(WindowManager window_manager = WindowManager::metacity);
    void stop();

    bool has_window_manager() const { return has_window_manager_; }

    // Ends the X server (SIGTERM) while its clients still run, and waits for
    // it to go.
    void stop_server();

    QString display() const { return display_; }

    // The environment a user of this desktop has: its DISPLAY and session
    // bus, a private runtime directory, and no setting that would steer Qt
    // away from X.
    QProcessEnvironment environment() const { return environment_; }

    // A screenshot of `area` of the screen, read straight from the
    // server's framebuffer (a null image if it cannot be read).
    QImage grab(const QRect& area) const;

    // Runs one of the X command-line tools (xprop, xdotool, ...) against
    // this display.
    CommandResult tool(const QString& program, const QStringList& arguments, int timeout_ms = 10000) const;

private:
    void start_server();
    void map_framebuffer(const QString& path);
    void start_bus(WindowManager window_manager);
    void wait_for_window_manager();
    void wait_for_window_manager_answers();
    void stop_bus();

    QTemporaryDir home_; // runtime directory of the desktop's programs, and logs
    QFile framebuffer_; // the server's screen as an XWD file, mapped
    const uchar* pixels_ = nullptr;
    QSize screen_;
    qsizetype bytes_per_line_ = 0;
    QProcess server_;
    QProcess bus_; // dbus-run-session
    qint64 bus_child_pid_ = 0; // its one child, whose end ends the bus: metacity, or a stand-in
    bool has_window_manager_ = false;
    QString display_;
    QProcessEnvironment environment_;
};

} // namespace e2e
