// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key-name table ":/ini/KeyName_US.ini": the names under which the multi-code editor and the
// configuration summary show the codes a key sends.

#include <QString>
#include <QtGlobal>

// The code whose name equals name exactly; the lowest code when two share a name
// ("KeyboardPower" gives 0x66), 0 when no entry has it.
uchar keyNameToCode(const QString &name);

// The name of code, or empty text when the table has no entry for it.
QString keyCodeToName(int code);
