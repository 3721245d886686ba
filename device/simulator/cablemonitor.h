// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated board's cable for the window: its plugged flag in the flash file, which
// orvanta-board plug|unplug (or a test) flips from outside. Every writer replaces the file in
// one step, so the folder's change notifications (inotify, ReadDirectoryChangesW) tell of each
// new version without polling; the flag is read again only when the file is a new one, and a
// change of the flag is reported.

#include "device/simulator/flashfile.h"
#include "device/transport/devicemonitor.h"

#include <QFileSystemWatcher>
#include <QString>

class CableMonitor final : public DeviceMonitor
{
    Q_OBJECT

public:
    explicit CableMonitor(const QString &flashPath, QObject *parent = nullptr);

    // The flag as the file holds it now: a missing or unreadable file is a fresh board, which
    // is plugged in.
    static bool pluggedIn(const QString &flashPath);

private:
    void look();

    QString m_path;
    QFileSystemWatcher m_watcher;
    flashfile::Stamp m_stamp;  // the version of the file last read
    bool m_plugged;
};
