#include "image_array.h"

#include "runtime_error.h"

#include <QImage>
#include <QtConcurrent/QtConcurrentMap>

#include <string>

namespace platform {

ImageArray::ImageArray(const std::vector<QString>& files)
{
    // The decoding is the bulk of start-up: spread it over the cores.
    const std::vector<QImage> decoded = QtConcurrent::blockingMapped(
        files, [](const QString& file) { return QImage(file).convertToFormat(QImage::Format_RGB32); });
    pictures_.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i].isNull())
            throw RuntimeError(("cannot decode picture " + files[i]).toStdString());
        pictures_.push_back(std::make_shared<const QImage>(decoded[i]));
    }
}

Picture ImageArray::element(std::int16_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= pictures_.size())
        throw RuntimeError("control array element '" + std::to_string(index) + "' doesn't exist");
    return pictures_[static_cast<std::size_t>(index)];
}

} // namespace platform
