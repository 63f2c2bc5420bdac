#include "image_array.h"

#include "pixel_block.h"
#include "runtime_error.h"

#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>

#include <numeric>
#include <string>

namespace platform {

namespace {

// Decodes `file` into `image`, 32-bit RGB. Qt's reader writes into the
// image's own pixels when it already has the decoded size and format (one
// of a block's images); otherwise it makes a new image, as with no image
// given. A null image when the file cannot be decoded.
void decode(const QString& file, QImage& image)
{
    if (!QImageReader(file).read(&image))
        image = QImage();
    else if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
}

} // namespace

ImageArray::ImageArray(const std::vector<QString>& files)
{
    // All the decoded pixels in one block of memory: see pixel_block.cpp for
    // why. The sizes come from the files' headers.
    std::vector<QSize> sizes;
    for (const QString& file : files)
        sizes.push_back(QImageReader(file).size());
    std::vector<QImage> decoded = images_in_one_block(sizes);
    decoded.resize(files.size());

    // The decoding is the bulk of start-up: spread it over the cores.
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    QtConcurrent::blockingMap(order, [&](std::size_t i) { decode(files[i], decoded[i]); });

    pictures_.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i].isNull())
            throw RuntimeError(("cannot decode picture " + files[i]).toStdString());
        pictures_.push_back(std::make_shared<const QImage>(std::move(decoded[i])));
    }
}

Picture ImageArray::element(std::int16_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.size())
        throw RuntimeError("control array element '" + std::to_string(index) + "' doesn't exist");
    return pictures_[static_cast<std::size_t>(index)];
}

} // namespace platform
