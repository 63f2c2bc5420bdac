#pragma once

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

    // Shows the window with its client area centred on the screen, and asks
    // for it to be made active.
    void show_centred();

signals:
    void Activate();

protected:
    bool event(QEvent* event) override;

private:
    bool activated_ = false;
};

} // namespace platform
