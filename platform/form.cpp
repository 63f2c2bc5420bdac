#include "form.h"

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

void Form::show_centred(const std::optional<QMargins>& frame)
{
    // Placed here rather than left to the window manager: not every one
    // centres a new window.
    const QMargins margins = frame.value_or(QMargins());
    QRect whole = QRect(QPoint(0, 0), size()).marginsAdded(margins);
    whole.moveCenter(screen()->geometry().center());
    setGeometry(whole.marginsRemoved(margins));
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
