// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board's command set: every opcode, key mode and fixed value that crosses the wire, named
// once. The host commands (Keyboard) and the simulated firmware both build on these names; the
// tests keep writing frames as literal bytes, so a wrong number here shows up there.

#include <QtGlobal>
#include <array>
#include <cstddef>

namespace protocol {

// The first byte of every command frame.
enum class Op : uchar {
    Reset = 0x55,            // back to normal mode; ends a calibration
    KeyModes = 0x56,         // one mode byte per key
    Travels = 0x57,          // one actuation travel per key
    MultiCode = 0x58,        // the codes of one multi-code key
    AntiShake = 0x59,        // anti-shake level; kQuery reads it
    ReportRate = 0x60,       // report rate; kQuery reads it
    SpeedBrightness = 0x61,  // backlight speed, then brightness
    ColourEffect = 0x62,     // backlight colour, then effect
    RapidTrigger = 0x63,     // press and release sensitivity of one key
    StartCalibration = 0x64, // calibrate the keys named
    Profile = 0x65,          // a profile slot command (ProfileCommand)
    ReadKeyModes = 0x66,
    ReadTravels = 0x67,
    ReadMultiCode = 0x68,
    DeadZone = 0x70,         // rapid-trigger dead zone of one key
    CalibrationState = 0x71, // fails while the board calibrates
    FactoryRestore = 0x80,   // followed by kFactoryRestoreCode
};

// The whole command set, in the order of the board's opcode index.
inline constexpr std::array<Op, 17> kCommandSet = {
    Op::Reset, Op::KeyModes, Op::Travels, Op::MultiCode, Op::AntiShake, Op::ReportRate,
    Op::SpeedBrightness, Op::ColourEffect, Op::RapidTrigger, Op::StartCalibration, Op::Profile,
    Op::ReadKeyModes, Op::ReadTravels, Op::ReadMultiCode, Op::DeadZone, Op::CalibrationState,
    Op::FactoryRestore,
};

constexpr uchar byte(Op op) { return uchar(op); }

// Per-key mode, as the 0x56 frame sets it and 0x66 reads it.
enum class KeyMode : uchar {
    Travel = 1,        // fixed actuation travel
    Shake = 2,         // anti-shake
    MultiCode = 3,     // several codes at different depths
    RapidTrigger = 4,
};
inline constexpr uchar kKeepMode = 0xFF;  // in a 0x56 frame: leave this key's mode alone

constexpr uchar byte(KeyMode mode) { return uchar(mode); }

// Second byte of the 0x59 and 0x60 frames that reads the value instead of setting it.
inline constexpr uchar kQuery = 0x00;

// Third byte of a 0x65 frame, after the slot number.
enum class ProfileCommand : uchar {
    Save = 0x11,      // store the current settings in the slot
    Apply = 0x12,     // make the slot's settings current
    Factory = 0x13,   // put the factory contents back into the slot
};
inline constexpr int kProfileSlots = 4;   // numbered 1 to 4

constexpr uchar byte(ProfileCommand cmd) { return uchar(cmd); }

// A multi-code key holds one code per slot; slot k (1-based) fires at k * kSlotStep.
inline constexpr int kMultiCodeSlots = 7;
inline constexpr quint16 kSlotStep = 50;  // hundredths of a millimetre

constexpr quint16 slotDepth(int slot) { return quint16(kSlotStep * slot); }

// The two bytes the firmware requires after 0x80 before it restores its factory settings.
inline constexpr uchar kFactoryRestoreCode[2] = {0x5A, 0xA5};

namespace check {
// The opcode index as the board's documentation lists it, kept apart from the enumeration so
// that an edit to one without the other fails to build.
inline constexpr std::array<uchar, 17> kIndex = {
    0x55, 0x56, 0x57, 0x58, 0x59, 0x60, 0x61, 0x62, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x70, 0x71, 0x80,
};

constexpr bool matchesIndex()
{
    for (std::size_t i = 0; i < kCommandSet.size(); ++i)
        if (byte(kCommandSet[i]) != kIndex[i])
            return false;
    return true;
}

constexpr bool ascending()
{
    for (std::size_t i = 1; i < kCommandSet.size(); ++i)
        if (byte(kCommandSet[i - 1]) >= byte(kCommandSet[i]))
            return false;
    return true;
}
} // namespace check

static_assert(kCommandSet.size() == check::kIndex.size(), "the command set is the opcode index");
static_assert(check::matchesIndex(), "every opcode has the value the index gives it");
static_assert(check::ascending(), "no opcode is listed twice");
static_assert(byte(KeyMode::Travel) == 1 && byte(KeyMode::Shake) == 2 && byte(KeyMode::MultiCode) == 3
                  && byte(KeyMode::RapidTrigger) == 4,
              "the four key modes");
static_assert(byte(ProfileCommand::Save) == 0x11 && byte(ProfileCommand::Apply) == 0x12
                  && byte(ProfileCommand::Factory) == 0x13,
              "the profile slot commands");
static_assert(slotDepth(kMultiCodeSlots) == 350, "the last slot fires at 3.50 mm");

} // namespace protocol
