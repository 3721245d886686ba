// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real boards through hidapi. The frames travel in HID reports as described in the README
// ("Wire mapping"); the layout constants below are that mapping.

#include "device/transport/usbaccess.h"

#include <QByteArray>
#include <QString>

struct hid_device_;

namespace hidwire {

// One exchange: an output report carrying the frame, answered by an input report carrying the
// reply. Both have the same layout and size.
constexpr uchar kExchangeReportId = 0x01;
constexpr int kExchangeReportSize = 259;   // report ID included
constexpr int kSequenceOffset = 1;         // echoed by the answer, so a late answer is not taken for the next
constexpr int kStatusOffset = 2;           // output: 0; input: 0 when the board accepted the frame
constexpr int kLengthOffset = 3;           // frame or reply length, 0 to 255
constexpr int kPayloadOffset = 4;
constexpr int kMaxPayload = kExchangeReportSize - kPayloadOffset;  // 255

// The firmware version: a feature report read with GET_REPORT.
constexpr uchar kVersionReportId = 0x02;
constexpr int kVersionReportSize = 1 + UsbAccess::kVersionSize;

// How long an exchange waits for its answer before it fails.
constexpr int kReplyTimeoutMs = 1000;

// Boards expose their keyboard interfaces beside the configuration interface; the latter has a
// vendor-defined usage page.
constexpr unsigned short kVendorUsagePageMin = 0xFF00;

} // namespace hidwire

class HidapiBoard final : public UsbAccess
{
public:
    HidapiBoard();
    ~HidapiBoard() override;
    HidapiBoard(const HidapiBoard &) = delete;
    HidapiBoard &operator=(const HidapiBoard &) = delete;

    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    bool boardGone() const override { return m_gone; }
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;
    QString location() const override { return QString::fromLocal8Bit(m_path); }
    QString openError() const override { return m_openError; }
    bool findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem) override;

private:
    hid_device_ *m_device = nullptr;
    int m_openDepth = 0;
    uchar m_sequence = 0;
    bool m_gone = false;
    bool m_absent = false;   // the last outermost open found no interface of the product     // the last exchange's write or read found the device removed
    QByteArray m_path;       // the interface last found or opened
    QString m_openError;
};
