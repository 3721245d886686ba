// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/pause.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// How late this thread's sleeps have been returning: the system's wake-up latency, even with
// the slack lowered (tens of microseconds on an idle desktop, over 0.1 ms on some virtual
// machines, which over the 10 ms pauses of a command of every key adds more than 1 %). Each
// pause asks to be woken that much before its deadline and spends what is left awake, so it
// ends on time; it never spends more than kMaxLeadNs awake, however late the wake-ups become.
thread_local std::int64_t t_leadNs = 0;
constexpr std::int64_t kMaxLeadNs = 200'000;

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

timespec toTimespec(std::int64_t ns)
{
    return {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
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
    const std::int64_t deadline = monotonicNs() + std::int64_t(ms) * 1'000'000;
    const std::int64_t aim = deadline - t_leadNs;
    const timespec wake = toTimespec(aim);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
    std::int64_t now = monotonicNs();
    // A running mean of the lateness, an eighth at a time: one wake-up delayed by a busy moment
    // moves it little.
    t_leadNs += (std::clamp<std::int64_t>(now - aim, 0, kMaxLeadNs) - t_leadNs) / 8;
    // The rest of the pause, awake; the board must never see the next frame early.
    while (now < deadline) {
        relax();
        now = monotonicNs();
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
