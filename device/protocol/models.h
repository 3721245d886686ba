#pragma once
// The supported boards. The order is the order discovery hands the product identifiers to
// the query library.

#include <QString>
#include <array>

namespace models {

constexpr quint32 kVendorId = 0x0F39;

// Travels and sensitivities in hundredths of a millimetre, as far as the performance panel's
// sliders go on each model.
struct BoardModel
{
    const char *name;
    quint32 pid;
    int keyCount;
    int maxTravel;
    int minSensitivity;
};

constexpr int kMinTravel = 10;
constexpr int kMaxSensitivity = 100;

inline constexpr std::array<BoardModel, 4> kModels{{
    {"TX11A", 0x0D68, 68, 350, 1},
    {"PL33", 0x2201, 68, 350, 1},
    {"TX11B", 0x0C68, 68, 350, 1},
    {"NR22A", 0x0C08, 104, 380, 10},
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
