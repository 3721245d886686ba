// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The narrow interface that tells the window a board may have come or gone, so that it looks
// again (as "刷新" does) without being asked: udev's hidraw events on Linux, the simulated
// board's cable in its flash file, a test's own events. Like the USB access layer, one monitor
// is current for the process; the window reaches it as the QML singleton DeviceMonitor.

#include <QObject>

class DeviceMonitor : public QObject
{
    Q_OBJECT
    // True where nothing reports arrivals (real boards on Windows): the boot page then looks
    // for a board itself, once a second.
    Q_PROPERTY(bool pollsOnBootPage READ pollsOnBootPage CONSTANT)

public:
    explicit DeviceMonitor(bool pollsOnBootPage = false, QObject *parent = nullptr)
        : QObject(parent), m_polls(pollsOnBootPage)
    {
    }

    bool pollsOnBootPage() const { return m_polls; }

    // Never null: without one set, a monitor that reports nothing. The caller keeps ownership.
    static DeviceMonitor *current();
    static void setCurrent(DeviceMonitor *monitor);

signals:
    // A supported board may have been attached or removed: look again.
    void devicesChanged();

private:
    bool m_polls;
};
