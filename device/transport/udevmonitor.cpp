// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/udevmonitor.h"

#include "device/protocol/logging.h"

#include <QSocketNotifier>
#include <libudev.h>

UdevMonitor::UdevMonitor(QObject *parent) : DeviceMonitor(false, parent)
{
    m_udev = udev_new();
    // "udev": events after udev has applied its rules, so an added node already has the
    // permissions the rule gives the user.
    m_monitor = m_udev ? udev_monitor_new_from_netlink(m_udev, "udev") : nullptr;
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qCDebug(lcUsb) << "udev not reached: boards are looked for only when asked";
        return;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevMonitor::readEvents);
}

UdevMonitor::~UdevMonitor()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevMonitor::readEvents()
{
    // The socket is non-blocking: take every event that is there, report once.
    bool concerns = false;
    while (udev_device *device = udev_monitor_receive_device(m_monitor)) {
        udevevent::Event event;
        event.action = udev_device_get_action(device);
        event.subsystem = udev_device_get_subsystem(device);
        if (udev_device *hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr))
            event.hidId = udev_device_get_property_value(hid, "HID_ID");
        if (udevevent::concernsBoard(event)) {
            qCDebug(lcUsb).noquote() << "udev:" << event.action << udev_device_get_devnode(device);
            concerns = true;
        }
        udev_device_unref(device);
    }
    if (concerns)
        emit devicesChanged();
}
