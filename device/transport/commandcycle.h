// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One command's bracket around the board: open on construction, close on destruction, and
// exchanges in between against a zero-filled 255-byte reply buffer. Its pauses end on time
// while it lasts (device::PreciseTimers).

#include "device/protocol/models.h"
#include "device/transport/pause.h"
#include "device/transport/usbaccess.h"

#include <QByteArray>
#include <array>

class CommandCycle
{
public:
    explicit CommandCycle(int pid) : m_access(UsbAccess::current())
    {
        m_access->open(models::kVendorId, static_cast<quint32>(pid));
    }
    ~CommandCycle() { m_access->close(); }
    CommandCycle(const CommandCycle &) = delete;
    CommandCycle &operator=(const CommandCycle &) = delete;

    // presetLength is what the reply-length byte holds going in; callers use 255, one query 0.
    bool exchange(const QByteArray &frame, uchar presetLength = 255)
    {
        m_reply.fill(0);
        m_replyLength = presetLength;
        return m_access->exchange(reinterpret_cast<const uchar *>(frame.constData()),
                                  static_cast<quint32>(frame.size()), m_reply.data(), &m_replyLength);
    }

    // The reply of the last exchange. Bytes past the reply length read as 0, as from the
    // zero-filled buffer.
    int replyLength() const { return m_replyLength; }
    uchar at(int offset) const
    {
        return offset >= 0 && offset < UsbAccess::kReplySize ? m_reply[size_t(offset)] : 0;
    }
    QByteArray reply() const { return QByteArray(reinterpret_cast<const char *>(m_reply.data()), m_replyLength); }

    UsbAccess *access() const { return m_access; }

private:
    device::PreciseTimers m_timers;  // first made, last gone: around the open and the close
    UsbAccess *m_access;
    std::array<uchar, UsbAccess::kReplySize> m_reply{};
    uchar m_replyLength = 0;
};

// Keeps the board open across several commands, whose own opens and closes nest inside it:
// no other program's command comes between them, so a read-back sees what was just written
// rather than a change another program made since. Not around the flasher, which needs the
// board to itself.
class BoardHold
{
public:
    explicit BoardHold(int pid) : m_access(UsbAccess::current())
    {
        m_access->open(models::kVendorId, static_cast<quint32>(pid));
    }
    ~BoardHold() { m_access->close(); }
    BoardHold(const BoardHold &) = delete;
    BoardHold &operator=(const BoardHold &) = delete;

private:
    UsbAccess *m_access;
};
