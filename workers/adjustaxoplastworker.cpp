// SPDX-License-Identifier: GPL-3.0-or-later
#include "workers/adjustaxoplastworker.h"

#include "device/keyboard.h"
#include "device/protocol/logging.h"
#include "device/transport/pause.h"

#include <QThread>

void AdjustAxoplastWorker::doWork(QString)
{
    qCDebug(lcUsb) << "working on thread:" << QThread::currentThread();
    // A Keyboard of this thread's own: the GUI thread's one must not be used from here.
    Keyboard keyboard;
    qCDebug(lcUsb) << "setAdjustAxoplast::true";
    device::pauseMs(20);
    while (!keyboard.getAdjustAxoplastState()) {
        qCDebug(lcUsb) << "while::";
        device::pauseMs(1000);
    }
    emit finished();
}
