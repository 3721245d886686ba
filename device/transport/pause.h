// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The plain sleeps between frames of a command. Tests replace the sleeper so that they see each
// pause in order with the frames and need not wait for it.

#include <functional>

namespace device {

void pauseMs(int ms);
// What pauseMs does when no sleeper is set: a sleep to a deadline ms from now on the monotonic
// clock, never shorter, woken by the system's timer rather than by polling. On Linux the timer
// is set early by as much as the thread's wake-ups have been late, and the pause spends only
// what is left of it awake (about 10 us a pause where measured, never over 0.2 ms).
void sleepUntilElapsed(int ms);

using Sleeper = std::function<void(int ms)>;
// Returns the previous sleeper; an empty function restores the real sleep.
Sleeper setSleeper(Sleeper sleeper);

// For its lifetime the thread's timers fire as close to their deadline as the system allows
// (Linux: the timer slack, 50 us by default, goes down to 1 us), so the pauses of a command
// end on time. Restores what was there before; nests.
class PreciseTimers
{
public:
    PreciseTimers();
    ~PreciseTimers();
    PreciseTimers(const PreciseTimers &) = delete;
    PreciseTimers &operator=(const PreciseTimers &) = delete;

private:
    long m_previous = -1;
};

} // namespace device
