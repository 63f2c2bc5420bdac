#include "qt_services.h"

#include "form.h"
#include "image_array.h"
#include "picture_box.h"
#include "timer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace platform {

void QtServices::set_picture(const Picture& picture) { box_.set_picture(picture); }

void QtServices::set_interval(std::int32_t milliseconds) { timer_.set_interval(milliseconds); }

Picture QtServices::element_lookup(std::int16_t index) { return images_.element(index); }

void QtServices::let_pending_events_run() { QCoreApplication::processEvents(); }

void QtServices::before_ending() { form_.hide(); }

void QtServices::end_program()
{
    // At once: whatever handler is still on the stack (the filling of the
    // frame table, say) does not go on.
    std::fflush(nullptr);
    std::exit(0);
}

void QtServices::runtime_error(std::string_view message)
{
    std::fprintf(stderr, "tarnwick_valve: run-time error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::exit(1);
}

} // namespace platform
