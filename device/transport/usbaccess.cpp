// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/usbaccess.h"

namespace {

// Supplies the board access that is in force until a backend is set: one shared object that finds
// nothing, fails every exchange and leaves the caller's buffers as they were.
class NoBoard final : public UsbAccess
{
public:
    void open(quint32, quint32) override {}
    bool exchange(const uchar *, quint32, uchar *, uchar *) override { return false; }
    void close() override {}
    qint32 findKeyboard(quint32, const quint32 *, quint32, char *) override { return 0; }
    void getFirmwareVersion(char *) override {}
};

NoBoard noBoard;
UsbAccess *currentAccess = &noBoard;

} // namespace

UsbAccess *UsbAccess::current()
{
    return currentAccess;
}

void UsbAccess::setCurrent(UsbAccess *access)
{
    // Null brings noBoard back, so current() always has an object to return.
    currentAccess = access ? access : &noBoard;
}

UsbAccess *UsbAccess::none()
{
    return &noBoard;
}
