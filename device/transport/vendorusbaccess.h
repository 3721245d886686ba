// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boards through the maker's own Windows libraries (see vendor::Libraries).

#include "device/transport/usbaccess.h"
#include "device/transport/vendorlibraries.h"

#include <QString>

class VendorUsbAccess final : public UsbAccess
{
public:
    // Loads the libraries from the program's folder, then the system folder; loaded() tells
    // whether they answer and error() why not.
    VendorUsbAccess();
    // Calls the given functions instead (tests).
    explicit VendorUsbAccess(const vendor::Functions &functions);

    bool loaded() const { return m_libraries.loaded(); }
    QString error() const { return QString::fromStdString(m_libraries.error()); }
    // The two files loaded, for the debug output.
    QString description() const;

    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;
    // As the start-up line names the backend: "vendor libraries" and the two files.
    QString location() const override { return QStringLiteral("vendor libraries ") + description(); }

private:
    vendor::Libraries m_libraries;
};
