#include "decoding.h"

#include "pixel_block.h"

#include <QImageReader>

#include <sched.h>

#include <algorithm>
#include <system_error>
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

// The cores this process may run on: the machine's, unless it is confined
// to some of them (taskset, a container's set of cores). More threads than
// that would only take turns with the main thread.
unsigned usable_cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

void Decoding::Work::run()
{
    for (std::size_t i; (i = next.fetch_add(1)) < images.size();)
        decode(files[i], images[i]);
}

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

    // Starting a thread costs a quarter of a millisecond here: the first
    // thread starts the others, so that the main thread pays for one.
    const unsigned cores = usable_cores();
    // The threads run at the program's own priority. At a lower one a
    // machine busy with other work would starve them, and each holds the
    // picture it has taken until it is done: the main thread, coming to
    // wait, would wait behind them for as long as the machine stays busy.
    const auto help = [work = work_.get()] { work->run(); };
    try {
        helpers_ = std::jthread([help, cores] {
            std::vector<std::jthread> others;
            try {
                while (others.size() + 1 < cores)
                    others.emplace_back(help);
            } catch (const std::system_error&) {
                // No more threads to be had: those there are do it all.
            }
            help();
        }); // joins the others as it ends
    } catch (const std::system_error&) {
        // No thread to be had: `wait` does it all.
    }
}

std::vector<QImage> Decoding::wait()
{
    work_->run();
    if (helpers_.joinable())
        helpers_.join();
    return std::move(work_->images);
}

} // namespace platform
