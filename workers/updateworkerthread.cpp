// SPDX-License-Identifier: GPL-3.0-or-later
#include "workers/updateworkerthread.h"

#include "device/protocol/logging.h"
#include "workers/updateworker.h"

#include <memory>

// Creates the worker on the new thread, giving it that thread's affinity.
void UpdateWorkerThread::run()
{
    auto worker = std::make_unique<UpdateWorker>();
    qCDebug(lcFirmware) << "run():";
    // Blocks until quit() or exit(); the worker is destroyed after that, still on this thread.
    exec();
}
