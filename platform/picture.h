#pragma once

#include <memory>

class QImage;

namespace platform {

// A counted reference to a decoded picture. Copies share the pixels; an
// empty reference stands for no picture at all.
using Picture = std::shared_ptr<const QImage>;

} // namespace platform
