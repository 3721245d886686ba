// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/boardaccess.h"

#include "device/protocol/models.h"
#include "device/transport/usbaccess.h"

#include <cerrno>

// Asks the current USB backend for a board of a known model that is present but cannot be opened,
// and turns the error number it reports into one translated sentence. An empty string means the
// backend found no such board.
QString BoardAccess::openProblem() const
{
    quint32 pids[models::kModels.size()];
    for (size_t i = 0; i < models::kModels.size(); ++i)
        pids[i] = models::kModels[i].pid;
    UsbAccess::OpenProblem problem;
    if (!UsbAccess::current()->findUnopenable(models::kVendorId, pids, quint32(models::kModels.size()), &problem))
        return {};
    const models::BoardModel *model = models::byPid(problem.productId);
    QString cause;
    switch (problem.error) {
    case EACCES:
    case EPERM:
        cause = tr("没有打开 %1 的权限").arg(problem.path);
        break;
    case EBUSY:
        cause = tr("%1 被其他程序占用").arg(problem.path);
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        cause = tr("%1 已断开").arg(problem.path);
        break;
    default:
        // Other codes, 0 included, fall back to the path, followed by the backend's own text when
        // it gave one.
        cause = problem.text.isEmpty() ? problem.path : problem.path + QStringLiteral(": ") + problem.text;
        break;
    }
    return tr("已连接 %1，但无法打开：%2。请参阅 README 的“Real boards on Linux”一节，或运行 orvanta-ctl doctor。")
        .arg(model ? QString::fromLatin1(model->name) : QString(), cause);
}
