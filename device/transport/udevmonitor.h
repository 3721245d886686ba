// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards coming and going on Linux: udev's hidraw add and remove events, read through a
// QSocketNotifier on the monitor's netlink socket when they arrive (no polling). Which events
// concern a board is decided in udevevent.h, which the tests' fake monitor shares.

#include "device/transport/devicemonitor.h"
#include "device/transport/udevevent.h"

struct udev;
struct udev_monitor;
class QSocketNotifier;


class UdevMonitor final : public DeviceMonitor
{
    Q_OBJECT

public:
    explicit UdevMonitor(QObject *parent = nullptr);
    ~UdevMonitor() override;

    // False when udev could not be reached: nothing is reported, "刷新" still looks.
    bool watching() const { return m_notifier != nullptr; }

private:
    void readEvents();

    struct udev *m_udev = nullptr;
    struct udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
