#pragma once

#include <QImage>
#include <QSize>

#include <vector>

namespace platform {

// Images of the given sizes, in the 32-bit format the pictures are kept in,
// whose pixels lie side by side in one block of fresh memory, for a decoder
// to write into. The block goes when the last image over it goes. No images
// when the block cannot be had (or a size is empty): the caller then
// decodes into images of its own.
std::vector<QImage> images_in_one_block(const std::vector<QSize>& sizes);

} // namespace platform
