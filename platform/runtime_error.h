#pragma once

#include <stdexcept>

namespace platform {

// A run-time error raised inside a handler: a remainder by zero, an
// overflow, a table index out of range. The code that calls a handler
// catches it and hands it to Services::runtime_error, which reports it and
// ends the program; it never travels past a handler.
class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
