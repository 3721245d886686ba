#include "workers/adjustaxoplastworker.h"

void AdjustAxoplastWorker::doWork(QString)
{
    emit finished();
}
