#include "window.h"

#include "platform/runtime_error.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// The toolkit aborts when it cannot reach a display; say so in one line
// and end with status 1 instead.
void on_message(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "tarnwick_valve: cannot open the window: %s\n", qPrintable(message.section('\n', 0, 0)));
        std::exit(1);
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "tarnwick_valve: no display: DISPLAY is not set, so there is no screen to open the window on\n");
        return 1;
    }
    qInstallMessageHandler(on_message);
    int no_arguments = 1; // the program takes no command line, not even the toolkit's options
    QApplication app(no_arguments, argv);

    try {
        Window window;
        window.show();
        return app.exec();
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "tarnwick_valve: run-time error: %s\n", error.what());
        return 1;
    }
}
