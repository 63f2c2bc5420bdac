#pragma once

#include <QFuture>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Pictures being decoded over all cores from the time this is made: making
// it returns at once, and `wait` hands the pictures over. Their pixels lie
// in one block of memory (pixel_block.h) wherever Qt's reader can write
// straight into it.
class Decoding {
public:
    // Starts decoding each file (a resource path). It reads the files'
    // headers first, on this thread: see decoding.cpp for why.
    explicit Decoding(std::vector<QString> files);
    Decoding(Decoding&&) noexcept = default;
    Decoding& operator=(Decoding&&) = delete;
    ~Decoding(); // waits for the threads if `wait` was not called

    const std::vector<QString>& files() const { return work_->files; }

    // Waits for the last picture and hands them over, one for each file at
    // its index, 32-bit RGB; a null image for a file that did not decode.
    // Once only.
    std::vector<QImage> wait();

private:
    struct Work {
        std::vector<QString> files;
        std::vector<QImage> images;
    };
    std::unique_ptr<Work> work_; // where the threads write, whatever moves
    QFuture<void> done_;
};

} // namespace platform
