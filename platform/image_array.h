#pragma once

#include "decoding.h"
#include "picture.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// A control array of hidden image controls: each element holds one decoded
// picture and never shows. Elements are reached by index alone.
class ImageArray {
public:
    // Waits for the decoding to end: each file's picture goes into the
    // element of the same index. A file that did not decode raises
    // RuntimeError.
    explicit ImageArray(Decoding decoding);
    // Decodes each file (a resource path) into the element of the same index.
    explicit ImageArray(const std::vector<QString>& files) : ImageArray(Decoding(files)) {}

    // The picture of element `index`; an index with no element raises
    // RuntimeError.
    Picture element(std::int16_t index) const;
    std::size_t size() const { return pictures_.size(); }

private:
    std::vector<Picture> pictures_;
};

} // namespace platform
