#pragma once

#include "destroy_watch.h"

#include <QSize>
#include <QString>
#include <QWidget>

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
    // where the window manager tells the frame's size beforehand (the client
    // area alone where it does not), and asks for it to be made active.
    void show_centred();

signals:
    void Activate();

protected:
    bool event(QEvent* event) override;

private:
    bool activated_ = false;
    DestroyWatch destroy_watch_{*this};
};

} // namespace platform
