// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decorates a backend and writes one line per call, for bug reports and for tests:
//   find -> 3432 TX11A | open 0f39 0d68 | xfer 59 00 -> ok 3 00 00 02 | xfer 56 ... -> fail
//   version -> V1.0.3 | close

#include "device/transport/usbaccess.h"

#include <QString>
#include <functional>
#include <memory>

class QFile;

class TracingUsbAccess final : public UsbAccess
{
public:
    using Sink = std::function<void(const QString &line)>;

    TracingUsbAccess(UsbAccess *inner, Sink sink);
    // Appends to the file, flushing each line so a crash keeps what came before it.
    static std::unique_ptr<TracingUsbAccess> toFile(UsbAccess *inner, const QString &path);
    ~TracingUsbAccess() override;

    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    bool boardGone() const override { return m_inner->boardGone(); }
    QString exchangeError() const override { return m_inner->exchangeError(); }
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;
    QString location() const override { return m_inner->location(); }
    QString openError() const override { return m_inner->openError(); }
    bool findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem) override
    {
        return m_inner->findUnopenable(vendorId, productIds, count, problem);
    }

    static QString hex(const uchar *bytes, int length);

private:
    UsbAccess *m_inner;
    Sink m_sink;
    std::shared_ptr<QFile> m_file;
};
