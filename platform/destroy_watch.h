#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>

namespace platform {

// Ends the program at once, with a line on standard error and status 1,
// when another X client destroys `window` (xdotool windowclose does): the
// toolkit would run on without a window, and only a signal could end it.
// The window manager's close request is another matter: it closes the
// window the usual way, and the program ends with status 0.
class DestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit DestroyWatch(const QWidget& window);
    ~DestroyWatch() override;
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    const QWidget& window_;
};

} // namespace platform
