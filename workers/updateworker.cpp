#include "workers/updateworker.h"

#include <QDebug>

void UpdateWorker::doWork(QString parameter)
{
    qDebug() << "doWork():" << parameter;
}
