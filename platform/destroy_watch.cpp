#include "destroy_watch.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

DestroyWatch::DestroyWatch(const QWidget& window) : window_(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyWatch::~DestroyWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    // When the toolkit destroys the window itself, it drops the id before
    // the server's notice can come in: a match means another client did.
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    if (window_.internalWinId() == 0 || destroyed->window != window_.internalWinId())
        return false;
    std::fprintf(stderr, "tarnwick_valve: the window was destroyed by another program\n");
    std::fflush(nullptr);
    std::exit(1);
}

} // namespace platform
