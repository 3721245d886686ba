// SPDX-License-Identifier: GPL-3.0-or-later
// Which udev events concern a board: shared by the udev monitor and the tests' fake one.
#include "device/transport/udevevent.h"

#include "device/protocol/models.h"

#include <QList>

namespace udevevent {

bool concernsBoard(const Event &event)
{
    if (event.subsystem != "hidraw")
        return false;
    if (event.action == "remove")
        return true;
    if (event.action != "add")
        return false;
    const QList<QByteArray> parts = event.hidId.split(':');
    bool vendorOk = false, productOk = false;
    const uint vendor = parts.size() == 3 ? parts[1].toUInt(&vendorOk, 16) : 0;
    const uint product = parts.size() == 3 ? parts[2].toUInt(&productOk, 16) : 0;
    if (!vendorOk || !productOk)
        return true;
    return vendor == models::kVendorId && models::byPid(product) != nullptr;
}

} // namespace udevevent
