// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the command set that the pages need, for QML: "Protocol" in com.velmora.keyboard,
// registered by setUpInterface(). Every value is taken from device/protocol/protocol.h, so the pages and
// the native core cannot disagree; a page writes Protocol.KeyMode.MultiCode, never 3.

#include "device/protocol/protocol.h"

#include <QObject>

namespace protocolnames {
Q_NAMESPACE

// A key's `keyMode`, as the board reads it back.
enum class KeyMode {
    Travel = protocol::byte(protocol::KeyMode::Travel),
    Shake = protocol::byte(protocol::KeyMode::Shake),
    MultiCode = protocol::byte(protocol::KeyMode::MultiCode),
    RapidTrigger = protocol::byte(protocol::KeyMode::RapidTrigger),
};
Q_ENUM_NS(KeyMode)

// The `cmd` of Keyboard.setFavorite().
enum class ProfileCommand {
    Save = protocol::byte(protocol::ProfileCommand::Save),
    Apply = protocol::byte(protocol::ProfileCommand::Apply),
    Factory = protocol::byte(protocol::ProfileCommand::Factory),
};
Q_ENUM_NS(ProfileCommand)

// A multi-code key's slots: how many, and the depth between two (hundredths of a millimetre).
enum class MultiCodeSlots {
    Count = protocol::kMultiCodeSlots,
    Step = protocol::kSlotStep,
};
Q_ENUM_NS(MultiCodeSlots)

} // namespace protocolnames
