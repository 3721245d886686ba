// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expected frames written as bytes and compared in the trace's hex form, plus a capture of the
// debug lines a command writes.

#include "device/transport/tracingusbaccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <initializer_list>

namespace wire {

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// The frame as the trace writes it: "56 ff 01".
inline QString hex(const QByteArray &frame)
{
    return TracingUsbAccess::hex(reinterpret_cast<const uchar *>(frame.constData()), frame.size());
}

// A whole-board frame: opcode, then count copies of fill.
inline QByteArray filled(int opcode, int count, int fill)
{
    return QByteArray(1, char(opcode)) + QByteArray(count, char(fill));
}

} // namespace wire

// Collects every debug line (or every line of another type) written while it lives.
class DebugLines
{
public:
    explicit DebugLines(QtMsgType type = QtDebugMsg)
        : m_type(type), m_previous(qInstallMessageHandler(&DebugLines::record))
    {
        instance() = this;
    }
    ~DebugLines()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;

    QStringList lines() const { return m_lines; }
    QStringList startingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &l : m_lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

private:
    static DebugLines *&instance()
    {
        static DebugLines *current = nullptr;
        return current;
    }
    static void record(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (instance() && type == instance()->m_type)
            instance()->m_lines << message;
    }

    QtMsgType m_type;
    QtMessageHandler m_previous;
    QStringList m_lines;
};
