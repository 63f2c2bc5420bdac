#include "timer.h"

#include <algorithm>

namespace platform {

TimerControl::TimerControl(std::int32_t interval, QObject* parent) : QObject(parent), interval_(0)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TimerControl::Timer);
    set_interval(interval);
}

void TimerControl::set_interval(std::int32_t milliseconds)
{
    interval_ = milliseconds;
    if (milliseconds < 1) {
        timer_.stop();
        return;
    }
    // Setting the period it already runs at leaves it running: mouse moves
    // set the interval many times a second, and restarting the count each
    // time would hold the ticks back while the mouse moves.
    const int period = std::max(milliseconds, shortest_period);
    if (!timer_.isActive() || timer_.interval() != period)
        timer_.start(period);
}

} // namespace platform
