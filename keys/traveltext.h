// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Travels are text in the key objects and in every argument (millimetres with two decimals,
// "1.50") and an unsigned 16-bit count of hundredths of a millimetre on the wire, high byte first.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace travel {

// Drops every "." and reads the rest as a decimal count, so it relies on the two decimals:
// "1.50" gives 150, "1.5" gives 15. Text that is no count of 0 to 65535 gives 0, so a
// nonsensical travel never reaches the board as a wrapped-around value.
quint16 toCount(const QString &text);

// 150 gives "1.50", 5 gives "0.05".
QString toText(int count);

// The two wire bytes of a count, high byte first.
inline void appendCount(QByteArray &frame, quint16 count)
{
    frame.append(char(count >> 8));
    frame.append(char(count & 0xFF));
}

} // namespace travel
