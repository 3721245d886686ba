// SPDX-License-Identifier: GPL-3.0-or-later
// Keys that send several codes at different depths.
#include "device/keyboard.h"

#include "device/transport/commandcycle.h"
#include "device/protocol/logging.h"
#include "device/transport/pause.h"
#include "keys/keynames.h"
#include "keys/traveltext.h"


bool Keyboard::multiCodeCommand(QVariantMap map)
{
    // Keys already sending several codes keep mode 3; the target joins them.
    const QByteArray modes = keyModeFrame(protocol::byte(protocol::KeyMode::MultiCode), true);
    for (int i = 0; i < m_usKeyList.size(); ++i)
        if (uchar(modes[i + 1]) == protocol::byte(protocol::KeyMode::MultiCode))
            qCDebug(lcUsb) << "key:" << m_usKeyList[i]->legend();
    qCDebug(lcUsb) << "m_pid:" << m_pid;

    CommandCycle cycle(m_pid);
    if (!cycle.exchange(modes))
        return false;
    adoptModes(modes);

    QByteArray binding;
    binding.reserve(2 + 3 * protocol::kMultiCodeSlots);
    binding.append(char(protocol::Op::MultiCode));
    binding.append(char(map.value(QStringLiteral("aimKey")).toInt() & 0xFF));
    for (int k = 1; k <= protocol::kMultiCodeSlots; ++k) {
        // Only "0" empties a slot: a slot missing from the map reads as "", a filled slot with code 0.
        const QString name = map.value(QStringLiteral("key%1").arg(k)).toString();
        const bool empty = name == QLatin1String("0");
        binding.append(char(empty ? 0 : keyNameToCode(name)));
        travel::appendCount(binding, empty ? 0 : protocol::slotDepth(k));
    }

    device::pauseMs(100);
    return cycle.exchange(binding);
}

QVariantList Keyboard::getMultiCodeValue(int index)
{
    QVariantList names;
    if (index < 0 || index >= m_usKeyList.size())
        return names;

    QByteArray query;
    query.append(char(protocol::Op::ReadMultiCode));
    query.append(char(m_usKeyList[index]->scanCode()));
    CommandCycle cycle(m_pid);
    // This query alone goes in with a reply length of 0.
    if (!cycle.exchange(query, 0))
        return names;
    const int length = cycle.replyLength();
    if (length <= 3)
        return names;
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k) {
        const int offset = 3 + 3 * k;
        if (offset >= length)
            break;
        names.append(keyCodeToName(cycle.at(offset)));
    }
    return names;
}
