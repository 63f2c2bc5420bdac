#include "pixel_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

namespace {

// The first write to each page of fresh memory costs a fault in the kernel,
// and on virtual machines a costly one: with 4-KiB pages the decoded
// pictures' 25 MiB took longer to touch than to decode. The block is
// aligned to 2 MiB and the kernel asked to back it with transparent huge
// pages, one fault per 2 MiB; where it does not (huge pages switched off),
// the block is ordinary memory and nothing else changes.
constexpr std::size_t huge_page = std::size_t{2} << 20;

// Each image starts on a cache line of its own.
constexpr std::size_t image_alignment = 64;

std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

class Block {
public:
    explicit Block(std::size_t bytes) : bytes_(round_up(bytes, huge_page))
    {
        // Mapped a huge page larger than asked, then trimmed to a 2-MiB
        // boundary at both ends.
        void* mapped = mmap(nullptr, bytes_ + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        const auto at = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = round_up(at, huge_page);
        if (aligned > at)
            munmap(mapped, aligned - at);
        if (aligned - at < huge_page)
            munmap(reinterpret_cast<void*>(aligned + bytes_), huge_page - (aligned - at));
        start_ = reinterpret_cast<unsigned char*>(aligned);
        madvise(start_, bytes_, MADV_HUGEPAGE); // a hint: failing leaves ordinary pages
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block()
    {
        if (start_)
            munmap(start_, bytes_);
    }

    unsigned char* start() const { return start_; }

private:
    std::size_t bytes_;
    unsigned char* start_ = nullptr;
};

// Each image holds a reference to the block; QImage calls this when its
// pixels are no longer used.
void release(void* reference) { delete static_cast<std::shared_ptr<Block>*>(reference); }

} // namespace

std::vector<QImage> images_in_one_block(const std::vector<QSize>& sizes)
{
    std::vector<std::size_t> offsets;
    std::size_t bytes = 0;
    for (const QSize& size : sizes) {
        if (size.isEmpty())
            return {};
        offsets.push_back(bytes);
        bytes = round_up(bytes + std::size_t{4} * size.width() * size.height(), image_alignment);
    }
    if (bytes == 0)
        return {};
    const auto block = std::make_shared<Block>(bytes);
    if (!block->start())
        return {};

    std::vector<QImage> images;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto reference = std::make_unique<std::shared_ptr<Block>>(block);
        QImage image(block->start() + offsets[i], sizes[i].width(), sizes[i].height(), 4 * sizes[i].width(),
                     QImage::Format_RGB32, release, reference.get());
        if (image.isNull()) // a size Qt cannot hold: no release will come
            return {};
        reference.release();
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace platform
