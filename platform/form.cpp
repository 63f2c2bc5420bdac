#include "form.h"

#include "frame_extents.h"

#include <QEvent>
#include <QRect>
#include <QScreen>

namespace platform {

Form::Form(const QString& caption, QSize client)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(client);
}

void Form::show_centred()
{
    // Placed here rather than left to the window manager: not every one
    // centres a new window. Where the frame's size cannot be had before the
    // window is shown, the client area alone is centred. A window manager
    // answers within a few milliseconds; one that has only just started on
    // a busy machine can take hundreds. The whole second is spent only with
    // one that claims to answer and never does.
    const QMargins frame = frame_extents_before_mapping(*this, 1000).value_or(QMargins());
    QRect whole = QRect(QPoint(0, 0), size()).marginsAdded(frame);
    whole.moveCenter(screen()->geometry().center());
    setGeometry(whole.marginsRemoved(frame));
    show();
    activateWindow();
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        const bool handled = QWidget::event(event);
        emit Activate();
        return handled;
    }
    return QWidget::event(event);
}

} // namespace platform
