// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/protocol/statefolder.h"

#include <QDir>
#include <QStandardPaths>

QString stateFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
#else
    // Not the roaming folder: the state belongs to this computer and its boards.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return base + QStringLiteral("/orvanta");
}
