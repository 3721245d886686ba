// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys/keynames.h"

#include <QHash>
#include <QSettings>
#include <QStringList>
#include <array>

// The table lives in the core's resources, which a static link would otherwise drop.
static void registerKeyNameResource()
{
    Q_INIT_RESOURCE(data);
}

namespace {

struct KeyNameTable
{
    std::array<QString, 256> names;      // by code; empty where the table has no entry
    QHash<QString, uchar> codes;         // by name; the first entry in key order wins
};

// The table is part of the program and never changes, so it is read once, on first use (the
// function-local static makes that safe from any thread), and every lookup answers from memory.
const KeyNameTable &table()
{
    static const KeyNameTable t = [] {
        registerKeyNameResource();
        KeyNameTable out;
        QSettings ini(QStringLiteral(":/ini/KeyName_US.ini"), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.beginGroup(QStringLiteral("KeyNameUs"));
        QStringList keys = ini.childKeys();
        // "H" and two upper-case hex digits: text order is code order.
        keys.sort();
        for (const QString &key : keys) {
            bool ok = false;
            const int code = key.right(2).toInt(&ok, 16);
            if (!ok || key != QStringLiteral("H%1").arg(code, 2, 16, QLatin1Char('0')).toUpper())
                continue;
            const QString name = ini.value(key).toString();
            out.names[size_t(code)] = name;
            if (!out.codes.contains(name))
                out.codes.insert(name, uchar(code));
        }
        return out;
    }();
    return t;
}

} // namespace

uchar keyNameToCode(const QString &name)
{
    return table().codes.value(name, 0);
}

QString keyCodeToName(int code)
{
    if (code < 0 || code > 255)
        return {};
    return table().names[size_t(code)];
}
