// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/devicemonitor.h"

namespace {
// current() hands out this pointer, or one shared silent monitor while it is null, so
// setCurrent(nullptr) restores that fallback.
DeviceMonitor *currentMonitor = nullptr;
} // namespace

DeviceMonitor *DeviceMonitor::current()
{
    if (currentMonitor)
        return currentMonitor;
    static DeviceMonitor silent;
    return &silent;
}

void DeviceMonitor::setCurrent(DeviceMonitor *monitor)
{
    currentMonitor = monitor;
}
