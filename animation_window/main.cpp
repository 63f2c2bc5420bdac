#include "window.h"

#include "platform/display.h"
#include "platform/runtime_error.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

// Until the toolkit has reached the display, its messages are held back:
// when it cannot reach one it writes several lines and aborts; the program
// says so in one line instead and ends with status 1.
bool started = false;
QStringList held;
std::mutex messages; // the threads decoding the pictures may report meanwhile

void on_message(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const std::lock_guard lock(messages);
    if (type == QtFatalMsg) {
        const QString reason = held.isEmpty() ? message.section('\n', 0, 0) : held.first();
        std::fprintf(stderr, "tarnwick_valve: cannot open the window: %s\n", qPrintable(reason));
        // At once, without the destructors of Qt's statics: the threads
        // decoding the pictures may still be using them.
        std::_Exit(1);
    }
    if (!started)
        held.append(message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int, char** argv)
{
    if (const QString missing = platform::choose_display(); !missing.isEmpty()) {
        std::fprintf(stderr, "tarnwick_valve: %s\n", qPrintable(missing));
        return 1;
    }
    qInstallMessageHandler(on_message);

    // The pictures decode on the other cores, and the window manager is
    // asked for the window's frame, while the toolkit starts.
    platform::FrameExtents frame = platform::FrameExtents::ask();
    platform::Decoding pictures = Window::decode_pictures();

    int no_arguments = 1; // the program takes no command line, not even the toolkit's options
    QApplication app(no_arguments, argv);
    {
        const std::lock_guard lock(messages);
        started = true;
        for (const QString& message : std::exchange(held, {}))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    try {
        Window window(std::move(pictures), std::move(frame));
        window.show();
        return app.exec();
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "tarnwick_valve: run-time error: %s\n", error.what());
        return 1;
    }
}
