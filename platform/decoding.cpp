#include "decoding.h"

#include "pixel_block.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>

#include <utility>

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

Decoding::Decoding(std::vector<QString> files) : work_(std::make_unique<Work>())
{
    // The block needs the sizes, which the headers give. Reading them here
    // also loads Qt's image plugin on this thread: the program starts the
    // decoding before building its QApplication, which resets the list of
    // places Qt loads plugins from without a lock, so no other thread may
    // be looking for a plugin then.
    std::vector<QSize> sizes;
    for (const QString& file : files)
        sizes.push_back(QImageReader(file).size());
    work_->images = images_in_one_block(sizes);
    work_->images.resize(files.size());
    work_->files = std::move(files);

    Work* work = work_.get();
    done_ = QtConcurrent::map(work->images, [work](QImage& image) {
        decode(work->files[static_cast<std::size_t>(&image - work->images.data())], image);
    });
}

Decoding::~Decoding()
{
    if (work_)
        done_.waitForFinished();
}

std::vector<QImage> Decoding::wait()
{
    done_.waitForFinished();
    return std::move(work_->images);
}

} // namespace platform
