/*
 * Each wait goes through one replaceable function, falling back to QThread::msleep when none is
 * set; setSleeper returns the previous one for restoring.
 */
#include "device/pause.h"

#include <QThread>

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
        QThread::msleep(static_cast<unsigned long>(ms));
}

Sleeper setSleeper(Sleeper s)
{
    Sleeper old = std::move(sleeper());
    sleeper() = std::move(s);
    return old;
}

} // namespace device
