// SPDX-License-Identifier: GPL-3.0-or-later
// Per-key travel, rapid trigger and key modes.
#include "device/keyboard.h"

#include "device/transport/commandcycle.h"
#include "device/hostrecord.h"
#include "device/protocol/logging.h"
#include "device/transport/pause.h"
#include "keys/traveltext.h"


namespace {

QByteArray perKeyFrame(protocol::Op opcode, uchar scanCode, quint16 first, quint16 second)
{
    QByteArray frame;
    frame.reserve(6);
    frame.append(char(opcode));
    frame.append(char(scanCode));
    travel::appendCount(frame, first);
    travel::appendCount(frame, second);
    return frame;
}

} // namespace

bool Keyboard::triggleDepthCommand()
{
    const QByteArray modes = keyModeFrame(protocol::byte(protocol::KeyMode::Travel), false);
    for (const SingleKey *key : qAsConst(m_usKeyList))
        if (key->allowTouchConfig())
            qCDebug(lcUsb) << "key:" << key->legend();
    qCDebug(lcUsb) << "m_pid:" << m_pid;

    beginProgress(2);
    CommandCycle cycle(m_pid);
    if (!cycle.exchange(modes)) {
        m_progress.boardGone = cycle.access()->boardGone();
        return false;
    }
    adoptModes(modes);
    step(1);
    // The board needs the new modes in place before it takes the travels.
    device::pauseMs(100);

    QByteArray travels;
    travels.reserve(2 * m_usKeyList.size() + 1);
    travels.append(char(protocol::Op::Travels));
    for (const SingleKey *key : qAsConst(m_usKeyList))
        travel::appendCount(travels, key->allowTouchConfig() ? travel::toCount(key->deep()) : 0);
    const bool ok = cycle.exchange(travels);
    if (ok)
        step(2);
    else
        m_progress.boardGone = cycle.access()->boardGone();
    return ok;
}

bool Keyboard::setRtModeCommand(QString downDeep, QString upDeep, QString deadZone)
{
    const QByteArray modes = keyModeFrame(protocol::byte(protocol::KeyMode::RapidTrigger), false);
    qCDebug(lcUsb) << "m_pid:" << m_pid;

    const quint16 down = travel::toCount(downDeep);
    const quint16 up = travel::toCount(upDeep);
    const quint16 zone = travel::toCount(deadZone);
    int addressed = 0;
    for (const SingleKey *key : qAsConst(m_usKeyList))
        addressed += key->allowTouchConfig() ? 1 : 0;
    beginProgress(addressed);
    bool result = true;
    {
        CommandCycle cycle(m_pid);
        if (!cycle.exchange(modes)) {
            m_progress.boardGone = cycle.access()->boardGone();
            return false;
        }
        adoptModes(modes);
        device::pauseMs(100);
        // Every frame counts, but a refused one does not stop the rest: the other keys still get
        // their values, so the wire is the same whatever the board answers. A board that has
        // gone away stops it: every further frame would fail too.
        int done = 0;
        const auto send = [&](const QByteArray &frame) {
            if (cycle.exchange(frame))
                return true;
            result = false;
            m_progress.boardGone = cycle.access()->boardGone();
            return false;
        };
        for (const SingleKey *key : qAsConst(m_usKeyList)) {
            if (!key->allowTouchConfig())
                continue;
            const bool rapid = send(perKeyFrame(protocol::Op::RapidTrigger, key->scanCode(), down, up));
            if (m_progress.boardGone)
                return false;
            device::pauseMs(10);
            const bool zoneSet = send(perKeyFrame(protocol::Op::DeadZone, key->scanCode(), zone, 0));
            if (m_progress.boardGone)
                return false;
            device::pauseMs(10);
            done += rapid && zoneSet ? 1 : 0;
            step(done);
        }
    }
    // Once the board is closed: nothing that can wait runs between its frames.
    if (result && m_record)
        noteRapidTrigger(down, up, zone);
    return result;
}

// The board cannot report sensitivities or dead zones; a backup takes them from this note.
void Keyboard::noteRapidTrigger(quint16 down, quint16 up, quint16 zone) const
{
    std::vector<uchar> codes;
    for (const SingleKey *key : qAsConst(m_usKeyList))
        if (key->allowTouchConfig())
            codes.push_back(key->scanCode());
    m_record->noteRapidTrigger(m_mode, codes, {down, up, zone});
}

bool Keyboard::shakeCommand()
{
    const QByteArray modes = keyModeFrame(protocol::byte(protocol::KeyMode::Shake), false);
    const bool ok = sendOne(modes);
    if (ok)
        adoptModes(modes);
    return ok;
}

void Keyboard::getKeyDepthValue()
{
    CommandCycle cycle(m_pid);
    const bool ok = cycle.exchange(QByteArray(1, char(protocol::Op::ReadTravels)));
    setLastReadOk(ok);
    if (!ok)
        return;
    const int length = cycle.replyLength();
    qCDebug(lcUsb) << "len:" << length;
    // A count whose low byte lies at the reply length reads that byte as 0 from the buffer.
    for (int offset = 2, i = 0; offset < length && i < m_usKeyList.size(); offset += 2, ++i) {
        const int count = (cycle.at(offset) << 8) | cycle.at(offset + 1);
        m_usKeyList[i]->setDeep(travel::toText(count));
    }
}

void Keyboard::getPressKeyModel()
{
    QByteArray reply;
    const bool ok = sendOne(QByteArray(1, char(protocol::Op::ReadKeyModes)), &reply);
    setLastReadOk(ok);
    if (!ok)
        return;
    for (int i = 0; i < m_usKeyList.size() && 2 + i < reply.size(); ++i)
        m_usKeyList[i]->setKeyMode(uchar(reply[2 + i]));
}
