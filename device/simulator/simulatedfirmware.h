// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated board's firmware: what each command frame does to the flash contents. Every
// opcode has its own handler in the command table of simulatedfirmware.cpp.

#include "device/simulator/flashstate.h"

#include <QByteArray>
#include <QString>

namespace simfirmware {

inline constexpr quint16 kMaxTravel = 400;  // 4.00 mm, the full travel of the switches

// One frame as the firmware handles it. False for a malformed or unknown frame, which the board
// refuses; reply gets the reply bytes, the two status bytes first.
bool apply(flashstate::State &state, const QString &model, const QByteArray &frame, QByteArray &reply);

} // namespace simfirmware
