// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/simulator/cablemonitor.h"

#include "device/simulator/simulatedboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

CableMonitor::CableMonitor(const QString &flashPath, QObject *parent)
    : DeviceMonitor(false, parent), m_path(QFileInfo(flashPath).absoluteFilePath()), m_plugged(pluggedIn(m_path))
{
    // The folder is where a replaced file shows; it is made here if the board has not yet
    // written one, as the board's first write would.
    const QString folder = QFileInfo(m_path).absolutePath();
    QDir().mkpath(folder);
    m_watcher.addPath(folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CableMonitor::look);
    m_stamp = flashfile::stamp(m_path);
}

bool CableMonitor::pluggedIn(const QString &flashPath)
{
    QFile file(flashPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > SimulatedBoard::kMaxFlashBytes)
        return true;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    return o.value(QStringLiteral("plugged")).toBool(true);
}

void CableMonitor::look()
{
    // Scratch files of every write come and go in the folder too: only a new version of the
    // flash file is read.
    const flashfile::Stamp now = flashfile::stamp(m_path);
    if (now == m_stamp)
        return;
    m_stamp = now;
    const bool plugged = pluggedIn(m_path);
    if (plugged == m_plugged)
        return;
    m_plugged = plugged;
    emit devicesChanged();
}
