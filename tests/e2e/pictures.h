#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <string>

namespace e2e {

// What the picture box shows in a screenshot of the client area.
enum : int {
    timed_out = -3, // from the waits: what was waited for did not come in time
    unknown = -2,   // neither one of the pictures nor the bare box
    blank = -1,     // the box's background only, as before the first tick
    // 0 to 18: that element of Image1
};

// Tells which picture the box shows by comparing the client area with each
// of the nineteen pictures, decoded from the same files the program is built
// from and by the same decoder.
class Pictures {
public:
    // Loads image1_00.jpg to image1_18.jpg from `directory`.
    explicit Pictures(const QString& directory);

    // Empty when all nineteen loaded and each can be told from every other;
    // otherwise what is wrong.
    const std::string& problem() const { return problem_; }

    // The element whose picture the client area `client` shows at the
    // inside of the box (2, 2), `blank`, or `unknown`.
    int identify(const QImage& client) const;

    // A line for failure messages: how well `client` matches its two
    // nearest pictures.
    std::string describe(const QImage& client) const;

    // Where the inside of the box begins in the client area: the box sits
    // at (0, 0) with a sunken edge 2 pixels wide.
    static constexpr QPoint inside{2, 2};

private:
    // Pixels of the shown part of picture `element` that differ in `client`,
    // counting no further than `limit`.
    long mismatch(const QImage& client, int element, long limit) const;
    long mismatch_with_colour(const QImage& client, QRgb colour, long limit) const;
    QRect shown_part(int element) const;

    std::array<QImage, 19> images_;
    long tolerance_ = 0; // differing pixels still counted as a match
    std::string problem_;
};

// The drawing `steps` frames on from drawing `element` (1 to 18) in the
// order of a forward run, which shows Image1(17), (16), ..., (1), (18), ...;
// negative steps go backward.
int drawing_after(int element, int steps);

// "Image1(7)", "blank", "unknown", for messages.
std::string name_of(int frame);

} // namespace e2e
