#include "x_session.h"

#include "polling.h"
#include "x_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {

CommandResult run_command(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment, int timeout_ms)
{
    QProcess process;
    end_with_the_test(process);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CommandResult result;
    if (!process.waitForStarted(timeout_ms)) {
        result.err = QStringLiteral("cannot start %1: %2").arg(program, process.errorString()).toUtf8();
        return result;
    }
    result.finished = process.waitForFinished(timeout_ms);
    if (!result.finished)
        stop_process(process, 0);
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void end_with_the_test(QProcess& process)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != test) // the test ended before the line above
            ::raise(SIGTERM);
    });
}

void stop_process(QProcess& process, int grace_ms)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (grace_ms > 0) {
        process.terminate();
        if (process.waitForFinished(grace_ms))
            return;
    }
    process.kill();
    process.waitForFinished(5000);
}

namespace {

QByteArray file_text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file system in memory for the framebuffer file: the server writes it at
// every change of the screen, and on a disk that costs write-back.
QString memory_backed_directory()
{
    const QFileInfo shm("/dev/shm");
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

} // namespace

XSession::XSession() = default;

XSession::~XSession() { stop(); }

void XSession::start(WindowManager window_manager)
{
    ASSERT_TRUE(home_.isValid()) << "no temporary directory";
    ASSERT_NO_FATAL_FAILURE(start_server());
    ASSERT_NO_FATAL_FAILURE(start_bus(window_manager));
    if (window_manager == WindowManager::metacity) {
        ASSERT_NO_FATAL_FAILURE(wait_for_window_manager());
        ASSERT_NO_FATAL_FAILURE(wait_for_window_manager_answers());
    }
}

void XSession::start_server()
{
    end_with_the_test(server_);
    // The screen's file goes away as soon as it is mapped, so that not even
    // a test killed outright leaves it behind.
    QTemporaryDir screen_directory(memory_backed_directory() + "/tarnwick-e2e-XXXXXX");
    ASSERT_TRUE(screen_directory.isValid()) << "no temporary directory for the screen";
    // -displayfd 1: the server picks a free display itself and writes its
    // number to our pipe once it accepts connections, so tests running side
    // by side never collide and need no fixed wait.
    server_.setStandardErrorFile(home_.filePath("Xvfb.log"));
    server_.start("Xvfb", {"-displayfd", "1", "-fbdir", screen_directory.path(), "-screen", "0", "1024x768x24",
                           "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(server_.waitForStarted(10000)) << "cannot start Xvfb: " << server_.errorString().toStdString();
    QByteArray number;
    const bool ready = poll_until(
        [&] {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
            return number.contains('\n') || server_.state() == QProcess::NotRunning;
        },
        20000);
    ASSERT_TRUE(ready && number.contains('\n'))
        << "Xvfb gave no display number; its log:\n" << file_text(home_.filePath("Xvfb.log")).toStdString();
    display_ = ':' + QString::fromLatin1(number.trimmed());
    ASSERT_NO_FATAL_FAILURE(map_framebuffer(screen_directory.filePath("Xvfb_screen0")));

    environment_ = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"})
        environment_.remove(name);
    environment_.insert("DISPLAY", display_);
    environment_.insert("XDG_RUNTIME_DIR", home_.path());
}

void XSession::start_bus(WindowManager window_manager)
{
    // Every desktop has a session bus, as a user's has: a program that finds
    // none launches one of its own (dbus-launch --autolaunch), which writes
    // into the home folder and outlives the test.
    //
    // The bus's one child is the window manager, or with none a stand-in
    // that only watches the root window: either lives exactly as long as the
    // X server, and dbus-run-session ends the bus once it has ended. The
    // shell first reports its own process id, which the child takes over by
    // exec, and the bus's address; the program under test is given the same
    // bus.
    //
    // dbus-run-session itself gets no signal when the test ends: killed, it
    // would leave its bus behind. Should the test be killed, the X server
    // goes, the child with it, and dbus-run-session then ends the bus.
    QProcessEnvironment environment = environment_;
    environment.insert("GSETTINGS_BACKEND", "memory"); // metacity's defaults, and no writes to the user's settings
    environment.insert("NO_AT_BRIDGE", "1");           // no accessibility bus to start and clean up
    has_window_manager_ = window_manager == WindowManager::metacity;
    const QString log = home_.filePath(has_window_manager_ ? "metacity.log" : "bus.log");
    const QStringList child = has_window_manager_ ? QStringList{"metacity", "--replace"}
                                                  : QStringList{"xprop", "-root", "-spy"};
    bus_.setProcessEnvironment(environment);
    bus_.setStandardErrorFile(log);
    bus_.start("dbus-run-session",
               QStringList{"--", "sh", "-c",
                           R"(log=$1; shift; printf '%s %s\n' "$$" "$DBUS_SESSION_BUS_ADDRESS"; exec "$@" >>"$log" 2>&1)",
                           "sh", log}
                   + child);
    ASSERT_TRUE(bus_.waitForStarted(10000)) << "cannot start dbus-run-session: " << bus_.errorString().toStdString();
    QByteArray line;
    poll_until(
        [&] {
            bus_.waitForReadyRead(100);
            line += bus_.readAllStandardOutput();
            return line.contains('\n') || bus_.state() == QProcess::NotRunning;
        },
        20000);
    const auto started = QRegularExpression("^(\\d+) (\\S+)\n").match(QString::fromUtf8(line));
    ASSERT_TRUE(started.hasMatch()) << "no session bus; the log:\n" << file_text(log).toStdString();
    bus_child_pid_ = started.captured(1).toLongLong();
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", started.captured(2));
}

void XSession::wait_for_window_manager()
{
    // A window manager that manages the screen names its check window on the
    // root window.
    const bool managing = poll_until(
        [&] {
            if (bus_.state() == QProcess::NotRunning)
                return true;
            return tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.contains("window id #");
        },
        20000);
    ASSERT_TRUE(managing && bus_.state() == QProcess::Running)
        << "metacity did not take over the screen; its log:\n"
        << file_text(home_.filePath("metacity.log")).toStdString();
}

void XSession::wait_for_window_manager_answers()
{
    // metacity names its check window before it has set up all it needs to
    // answer clients. The program asks it for the size of its frame as it
    // starts and takes the answer only if it is there when the window is
    // ready, so a window manager still busy setting up on a loaded machine
    // would make the window's place a matter of chance. Ask the same
    // question once first (EWMH _NET_REQUEST_FRAME_EXTENTS) and wait for
    // the answer.
    const XClient x(display_);
    ASSERT_TRUE(x.connected()) << "cannot connect to " << display_.toStdString();
    const xcb_window_t window = x.create_window();
    const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
    x.send(x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window,
           x.atom("_NET_REQUEST_FRAME_EXTENTS"), {});
    const bool answered = poll_until([&] { return x.property(window, extents).has_value(); }, 20000, 5);
    x.destroy_window(window);
    ASSERT_TRUE(answered) << "metacity did not answer a request for the frame's size; its log:\n"
                          << file_text(home_.filePath("metacity.log")).toStdString();
}

void XSession::map_framebuffer(const QString& path)
{
    // With -fbdir the server keeps its screen in a memory-mapped XWD file:
    // a screenshot is a copy out of it, a thousand times cheaper than one
    // through the X protocol and the screenshot tools, so the tests can look
    // many times a tick even when the machine is busy.
    framebuffer_.setFileName(path);
    ASSERT_TRUE(framebuffer_.open(QIODevice::ReadOnly)) << "no framebuffer file from Xvfb";
    const uchar* file = framebuffer_.map(0, framebuffer_.size());
    ASSERT_NE(file, nullptr);
    QFile::remove(path); // the server and this mapping keep its memory
    // The header: 25 big-endian 32-bit fields, then the window name and the
    // colour map, then the pixels.
    const auto field = [&](int i) { return qFromBigEndian<quint32>(file + 4 * i); };
    enum { header_size, depth = 3, width, height, byte_order = 7, bits_per_pixel = 11, bytes_per_line, colours = 19 };
    ASSERT_GE(framebuffer_.size(), 100);
    ASSERT_EQ(field(depth), 24u);
    ASSERT_EQ(field(bits_per_pixel), 32u);
    ASSERT_EQ(field(byte_order), quint32(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 0 : 1));
    screen_ = QSize(int(field(width)), int(field(height)));
    bytes_per_line_ = field(bytes_per_line);
    const qint64 offset = field(header_size) + 12 * qint64(field(colours));
    ASSERT_GE(framebuffer_.size(), offset + bytes_per_line_ * screen_.height());
    pixels_ = file + offset;
}

QImage XSession::grab(const QRect& area) const
{
    if (!pixels_ || !QRect(QPoint(0, 0), screen_).contains(area))
        return QImage();
    QImage shot(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(shot.scanLine(y), pixels_ + (area.y() + y) * bytes_per_line_ + area.x() * 4, area.width() * 4);
    return shot;
}

void XSession::stop_server() { stop_process(server_); }

void XSession::stop_bus()
{
    if (bus_.state() == QProcess::NotRunning || bus_.waitForFinished(0))
        return; // ended with the X server, say
    // dbus-run-session ends its bus, then itself, once its child has ended.
    if (bus_child_pid_ > 0) {
        for (const int signal : {SIGTERM, SIGKILL}) {
            ::kill(static_cast<pid_t>(bus_child_pid_), signal);
            if (bus_.waitForFinished(3000))
                return;
        }
    }
    stop_process(bus_, 0);
}

void XSession::stop()
{
    stop_bus();
    bus_child_pid_ = 0;
    has_window_manager_ = false;
    stop_process(server_);
    pixels_ = nullptr;
    framebuffer_.close(); // unmaps it
}

CommandResult XSession::tool(const QString& program, const QStringList& arguments, int timeout_ms) const
{
    return run_command(program, arguments, environment_, timeout_ms);
}

} // namespace e2e
