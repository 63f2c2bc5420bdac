#include "display.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace platform {

QString choose_display()
{
    const bool x_display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        if (x_display) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            return {};
        }
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return QStringLiteral("no X display: only WAYLAND_DISPLAY is set, and the program needs an X server "
                                  "(on a Wayland desktop, its X compatibility server, Xwayland, sets DISPLAY)");
    } else {
        // Qt reads the value as "plugin:options", or a list of those separated
        // by semicolons to try in turn.
        const QByteArray first = chosen.split(';').constFirst().split(':').constFirst();
        if (first != "xcb" || x_display)
            return {};
    }
    return QStringLiteral("no display: DISPLAY is not set, so there is no screen to open the window on");
}

} // namespace platform
