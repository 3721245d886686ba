#include "device/transport/pause.h"

#include <chrono>
#include <thread>

namespace device {

namespace {
Sleeper &sleeper()
{
    static Sleeper s;
    return s;
}
} // namespace

void pauseMs(int ms)
{
    if (sleeper())
        sleeper()(ms);
    else
        sleepUntilElapsed(ms);
}

void sleepUntilElapsed(int ms)
{
    // The system's sleep overshoots by a few hundred microseconds, which over the 200 pauses of
    // a rapid-trigger command adds seconds' hundredths the board does not need. Sleep short of
    // the deadline, then wait out the rest.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    if (ms > 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms - 1));
    while (Clock::now() < deadline)
        std::this_thread::yield();
}

Sleeper setSleeper(Sleeper s)
{
    Sleeper old = std::move(sleeper());
    sleeper() = std::move(s);
    return old;
}

} // namespace device
