#pragma once

#include "x_session.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

namespace e2e {

// The program as a user starts it on an XSession, seen and driven from
// outside through the X tools only.
// The number after "label:" in the output of xwininfo and the like, or -1.
int number_after(const QString& text, const QString& label);

class Program {
public:
    explicit Program(const XSession& session);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Adds a variable to the session's environment for the program's start.
    void set_environment(const QString& name, const QString& value) { environment_.insert(name, value); }

    // Starts the program and waits until its window is shown and, where a
    // window manager runs, active. Reports failures through GoogleTest.
    void start();
    void stop();

    QString window() const { return window_; }
    qint64 pid() const { return process_.processId(); }

    // The client area on the screen, as xwininfo reports it now.
    QRect client_area() const;

    // A screenshot of the client area (a null image if it cannot be taken).
    QImage screenshot() const;

    // Input, as the user gives it: characters typed, a key by its X keysym
    // name, the pointer moved to a point of the client area, clicks.
    void type(const QString& text) const;
    void key(const QString& keysym) const;
    void move_to(QPoint client_point) const;
    void move_by(QPoint offset) const;
    void click(int button, int times = 1) const;
    // Asks the program to close its window, as the window manager does for
    // a taskbar's Close: the ICCCM message WM_DELETE_WINDOW.
    void request_close() const;

    // Waits for the program to end; false if it still runs after
    // `timeout_ms`.
    bool wait_for_exit(int timeout_ms);
    bool running() const;
    // Exit status of an ended program; -1 if it ended by a signal.
    int exit_status() const;
    QByteArray standard_error() const;

private:
    const XSession& session_;
    QProcessEnvironment environment_; // added to the session's
    QTemporaryDir output_;
    mutable QProcess process_; // mutable: asking whether it still runs reaps it
    QString window_;
    QRect client_; // as found when the window was shown
};

} // namespace e2e
