// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/simulator/simulatedfirmware.h"

#include "device/protocol/protocol.h"
#include "device/protocol/settingvalues.h"
#include "keys/layouts.h"

#include <QDateTime>
#include <iterator>

namespace {

// Reads two bytes, high byte first: 0x01 0x90 gives 0x0190, or 400. The uchar casts keep a byte of
// 0x80 or more from sign-extending over its neighbour. The offset is not checked here, so handlers
// test the frame's size before they call this.
quint16 be16(const QByteArray &f, int offset)
{
    return quint16((uchar(f[offset]) << 8) | uchar(f[offset + 1]));
}

void putBe16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool layoutHas(const std::vector<layouts::KeyDef> &layout, uchar scanCode)
{
    for (const auto &k : layout)
        if (k.scanCode == scanCode)
            return true;
    return false;
}

// The firmware's command table: one handler per opcode. A handler checks the whole frame before
// it changes anything, and returns false (the exchange fails) for a frame the board refuses.

using simfirmware::kMaxTravel;
using protocol::byte;
using protocol::KeyMode;
using protocol::Op;
using protocol::ProfileCommand;
using Settings = flashstate::Settings;
using State = flashstate::State;

// What a handler works on: the flash contents and the model's key layout.
struct Firmware
{
    // A reference, so what a handler changes lands directly in the state apply() was given;
    // nothing is copied back afterwards.
    State &st;
    const std::vector<layouts::KeyDef> &layout;
    const QString &model;

    int keys() const { return int(layout.size()); }
    bool hasKey(uchar scanCode) const { return layoutHas(layout, scanCode); }
    Settings &cur() { return st.current; }
    // An end time of 0 is how calibrationState() recognises that no calibration is running, so the
    // keys and the time are cleared together.
    void endCalibration()
    {
        st.calibrationKeys.clear();
        st.calibrationEndsAt = 0;
    }
};

// The levels, rates and effects the board takes are those the panels send; it takes any of
// four speeds, where the panel offers three.
template<size_t N>
bool sent(const std::array<settingvalues::Choice, N> &choices, uchar v)
{
    for (const settingvalues::Choice &c : choices)
        if (c.code == v)
            return true;
    return false;
}
bool validAntiShake(uchar v) { return sent(settingvalues::kAntiShake, v); }
bool validReportRate(uchar v) { return sent(settingvalues::kReportRates, v); }
bool validSpeed(uchar v) { return v >= 0x21 && v <= 0x24; }
bool validBrightness(uchar v)
{
    // Both ends are included, so the base code itself is a valid brightness.
    return v >= settingvalues::kBrightnessBase && v <= settingvalues::kBrightnessBase + settingvalues::kMaxBrightness;
}
bool validEffect(uchar v) { return settingvalues::effectByCode(v) != nullptr; }

// Ends a running calibration and nothing else: settings, profiles and the active slot stay as they
// are.
bool reset(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() != 1)
        return false;
    fw.endCalibration();
    return true;
}

bool setKeyModes(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() != fw.keys() + 1)
        return false;
    // A first pass over the whole frame, so that a bad mode for a late key cannot leave the
    // earlier keys already changed. The keep marker is let through here and skipped in the second
    // pass.
    for (int i = 0; i < fw.keys(); ++i) {
        const uchar m = uchar(f[i + 1]);
        if (m != protocol::kKeepMode && (m < byte(KeyMode::Travel) || m > byte(KeyMode::RapidTrigger)))
            return false;
    }
    for (int i = 0; i < fw.keys(); ++i)
        if (uchar(f[i + 1]) != protocol::kKeepMode)
            fw.cur().keyModes[size_t(i)] = uchar(f[i + 1]);
    return true;
}

bool setTravels(Firmware &fw, const QByteArray &f, QByteArray &)
{
    // A travel of 0 keeps the key's travel.
    if (f.size() != 2 * fw.keys() + 1)
        return false;
    // Key i's travel starts at byte 1 + 2 * i, after the opcode: key 3 is in bytes 7 and 8. As
    // above, all keys are checked before one is stored.
    for (int i = 0; i < fw.keys(); ++i)
        if (be16(f, 1 + 2 * i) > kMaxTravel)
            return false;
    for (int i = 0; i < fw.keys(); ++i)
        if (const quint16 t = be16(f, 1 + 2 * i))
            fw.cur().travels[size_t(i)] = t;
    return true;
}

bool setMultiCode(Firmware &fw, const QByteArray &f, QByteArray &)
{
    // Scan code, then code and depth per slot; a slot's depth is its own or 0 (empty).
    if (f.size() != 2 + 3 * protocol::kMultiCodeSlots || !fw.hasKey(uchar(f[1])))
        return false;
    std::array<uchar, protocol::kMultiCodeSlots> codes{};
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k) {
        const uchar code = uchar(f[2 + 3 * k]);
        const quint16 depth = be16(f, 3 + 3 * k);
        // Slots count from 1 in slotDepth() and from 0 here, hence k + 1.
        if (depth != 0 && depth != protocol::slotDepth(k + 1))
            return false;
        // The depth itself is not stored. A slot sent with depth 0 loses its code, since
        // readMultiCode() takes a nonzero code as the sign of a filled slot and works the depth
        // out again from the slot number.
        codes[size_t(k)] = depth ? code : 0;
    }
    fw.cur().multiCodes[uchar(f[1])] = codes;
    return true;
}

// Shared by the opcodes that both set and read one value. The query byte is tested before valid(),
// so it is answered with the stored value and never reaches the check or the store.
bool setOrQuery(const QByteArray &f, QByteArray &reply, uchar &stored, bool (*valid)(uchar))
{
    if (f.size() != 2)
        return false;
    const uchar v = uchar(f[1]);
    if (v == protocol::kQuery) {
        reply.append(char(stored));
        return true;
    }
    if (!valid(v))
        return false;
    // Only the low four bits are kept: a code of 0x23 would be stored, and later answered to a
    // query, as 0x03. Speed and brightness, by contrast, keep the whole byte.
    stored = v & 0x0F;
    return true;
}

bool antiShake(Firmware &fw, const QByteArray &f, QByteArray &reply)
{
    return setOrQuery(f, reply, fw.cur().antiShake, validAntiShake);
}

bool reportRate(Firmware &fw, const QByteArray &f, QByteArray &reply)
{
    return setOrQuery(f, reply, fw.cur().reportRate, validReportRate);
}

bool setSpeedBrightness(Firmware &fw, const QByteArray &f, QByteArray &)
{
    // 0 leaves that setting alone.
    if (f.size() != 3)
        return false;
    const uchar speed = uchar(f[1]), brightness = uchar(f[2]);
    // Both values are judged before either is stored, so a good speed beside a bad brightness
    // changes nothing.
    if ((speed && !validSpeed(speed)) || (brightness && !validBrightness(brightness)))
        return false;
    if (speed)
        fw.cur().speed = speed;
    if (brightness)
        fw.cur().brightness = brightness;
    return true;
}

bool setColourEffect(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() != 5 || !validEffect(uchar(f[4])))
        return false;
    fw.cur().colour = {uchar(f[1]), uchar(f[2]), uchar(f[3])};
    fw.cur().effect = uchar(f[4]);
    return true;
}

// Scan code, then two travels; the checks the 0x63 and 0x70 frames share.
bool perKeyTravels(Firmware &fw, const QByteArray &f, quint16 &a, quint16 &b)
{
    // When this fails, a and b may be unset or out of range; callers use them only after a true
    // result.
    if (f.size() != 6 || !fw.hasKey(uchar(f[1])))
        return false;
    a = be16(f, 2);
    b = be16(f, 4);
    return a <= kMaxTravel && b <= kMaxTravel;
}

bool setRapidTrigger(Firmware &fw, const QByteArray &f, QByteArray &)
{
    quint16 press, release;
    if (!perKeyTravels(fw, f, press, release))
        return false;
    fw.cur().rapidTrigger[uchar(f[1])] = {press, release};
    return true;
}

bool setDeadZone(Firmware &fw, const QByteArray &f, QByteArray &)
{
    // The second travel must be in range for the frame to be accepted, but it is not stored.
    quint16 zone, unused;
    if (!perKeyTravels(fw, f, zone, unused))
        return false;
    fw.cur().deadZones[uchar(f[1])] = zone;
    return true;
}

bool startCalibration(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() < 2)
        return false;
    // Collected apart from the state, so an unknown scan code further on leaves a running
    // calibration untouched. An accepted frame replaces the earlier keys and end time.
    std::vector<uchar> keys;
    for (int i = 1; i < f.size(); ++i) {
        if (!fw.hasKey(uchar(f[i])))
            return false;
        keys.push_back(uchar(f[i]));
    }
    fw.st.calibrationKeys = keys;
    // An absolute time in milliseconds: started at 10000 with calibrationMs 3000, the calibration
    // ends at 13000.
    fw.st.calibrationEndsAt = now() + fw.st.calibrationMs;
    return true;
}

bool profile(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() != 3)
        return false;
    const int slot = uchar(f[1]);
    if (slot < 1 || slot > protocol::kProfileSlots)
        return false;
    // Slots are 1 to kProfileSlots in the frame and start at 0 in the array, so slot 1 is
    // profiles[0].
    Settings &stored = fw.st.profiles[size_t(slot - 1)];
    switch (ProfileCommand(f[2])) {
    case ProfileCommand::Save:
        stored = fw.cur();
        return true;
    case ProfileCommand::Apply:
        // A copy, so later changes to the current settings reach the slot only through Save. Only
        // Apply moves activeProfile; Save leaves it alone.
        fw.cur() = stored;
        fw.st.activeProfile = slot;
        return true;
    case ProfileCommand::Factory:
        // Resets the stored slot only. The current settings stay in force even if they came from
        // this slot, until it is applied again.
        stored = flashstate::fresh(fw.model).current;
        return true;
    }
    // Reached for a command byte that is none of the three, which refuses the frame.
    return false;
}

bool readKeyModes(Firmware &fw, const QByteArray &f, QByteArray &reply)
{
    if (f.size() != 1)
        return false;
    // Modes follow the two status bytes that apply() put in the reply, so key i is at byte 2 + i;
    // in readTravels() it is at 2 + 2 * i.
    for (uchar m : fw.cur().keyModes)
        reply.append(char(m));
    return true;
}

bool readTravels(Firmware &fw, const QByteArray &f, QByteArray &reply)
{
    if (f.size() != 1)
        return false;
    for (quint16 t : fw.cur().travels)
        putBe16(reply, t);
    return true;
}

bool readMultiCode(Firmware &fw, const QByteArray &f, QByteArray &reply)
{
    // The scan code, then code and depth per slot.
    if (f.size() != 2 || !fw.hasKey(uchar(f[1])))
        return false;
    reply.append(f[1]);
    // find() rather than [], so that reading a key without an entry does not create one; such a
    // key answers with code 0 and depth 0 in each slot.
    const auto it = fw.cur().multiCodes.find(uchar(f[1]));
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k) {
        const uchar code = it == fw.cur().multiCodes.end() ? 0 : it->second[size_t(k)];
        reply.append(char(code));
        putBe16(reply, code ? protocol::slotDepth(k + 1) : 0);
    }
    return true;
}

bool calibrationState(Firmware &fw, const QByteArray &f, QByteArray &)
{
    // The exchange itself is the answer: it fails until the calibration has ended.
    if (f.size() != 2 || uchar(f[1]) != protocol::kQuery)
        return false;
    // No timer ends a calibration: the first query at or after the end time clears it here, and
    // later ones succeed without looking at the clock. This makes a query that can change the
    // state.
    if (fw.st.calibrationEndsAt != 0) {
        if (now() < fw.st.calibrationEndsAt)
            return false;
        fw.endCalibration();
    }
    return true;
}

bool factoryRestore(Firmware &fw, const QByteArray &f, QByteArray &)
{
    if (f.size() != 3 || uchar(f[1]) != protocol::kFactoryRestoreCode[0]
        || uchar(f[2]) != protocol::kFactoryRestoreCode[1])
        return false;
    // Copied field by field instead of replacing the whole state, so that the rest, such as
    // calibrationMs, survives a restore.
    const State fresh = flashstate::fresh(fw.model);
    fw.st.current = fresh.current;
    fw.st.profiles = fresh.profiles;
    fw.st.activeProfile = 1;
    fw.endCalibration();
    return true;
}

using Handler = bool (*)(Firmware &, const QByteArray &frame, QByteArray &reply);

struct Command
{
    Op op;
    Handler handle;
};

// The order matters: coversCommandSet() compares entry by entry with protocol::kCommandSet, so a
// new opcode goes at the same position in both.
constexpr Command kCommands[] = {
    {Op::Reset, reset},
    {Op::KeyModes, setKeyModes},
    {Op::Travels, setTravels},
    {Op::MultiCode, setMultiCode},
    {Op::AntiShake, antiShake},
    {Op::ReportRate, reportRate},
    {Op::SpeedBrightness, setSpeedBrightness},
    {Op::ColourEffect, setColourEffect},
    {Op::RapidTrigger, setRapidTrigger},
    {Op::StartCalibration, startCalibration},
    {Op::Profile, profile},
    {Op::ReadKeyModes, readKeyModes},
    {Op::ReadTravels, readTravels},
    {Op::ReadMultiCode, readMultiCode},
    {Op::DeadZone, setDeadZone},
    {Op::CalibrationState, calibrationState},
    {Op::FactoryRestore, factoryRestore},
};

// Evaluated at compile time, so a missing, misplaced or null entry stops the build instead of
// failing an exchange.
constexpr bool coversCommandSet()
{
    if (std::size(kCommands) != protocol::kCommandSet.size())
        return false;
    for (size_t i = 0; i < std::size(kCommands); ++i)
        if (kCommands[i].op != protocol::kCommandSet[i] || !kCommands[i].handle)
            return false;
    return true;
}
static_assert(coversCommandSet(), "the board answers every opcode of the command set, once");

Handler handlerFor(uchar opcode)
{
    for (const Command &c : kCommands)
        if (byte(c.op) == opcode)
            return c.handle;
    return nullptr;
}

} // namespace

namespace simfirmware {

// Runs one frame against st and returns whether the board accepts it. The frame must hold at least
// its opcode, since byte 0 is read unchecked. Handlers append to the reply after the status bytes,
// which are there even when the result is false.
bool apply(flashstate::State &st, const QString &model, const QByteArray &frame, QByteArray &reply)
{
    reply = QByteArray(2, '\0');  // bytes 0 and 1: status, which the host never reads
    const Handler handle = handlerFor(uchar(frame[0]));
    if (!handle)
        return false;
    Firmware board{st, layouts::forModel(model), model};
    return handle(board, frame, reply);
}

} // namespace simfirmware
