#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

// Pictures being decoded on other threads from the time this is made:
// making it returns at once, and `wait` hands the pictures over. Their
// pixels lie in one block of memory (pixel_block.h) wherever Qt's reader
// can write straight into it.
class Decoding {
public:
    // Starts decoding each file (a resource path). It reads the files'
    // headers first, on this thread: see decoding.cpp for why.
    explicit Decoding(std::vector<QString> files);
    Decoding(Decoding&&) noexcept = default;
    Decoding& operator=(Decoding&&) = delete;
    ~Decoding() = default; // the threads end before the pictures go

    const std::vector<QString>& files() const { return work_->files; }

    // Decodes on this thread what no other has begun yet, waits for the
    // rest and hands the pictures over, one for each file at its index,
    // 32-bit RGB; a null image for a file that did not decode. Once only.
    std::vector<QImage> wait();

private:
    struct Work {
        std::vector<QString> files;
        std::vector<QImage> images;
        std::atomic<std::size_t> next{0}; // the first picture no thread has taken yet

        // Takes and decodes pictures until none is left.
        void run();
    };
    std::unique_ptr<Work> work_; // where the threads write, whatever moves
    std::jthread helpers_; // the first thread, which starts the others and ends after them; after work_, so it ends first
};

} // namespace platform
