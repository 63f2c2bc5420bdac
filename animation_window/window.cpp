/*
 * Builds the program's window from its design and hands each control event to the matching
 * Tarnwick_Valve handler. Image1's nineteen files are named from their element numbers, and
 * decoding starts before the window exists; the constructor then takes over the pictures. Members
 * are built in declaration order, so services_ is made from the finished controls and code from
 * services_.
 */
#include "window.h"

#include <utility>
#include <vector>

// Padded to two digits with zeros: element 7 gives :/Image1/image1_07.jpg, element 18 gives
// :/Image1/image1_18.jpg.
QString design::image_file(int element) { return QStringLiteral(":/Image1/image1_%1.jpg").arg(element, 2, 10, QChar('0')); }

namespace {

std::vector<QString> image_files()
{
    std::vector<QString> files;
    for (int e = 0; e < design::image_elements; ++e)
        files.push_back(design::image_file(e));
    return files;
}

} // namespace

platform::Decoding Window::decode_pictures() { return platform::Decoding(image_files()); }

Window::Window(platform::Decoding pictures, platform::FrameExtents frame)
    : form(design::caption, design::client_area),
      Picture1(design::picture_box, QSizeF(design::scale_width, design::scale_height), &form),
      Timer1(design::interval, &Picture1),
      Image1(std::move(pictures)),
      frame_(std::move(frame)),
      services_(form, Picture1, Timer1, Image1),
      code(services_)
{
    Picture1.move(0, 0);
    Picture1.setFocus();

    const auto bind = [this](auto handler) {
        // The event's arguments pass unchanged to the member handler on code, which runs through
        // platform::call_handler with services_.
        return [this, handler](auto... args) { platform::call_handler(services_, [&] { (code.*handler)(args...); }); };
    };
    QObject::connect(&form, &platform::Form::Activate, bind(&Tarnwick_Valve::Form_Activate));
    QObject::connect(&Timer1, &platform::TimerControl::Timer, bind(&Tarnwick_Valve::Timer1_Timer));
    QObject::connect(&Picture1, &platform::PictureBox::Click, bind(&Tarnwick_Valve::Picture1_Click));
    QObject::connect(&Picture1, &platform::PictureBox::DblClick, bind(&Tarnwick_Valve::Picture1_DblClick));
    QObject::connect(&Picture1, &platform::PictureBox::KeyPress, bind(&Tarnwick_Valve::Picture1_KeyPress));
    QObject::connect(&Picture1, &platform::PictureBox::MouseMove, bind(&Tarnwick_Valve::Picture1_MouseMove));
}
