#include "pictures.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace e2e {

namespace {

// The client area shows the inside of the box from (2, 2) to its own right
// and bottom edges: 634 x 536 pixels.
constexpr QSize visible_inside{634, 536};

// A channel may differ by this much and still count as the same pixel; the
// program and the test decode the same files with the same decoder, so in
// practice they agree exactly.
constexpr int channel_slack = 24;

bool same_pixel(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= channel_slack && std::abs(qGreen(a) - qGreen(b)) <= channel_slack &&
           std::abs(qBlue(a) - qBlue(b)) <= channel_slack;
}

// Pixels of `picture`'s top-left `size` that differ from `shown` at
// `origin`, counting no further than just past `limit`.
long differing(const QImage& shown, QPoint origin, const QImage& picture, QSize size, long limit)
{
    long count = 0;
    for (int y = 0; y < size.height() && count <= limit; ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(shown.constScanLine(origin.y() + y)) + origin.x();
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            count += !same_pixel(s[x], p[x]);
    }
    return count;
}

} // namespace

Pictures::Pictures(const QString& directory)
{
    for (int e = 0; e < int(images_.size()); ++e) {
        const QString path = QDir(directory).filePath(QStringLiteral("image1_%1.jpg").arg(e, 2, 10, QChar('0')));
        images_[e] = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (images_[e].isNull()) {
            problem_ = "cannot load " + path.toStdString();
            return;
        }
    }

    // A match may be off by a five-hundredth of the area (the mouse pointer
    // over the box covers some 120 pixels), but never by so much
    // that it could be taken for another picture.
    long closest = std::numeric_limits<long>::max();
    for (int a = 0; a < int(images_.size()); ++a)
        for (int b = a + 1; b < int(images_.size()); ++b) {
            const QSize common = shown_part(a).size().boundedTo(shown_part(b).size());
            closest = std::min(closest, differing(images_[a], QPoint(0, 0), images_[b], common, closest));
        }
    tolerance_ = std::min<long>(visible_inside.width() * visible_inside.height() / 500, closest / 4);
    if (tolerance_ < 1) {
        std::ostringstream text;
        text << "two of the pictures in " << directory.toStdString() << " differ in only " << closest
             << " pixels: a screenshot could not tell them apart";
        problem_ = text.str();
    }
}

QRect Pictures::shown_part(int element) const
{
    return QRect(QPoint(0, 0), images_[element].size().boundedTo(visible_inside));
}

long Pictures::mismatch(const QImage& client, int element, long limit) const
{
    const QSize part = shown_part(element).size();
    if (client.width() < inside.x() + part.width() || client.height() < inside.y() + part.height())
        return std::numeric_limits<long>::max();
    return differing(client, inside, images_[element], part, limit);
}

long Pictures::mismatch_with_colour(const QImage& client, QRgb colour, long limit) const
{
    long differing = 0;
    for (int y = 0; y < visible_inside.height() && differing <= limit; ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(client.constScanLine(inside.y() + y)) + inside.x();
        for (int x = 0; x < visible_inside.width(); ++x)
            differing += !same_pixel(shown[x], colour);
    }
    return differing;
}

int Pictures::identify(const QImage& shot) const
{
    if (!problem_.empty() || shot.width() < inside.x() + visible_inside.width() ||
        shot.height() < inside.y() + visible_inside.height())
        return unknown;
    const QImage client = shot.convertToFormat(QImage::Format_RGB32);
    for (int e = 0; e < int(images_.size()); ++e)
        if (mismatch(client, e, tolerance_) <= tolerance_)
            return e;
    // The bare box: one colour all over its inside.
    const QRgb background = client.pixel(inside);
    if (mismatch_with_colour(client, background, tolerance_) <= tolerance_)
        return blank;
    return unknown;
}

std::string Pictures::describe(const QImage& shot) const
{
    if (!problem_.empty())
        return problem_;
    const QImage client = shot.convertToFormat(QImage::Format_RGB32);
    std::array<std::pair<long, int>, 19> ranked;
    for (int e = 0; e < int(images_.size()); ++e)
        ranked[e] = {mismatch(client, e, std::numeric_limits<long>::max()), e};
    std::sort(ranked.begin(), ranked.end());
    std::ostringstream text;
    text << "screenshot " << shot.width() << "x" << shot.height() << "; nearest pictures: "
         << name_of(ranked[0].second) << " with " << ranked[0].first << " differing pixels, "
         << name_of(ranked[1].second) << " with " << ranked[1].first << " (a match allows " << tolerance_ << ")";
    return text.str();
}

int drawing_after(int element, int steps)
{
    // Position 0 to 17 in the forward order: Image1(18) is 0, Image1(17) 1,
    // ..., Image1(1) 17.
    const int position = ((18 - element + steps) % 18 + 18) % 18;
    return 18 - position;
}

std::string name_of(int frame)
{
    switch (frame) {
    case blank:
        return "blank";
    case unknown:
        return "unknown";
    case timed_out:
        return "nothing in time";
    default:
        return "Image1(" + std::to_string(frame) + ")";
    }
}

} // namespace e2e
