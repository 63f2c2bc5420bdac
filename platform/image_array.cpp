/*
 * Builds the image control array from a decoding and hands its pictures out by index. Each element
 * is a shared reference to one decoded image, so copies handed out share its pixels.
 */
#include "image_array.h"

#include "runtime_error.h"

#include <QImage>

#include <string>

namespace platform {

ImageArray::ImageArray(Decoding decoding)
{
    std::vector<QImage> decoded = decoding.wait();
    pictures_.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // A null image marks the file at the same index as undecodable, and the constructor throws
        // rather than leave a partly filled array.
        if (decoded[i].isNull())
            throw RuntimeError(("cannot decode picture " + decoding.files()[i]).toStdString());
        pictures_.push_back(std::make_shared<const QImage>(std::move(decoded[i])));
    }
}

Picture ImageArray::element(std::int16_t index) const
{
    // Both -1 and 5 raise the error for a five-element array.
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.size())
        throw RuntimeError("control array element '" + std::to_string(index) + "' doesn't exist");
    return pictures_[static_cast<std::size_t>(index)];
}

} // namespace platform
