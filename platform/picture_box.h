#pragma once

#include "picture.h"

#include <QColor>
#include <QFrame>
#include <QSizeF>

#include <cstdint>

namespace platform {

// A picture box: a fixed-size frame with a sunken edge that shows one
// picture at the top-left of its inside, at the picture's own size and
// clipped to the box, and reports clicks, typed characters and mouse moves.
// Mouse positions come in the box's own scale, which spans the inside.
//
// For the mouse the 2-pixel edge is no part of the box: with no button held
// a move over it is not reported, and a press on it makes no click or
// double-click. A press on the inside captures the mouse: until its button
// is released every move is reported, wherever the pointer goes.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    PictureBox(QSize size, QSizeF scale, QWidget* parent);

    // The tones of the edge's outer and inner lines along the top and left.
    static constexpr QRgb edge_shadow = 0xff808080;
    static constexpr QRgb edge_dark_shadow = 0xff404040;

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
    bool on_inside(const QMouseEvent* event) const;

    QSizeF scale_;
    Picture picture_;
    bool pressed_ = false;          // a press on the inside waits for its release to make a click
    bool captured_ = false;         // a button pressed on the inside is still held
    bool last_press_inside_ = false; // where the first press of a double-click was
};

} // namespace platform
