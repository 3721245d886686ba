#include "workers/adjustaxoplastworker.h"

#include "device/keyboard.h"
#include "device/pause.h"

#include <QDebug>
#include <QThread>

void AdjustAxoplastWorker::doWork(QString)
{
    qDebug() << "working on thread:" << QThread::currentThread();
    // A Keyboard of this thread's own: the GUI thread's one must not be used from here.
    Keyboard keyboard;
    qDebug() << "setAdjustAxoplast::true";
    device::pauseMs(20);
    while (!keyboard.getAdjustAxoplastState()) {
        qDebug() << "while::";
        device::pauseMs(1000);
    }
    emit finished();
}
