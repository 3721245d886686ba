// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys/traveltext.h"

namespace travel {

// Both conversions use integers alone, so no floating-point rounding creeps in.
quint16 toCount(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    const ushort count = digits.toUShort(&ok, 10);
    return ok ? count : 0;
}

QString toText(int count)
{
    // Padding keeps the second decimal: 1205 splits into 12 and 5, giving "12.05".
    return QStringLiteral("%1.%2").arg(count / 100).arg(count % 100, 2, 10, QLatin1Char('0'));
}

} // namespace travel
