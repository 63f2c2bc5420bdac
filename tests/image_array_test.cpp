// Image1's decoding: the pictures as Qt decodes them, their pixels in one
// block of memory where the reader can write straight into it, and in
// images of their own where it cannot. No QApplication: the program starts
// the decoding before it builds one.
#include "animation_window/design.h"
#include "platform/decoding.h"
#include "platform/image_array.h"
#include "platform/runtime_error.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uintptr_t huge_page = 2 << 20;

std::vector<QString> image1_files()
{
    std::vector<QString> files;
    for (int e = 0; e < design::image_elements; ++e)
        files.push_back(design::image_file(e));
    return files;
}

QImage plain_decode(const QString& file) { return QImage(file).convertToFormat(QImage::Format_RGB32); }

std::uintptr_t address(const platform::Picture& picture) { return reinterpret_cast<std::uintptr_t>(picture->constBits()); }

// The span from the first picture's pixels to the end of the last one's,
// rounded up to whole huge pages.
std::size_t block_span(const platform::ImageArray& images)
{
    const platform::Picture last = images.element(static_cast<std::int16_t>(images.size() - 1));
    const std::uintptr_t end = address(last) + static_cast<std::uintptr_t>(last->sizeInBytes());
    return (end - address(images.element(0)) + huge_page - 1) / huge_page * huge_page;
}

} // namespace

TEST(ImageArrayTest, HoldsThePicturesAsQtDecodesThemInOneAlignedBlock)
{
    const auto files = image1_files();
    const platform::ImageArray images(files);
    ASSERT_EQ(images.size(), files.size());
    const std::uintptr_t start = address(images.element(0));
    EXPECT_EQ(start % huge_page, 0u);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const platform::Picture picture = images.element(static_cast<std::int16_t>(i));
        EXPECT_EQ(picture->format(), QImage::Format_RGB32) << i;
        EXPECT_EQ(*picture, plain_decode(files[i])) << i;
        // Not copied out of the block by the reader.
        EXPECT_GE(address(picture), start) << i;
        EXPECT_LE(address(picture) + static_cast<std::uintptr_t>(picture->sizeInBytes()), start + block_span(images)) << i;
    }
}

// Pictures the reader decodes to another format than the one kept (grey,
// with alpha) cannot go into the block: they come out the same as Qt's own
// decoding all the same, next to ones that do go into it.
TEST(ImageArrayTest, PicturesOfOtherFormatsComeOutAsQtDecodesThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage grey = plain_decode(design::image_file(3)).convertToFormat(QImage::Format_Grayscale8);
    QImage alpha(40, 30, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 100, 50, 128));
    const std::vector<QString> files = {dir.filePath("grey.jpg"), design::image_file(1), dir.filePath("alpha.png")};
    ASSERT_TRUE(grey.save(files[0]));
    ASSERT_TRUE(alpha.save(files[2]));

    const platform::ImageArray images(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const platform::Picture picture = images.element(static_cast<std::int16_t>(i));
        EXPECT_EQ(picture->format(), QImage::Format_RGB32) << i;
        EXPECT_EQ(*picture, plain_decode(files[i])) << i;
    }
}

TEST(ImageArrayTest, AFileThatDoesNotDecodeIsARunTimeError)
{
    const std::vector<QString> files = {design::image_file(1), ":/Image1/no_such_picture.jpg"};
    EXPECT_THROW(platform::ImageArray{files}, platform::RuntimeError);
}

// The frame table keeps references to the pictures; the block must last as
// long as any of them, and go with the last.
TEST(ImageArrayTest, TheBlockLastsAsLongAsAPictureInIt)
{
    const auto files = image1_files();
    platform::Picture kept;
    void* start = nullptr;
    std::size_t span = 0;
    {
        const platform::ImageArray images(files);
        kept = images.element(7);
        start = const_cast<uchar*>(images.element(0)->constBits());
        span = block_span(images);
    }
    EXPECT_EQ(*kept, plain_decode(files[7]));
    EXPECT_EQ(msync(start, span, MS_ASYNC), 0) << "still mapped";
    kept.reset();
    EXPECT_EQ(msync(start, span, MS_ASYNC), -1) << "unmapped with the last picture";
    EXPECT_EQ(errno, ENOMEM);
}

// A decoding dropped before anyone waits for it (an exception while the
// window is built, say) waits for its threads before its memory goes.
TEST(ImageArrayTest, ADecodingDroppedUnwaitedWaitsForItsThreads)
{
    for (int i = 0; i < 3; ++i)
        platform::Decoding decoding(image1_files());
    SUCCEED() << "no thread wrote into freed memory (the sanitizer build checks)";
}
