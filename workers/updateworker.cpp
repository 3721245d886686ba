#include "workers/updateworker.h"

#include "device/protocol/logging.h"

void UpdateWorker::doWork(QString parameter)
{
    qCDebug(lcFirmware) << "doWork():" << parameter;
}
