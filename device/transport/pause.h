#pragma once
// The plain sleeps between frames of a command. Tests replace the sleeper so that they see each
// pause in order with the frames and need not wait for it.

#include <functional>

namespace device {

void pauseMs(int ms);
// What pauseMs does when no sleeper is set: a sleep that ends on its deadline.
void sleepUntilElapsed(int ms);

using Sleeper = std::function<void(int ms)>;
// Returns the previous sleeper; an empty function restores the real sleep.
Sleeper setSleeper(Sleeper sleeper);

} // namespace device
