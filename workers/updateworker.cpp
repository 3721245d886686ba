// SPDX-License-Identifier: GPL-3.0-or-later
#include "workers/updateworker.h"

#include "device/protocol/logging.h"

// Only logs its parameter to the firmware category; no state changes.
void UpdateWorker::doWork(QString parameter)
{
    qCDebug(lcFirmware) << "doWork():" << parameter;
}
