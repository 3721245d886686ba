#include "workers/updateworker.h"

#include "device/logging.h"

void UpdateWorker::doWork(QString parameter)
{
    qCDebug(lcFirmware) << "doWork():" << parameter;
}
