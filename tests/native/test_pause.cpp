// SPDX-License-Identifier: GPL-3.0-or-later
// The real sleep between a command's frames. The board relies on each pause as a minimum: the
// sleep's timer is set early by the lateness learnt from earlier pauses, and a signal may wake it,
// but the pause must still never end before its time.
#include "device/transport/pause.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <csignal>
#include <pthread.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Pauses of 1 to 3 ms in turn, each timed from its call; returns how many ended early.
int earlyPauses(int count)
{
    int early = 0;
    for (int i = 0; i < count; ++i) {
        const int ms = 1 + i % 3;
        const Clock::time_point start = Clock::now();
        device::sleepUntilElapsed(ms);
        if (Clock::now() - start < std::chrono::milliseconds(ms))
            ++early;
    }
    return early;
}

} // namespace

TEST(Pause, NeverEndsEarlyOnceItHasLearntTheWakeUps)
{
    device::PreciseTimers timers;
    EXPECT_EQ(earlyPauses(150), 0);
}

#if defined(__linux__)
extern "C" void ignoreSignal(int) {}

TEST(Pause, NeverEndsEarlyWhenSignalsWakeIt)
{
    struct sigaction action{};
    action.sa_handler = ignoreSignal;  // no SA_RESTART: the sleep returns EINTR
    struct sigaction previous{};
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);

    const pthread_t sleeper = pthread_self();
    std::atomic<bool> done{false};
    int sent = 0;
    std::thread waker([&] {
        while (!done) {
            pthread_kill(sleeper, SIGUSR2);
            ++sent;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    const int early = earlyPauses(60);
    done = true;
    waker.join();
    sigaction(SIGUSR2, &previous, nullptr);

    EXPECT_EQ(early, 0);
    EXPECT_GT(sent, 60) << "the pauses were hardly interrupted";
}
#endif
