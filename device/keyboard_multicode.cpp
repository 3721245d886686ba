// Keys that send several codes at different depths.
#include "device/keyboard.h"

#include "device/commandcycle.h"
#include "device/pause.h"
#include "keys/keynames.h"
#include "keys/traveltext.h"

#include <QDebug>

namespace {

constexpr int kSlots = 7;          // codes one key holds, slot k at 50 * k hundredths of a millimetre
constexpr quint16 kSlotStep = 50;

} // namespace

bool Keyboard::multiCodeCommand(QVariantMap map)
{
    // Keys already sending several codes keep mode 3; the target joins them.
    const QByteArray modes = keyModeFrame(3, true);
    for (int i = 0; i < m_usKeyList.size(); ++i)
        if (uchar(modes[i + 1]) == 3)
            qDebug() << "key:" << m_usKeyList[i]->legend();
    qDebug() << "m_pid:" << m_pid;

    CommandCycle cycle(m_pid);
    if (!cycle.exchange(modes))
        return false;

    QByteArray binding;
    binding.reserve(2 + 3 * kSlots);
    binding.append(char(0x58));
    binding.append(char(map.value(QStringLiteral("aimKey")).toInt() & 0xFF));
    for (int k = 1; k <= kSlots; ++k) {
        // Only "0" empties a slot: a slot missing from the map reads as "", a filled slot with code 0.
        const QString name = map.value(QStringLiteral("key%1").arg(k)).toString();
        const bool empty = name == QLatin1String("0");
        binding.append(char(empty ? 0 : keyNameToCode(name)));
        travel::appendCount(binding, empty ? 0 : quint16(kSlotStep * k));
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
    query.append(char(0x68));
    query.append(char(m_usKeyList[index]->scanCode()));
    CommandCycle cycle(m_pid);
    // This query alone goes in with a reply length of 0.
    if (!cycle.exchange(query, 0))
        return names;
    const int length = cycle.replyLength();
    if (length <= 3)
        return names;
    for (int k = 0; k < kSlots; ++k) {
        const int offset = 3 + 3 * k;
        if (offset >= length)
            break;
        names.append(keyCodeToName(cycle.at(offset)));
    }
    return names;
}
