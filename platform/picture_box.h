#pragma once

#include "picture.h"

#include <QFrame>
#include <QSizeF>

#include <cstdint>

namespace platform {

// A picture box: a fixed-size frame with a sunken edge that shows one
// picture at the top-left of its inside, at the picture's own size and
// clipped to the box, and reports clicks, typed characters and mouse moves.
// Mouse positions come in the box's own scale, which spans the inside.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    PictureBox(QSize size, QSizeF scale, QWidget* parent);

    void set_picture(const Picture& picture);
    const Picture& picture() const { return picture_; }

    // The inside's pixel position `pixel` (relative to the box) in the
    // box's own scale.
    float scale_x(int pixel) const;
    float scale_y(int pixel) const;

signals:
    void Click();
    void DblClick();
    void KeyPress(std::int16_t KeyAscii);
    void MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRect picture_rect(const Picture& picture) const;

    QSizeF scale_;
    Picture picture_;
    bool pressed_ = false; // a press on the box waits for its release to make a click
};

} // namespace platform
