// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/vendorusbaccess.h"

#include <QDir>

// Puts the vendor libraries behind the UsbAccess interface by handing each call on with its
// buffers unchanged, so the buffer sizes and zeroing that UsbAccess asks for are still the
// caller's duty. A failed load is not reported here: loaded() turns false and the calls answer as
// with no board.
VendorUsbAccess::VendorUsbAccess()
{
    m_libraries.load();
}

VendorUsbAccess::VendorUsbAccess(const vendor::Functions &functions) : m_libraries(functions)
{
}

QString VendorUsbAccess::description() const
{
    // The path is empty when nothing was loaded or the functions were given directly; the plain
    // library name is shown then.
    auto file = [](const std::string &path, const char *name) {
        return path.empty() ? QString::fromLatin1(name)
                            : QDir::toNativeSeparators(QString::fromStdString(path));
    };
    return file(m_libraries.productionPath(), vendor::kProductionLibrary) + QLatin1String(", ")
           + file(m_libraries.queryPath(), vendor::kQueryLibrary);
}

void VendorUsbAccess::open(quint32 vendorId, quint32 productId)
{
    m_libraries.open(vendorId, productId);
}

bool VendorUsbAccess::exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength)
{
    return m_libraries.exchange(frame, length, reply, replyLength);
}

void VendorUsbAccess::close()
{
    m_libraries.close();
}

qint32 VendorUsbAccess::findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name)
{
    return m_libraries.findKeyboard(vendorId, productIds, count, name);
}

void VendorUsbAccess::getFirmwareVersion(char *version)
{
    m_libraries.getFirmwareVersion(version);
}
