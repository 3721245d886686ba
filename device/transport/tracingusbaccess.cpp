// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/tracingusbaccess.h"

#include "device/protocol/logging.h"

#include <QFile>

// Passes the calls defined here on to the wrapped backend and hands the sink one line of text for
// each, with the backend's results where it has some. toFile supplies a sink that appends to a
// file. The backend is held by plain pointer and not deleted here, so it must outlive the trace.
TracingUsbAccess::TracingUsbAccess(UsbAccess *inner, Sink sink)
    : m_inner(inner), m_sink(std::move(sink))
{
}

std::unique_ptr<TracingUsbAccess> TracingUsbAccess::toFile(UsbAccess *inner, const QString &path)
{
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qCWarning(lcUsb, "cannot open trace file %s: %s", qPrintable(path), qPrintable(file->errorString()));
    // The lambda shares ownership of the file, so the file lives as long as the sink does. If
    // opening failed, lines are dropped while the calls still reach the backend.
    auto trace = std::make_unique<TracingUsbAccess>(inner, [file](const QString &line) {
        if (!file->isOpen())
            return;
        file->write(line.toUtf8());
        file->write("\n");
        file->flush();
    });
    trace->m_file = file;
    return trace;
}

TracingUsbAccess::~TracingUsbAccess() = default;

QString TracingUsbAccess::hex(const uchar *bytes, int length)
{
    QString out;
    out.reserve(length * 3);
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < length; ++i) {
        if (i)
            out += QLatin1Char(' ');
        // High nibble first: 0x3f gives "3f". Two digits and a separator make the three characters
        // reserved per byte.
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return out;
}

void TracingUsbAccess::open(quint32 vendorId, quint32 productId)
{
    // Written before the call, so the line is there even if the backend never returns from its
    // open.
    m_sink(QStringLiteral("open %1 %2")
               .arg(vendorId, 4, 16, QLatin1Char('0'))
               .arg(productId, 4, 16, QLatin1Char('0')));
    m_inner->open(vendorId, productId);
}

bool TracingUsbAccess::exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength)
{
    // Format the frame first: a backend may reuse the buffers.
    const QString sent = hex(frame, static_cast<int>(length));
    const bool ok = m_inner->exchange(frame, length, reply, replyLength);
    // The reply and its length are read only on success; a failed exchange may leave them
    // unwritten.
    if (ok) {
        const QString bytes = hex(reply, *replyLength);
        m_sink(QStringLiteral("xfer %1 -> ok %2%3").arg(sent).arg(*replyLength)
                   .arg(bytes.isEmpty() ? QString() : QLatin1Char(' ') + bytes));
    } else {
        m_sink(QStringLiteral("xfer %1 -> fail").arg(sent));
    }
    return ok;
}

void TracingUsbAccess::close()
{
    m_inner->close();
    m_sink(QStringLiteral("close"));
}

qint32 TracingUsbAccess::findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name)
{
    const qint32 pid = m_inner->findKeyboard(vendorId, productIds, count, name);
    const QString model = pid > 0 ? QString::fromUtf8(name, int(qstrnlen(name, kNameSize))) : QString();
    m_sink(QStringLiteral("find -> %1%2").arg(pid).arg(model.isEmpty() ? QString() : QLatin1Char(' ') + model));
    return pid;
}

void TracingUsbAccess::getFirmwareVersion(char *version)
{
    m_inner->getFirmwareVersion(version);
    // The length is bounded because a version that fills all kVersionSize bytes has no terminator.
    m_sink(QStringLiteral("version -> %1")
               .arg(QString::fromLocal8Bit(version, int(qstrnlen(version, kVersionSize)))));
}
