// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a simulated board keeps in its flash memory, as a plain value: the firmware changes it
// frame by frame, the board reads and writes it to its file. Neither needs the other's header
// for it.

#include "device/protocol/protocol.h"
#include "device/protocol/settingvalues.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <vector>

namespace flashstate {

inline constexpr int kSlots = protocol::kMultiCodeSlots;
inline constexpr int kProfiles = protocol::kProfileSlots;
inline constexpr int kDefaultCalibrationMs = 3000;

// Everything the board keeps, as stored in its flash file.
struct Settings
{
    std::vector<uchar> keyModes;        // per key in layout order, a protocol::KeyMode
    std::vector<quint16> travels;       // per key, hundredths of a millimetre
    std::map<uchar, std::array<quint16, 2>> rapidTrigger;  // scan code -> press, release sensitivity
    std::map<uchar, quint16> deadZones;                    // scan code -> dead zone
    std::map<uchar, std::array<uchar, kSlots>> multiCodes; // scan code -> code per depth slot
    uchar antiShake = 1;                // level 1 to 3
    uchar reportRate = 1;               // 1, 2, 4 or 8 (kHz)
    uchar effect = settingvalues::kFactoryLighting.effect;  // backlight effect code
    std::array<uchar, 3> colour = settingvalues::kFactoryLighting.colour;
    uchar brightness = settingvalues::kFactoryLighting.brightness;
    uchar speed = settingvalues::kFactoryLighting.speed;

    bool operator==(const Settings &o) const;
};

struct State
{
    QString model;
    quint32 pid = 0;
    bool plugged = true;
    QString version;                    // what the query library reports
    Settings current;
    std::array<Settings, kProfiles> profiles;
    int activeProfile = 1;
    std::vector<uchar> calibrationKeys;
    qint64 calibrationEndsAt = 0;       // ms since the epoch; 0 when not calibrating
    int calibrationMs = kDefaultCalibrationMs;
};

// A board as it leaves the factory: every key fixed at 2.00 mm, the profiles the same.
State fresh(const QString &model);
QString defaultVersion(const QString &model);

} // namespace flashstate
