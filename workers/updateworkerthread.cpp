#include "workers/updateworkerthread.h"

#include "workers/updateworker.h"

#include <QDebug>
#include <memory>

void UpdateWorkerThread::run()
{
    auto worker = std::make_unique<UpdateWorker>();
    qDebug() << "run():";
    exec();
}
