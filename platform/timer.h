#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace platform {

// A timer that raises Timer every `interval` milliseconds from the moment
// it is built. Ticks come no faster than one per 10 ms: a faster rate would
// outrun the screen, which would then show only every so many frames and
// make the animation seem to turn slowly or even backward. An interval
// below 1 stops the ticks until an interval of 1 or more is set.
class TimerControl : public QObject {
    Q_OBJECT
public:
    static constexpr std::int32_t shortest_period = 10;

    TimerControl(std::int32_t interval, QObject* parent);

    void set_interval(std::int32_t milliseconds);
    std::int32_t interval() const { return interval_; }
    // The period at which ticks actually come; 0 while stopped.
    std::int32_t period() const { return timer_.isActive() ? timer_.interval() : 0; }

signals:
    void Timer();

private:
    std::int32_t interval_;
    QTimer timer_;
};

} // namespace platform
