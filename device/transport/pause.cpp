// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/pause.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <cerrno>
#include <ctime>
#include <sys/prctl.h>
#elif defined(_WIN32)
#include <windows.h>
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
#endif

namespace device {

namespace {
Sleeper &sleeper()
{
    static Sleeper s;
    return s;
}

#if defined(__linux__)
constexpr long kSlackNs = 1000;
#endif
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
    if (ms <= 0)
        return;
#if defined(__linux__)
    // An absolute deadline: a wake-up interrupted by a signal goes back to sleep for what is
    // left, not for the whole pause again.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += long(ms % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
#else
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
#if defined(_WIN32)
    // Sleep() ends on the system's timer tick (15.6 ms unless a program asked for less); a
    // high-resolution waitable timer ends on time. Before Windows 10 1803 there is none.
    thread_local HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                       TIMER_ALL_ACCESS);
    if (timer) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return;
            LARGE_INTEGER due;
            due.QuadPart = -((left.count() + 99) / 100);  // relative, in 100 ns
            if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)
                || WaitForSingleObject(timer, INFINITE) != WAIT_OBJECT_0)
                break;
        }
    }
#endif
    std::this_thread::sleep_until(deadline);
#endif
}

Sleeper setSleeper(Sleeper s)
{
    Sleeper old = std::move(sleeper());
    sleeper() = std::move(s);
    return old;
}

PreciseTimers::PreciseTimers()
{
#if defined(__linux__)
    const int previous = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (previous > kSlackNs && prctl(PR_SET_TIMERSLACK, kSlackNs, 0, 0, 0) == 0)
        m_previous = previous;
#endif
}

PreciseTimers::~PreciseTimers()
{
#if defined(__linux__)
    if (m_previous > 0)
        prctl(PR_SET_TIMERSLACK, m_previous, 0, 0, 0);
#endif
}

} // namespace device
