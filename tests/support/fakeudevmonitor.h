// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// udev as a test drives it: events given by hand go through the same decision as the udev
// monitor's, and those that concern a board are reported to whoever watches the monitor.

#include "device/transport/devicemonitor.h"
#include "device/transport/udevevent.h"

class FakeUdevMonitor final : public DeviceMonitor
{
public:
    using DeviceMonitor::DeviceMonitor;

    // hidId: the hid parent's HID_ID, "0003:00000F39:00000D68"; empty as on removal.
    void send(const QByteArray &action, const QByteArray &subsystem, const QByteArray &hidId = {})
    {
        if (udevevent::concernsBoard({action, subsystem, hidId}))
            emit devicesChanged();
    }
};
