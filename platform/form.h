#pragma once

#include "destroy_watch.h"

#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

// A top-level window with a fixed client area and a title bar without
// buttons or system menu: it can be moved, not resized, minimised,
// maximised or closed from its frame. It raises Activate once, the first
// time it becomes active: the program has no other window for activation
// to move between.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(const QString& caption, QSize client);

    // Shows the window centred on the screen, title bar and frame included
    // when the frame's size is known beforehand (the client area alone when
    // it is not), and asks for it to be made active.
    void show_centred(const std::optional<QMargins>& frame);

signals:
    void Activate();

protected:
    bool event(QEvent* event) override;

private:
    bool activated_ = false;
    DestroyWatch destroy_watch_{*this};
};

} // namespace platform
