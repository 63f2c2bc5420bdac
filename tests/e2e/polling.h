#pragma once

#include <QElapsedTimer>
#include <QThread>

namespace e2e {

// Calls `done` until it returns true or `timeout_ms` have passed, pausing
// `pause_ms` between calls; returns whether it came true. Tests wait with
// this, never with a fixed sleep, so a slow machine only makes them slower.
template <typename Done>
bool poll_until(Done done, int timeout_ms, int pause_ms = 20)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return true;
        if (clock.elapsed() >= timeout_ms)
            return false;
        QThread::msleep(pause_ms);
    }
}

} // namespace e2e
