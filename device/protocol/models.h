// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The supported boards. The order is the order discovery hands the product identifiers to
// the query library.

#include <QString>
#include <array>

namespace models {

constexpr quint32 kVendorId = 0x0F39;

// A closed range of hundredths of a millimetre.
struct Range
{
    int min;
    int max;
    constexpr bool contains(int v) const { return v >= min && v <= max; }
};

// What a model takes, one row a model: the performance panel's sliders, set, restore, the host
// record and the backup all check against it. Profile slots, multi-code depths, effects,
// colours, anti-shake levels, brightness, speed and report rates are the same on every model
// and listed once in protocol.h and settingvalues.h; effects only where there is lighting.
struct BoardModel
{
    const char *name;
    quint32 pid;
    int keyCount;
    Range travel;
    Range sensitivity;   // press and release
    Range deadZone;      // the panel always sends 1.00
    bool lighting;       // the NR22A has no backlight
};

inline constexpr std::array<BoardModel, 4> kModels{{
    {"TX11A", 0x0D68, 68, {10, 350}, {1, 100}, {1, 350}, true},
    {"PL33", 0x2201, 68, {10, 350}, {1, 100}, {1, 350}, true},
    {"TX11B", 0x0C68, 68, {10, 350}, {1, 100}, {1, 350}, true},
    {"NR22A", 0x0C08, 104, {10, 380}, {10, 100}, {10, 380}, false},
}};

inline const BoardModel *byName(const QString &name)
{
    for (const BoardModel &m : kModels)
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

inline const BoardModel *byPid(quint32 pid)
{
    for (const BoardModel &m : kModels)
        if (m.pid == pid)
            return &m;
    return nullptr;
}

} // namespace models
