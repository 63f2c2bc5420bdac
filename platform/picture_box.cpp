#include "picture_box.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

bool clicks(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }

// Button and shift state as a picture box reports them: bit 0 left, bit 1
// right, bit 2 middle; bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
std::int16_t button_state(Qt::MouseButtons buttons)
{
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                                     (buttons & Qt::MiddleButton ? 4 : 0));
}

// The pixel under the pointer, relative to the box.
QPoint pixel(const QMouseEvent* event)
{
    return QPoint(static_cast<int>(std::floor(event->position().x())),
                  static_cast<int>(std::floor(event->position().y())));
}

std::int16_t shift_state(Qt::KeyboardModifiers modifiers)
{
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) |
                                     (modifiers & Qt::ControlModifier ? 2 : 0) |
                                     (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

PictureBox::PictureBox(QSize size, QSizeF scale, QWidget* parent) : QFrame(parent), scale_(scale)
{
    // A sunken edge 2 pixels wide in two tones along each side: on the top
    // and the left an outer shadow grey and an inner line close to black.
    // Fusion's palette has a mid grey for the inner line, so the box sets
    // both tones itself.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette tones = palette();
    tones.setColor(QPalette::Dark, edge_shadow);
    tones.setColor(QPalette::Shadow, edge_dark_shadow);
    setPalette(tones);
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The picture covers what it covers; only the rest needs the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

float PictureBox::scale_x(int pixel) const
{
    return static_cast<float>((pixel - contentsRect().left()) * scale_.width() / contentsRect().width());
}

float PictureBox::scale_y(int pixel) const
{
    return static_cast<float>((pixel - contentsRect().top()) * scale_.height() / contentsRect().height());
}

QRect PictureBox::picture_rect(const Picture& picture) const
{
    if (!picture)
        return {};
    return QRect(contentsRect().topLeft(), picture->size()).intersected(contentsRect());
}

void PictureBox::set_picture(const Picture& picture)
{
    if (picture == picture_)
        return; // the same pixels are on the screen already
    const QRect changed = picture_rect(picture_).united(picture_rect(picture));
    picture_ = picture;
    update(changed);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect shown = picture_rect(picture_);
    if (picture_)
        painter.drawImage(shown.topLeft(), *picture_, QRect(QPoint(0, 0), shown.size()));
    const QRegion background = QRegion(contentsRect()).subtracted(shown).intersected(event->region());
    for (const QRect& r : background)
        painter.fillRect(r, palette().window());
    if (!contentsRect().contains(event->rect()))
        drawFrame(&painter);
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    // Esc types the character 27; keys that type nothing (arrows, function
    // keys, Shift alone) are not reported.
    if (event->key() == Qt::Key_Escape) {
        emit KeyPress(27);
        return;
    }
    for (QChar c : event->text())
        emit KeyPress(static_cast<std::int16_t>(c.unicode()));
}

bool PictureBox::on_inside(const QMouseEvent* event) const
{
    return contentsRect().contains(pixel(event));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    last_press_inside_ = on_inside(event);
    if (!last_press_inside_)
        return; // the edge: Qt still grabs the mouse, but nothing is captured for the handlers
    captured_ = true;
    if (clicks(event->button()))
        pressed_ = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        captured_ = false;
    if (clicks(event->button()) && pressed_) {
        pressed_ = false;
        emit Click();
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press of a double-click. Only
    // two presses on the inside make one; when the first was on the edge,
    // this is a first press, and its release makes a click.
    const bool first_inside = last_press_inside_;
    mousePressEvent(event);
    if (first_inside && pressed_) {
        pressed_ = false;
        emit DblClick();
    }
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        captured_ = false;
    if (!captured_ && !on_inside(event))
        return;
    const QPoint p = pixel(event);
    emit MouseMove(button_state(event->buttons()), shift_state(event->modifiers()), scale_x(p.x()), scale_y(p.y()));
}

} // namespace platform
