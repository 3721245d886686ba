#pragma once
// Real boards through hidapi. The frames travel in HID reports as described in the README
// ("Wire mapping").

#include "device/usbaccess.h"

struct hid_device_;

class HidapiBoard final : public UsbAccess
{
public:
    HidapiBoard();
    ~HidapiBoard() override;

    void open(quint32 vendorId, quint32 productId) override;
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override;
    void close() override;
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override;
    void getFirmwareVersion(char *version) override;

private:
    hid_device_ *m_device = nullptr;
    int m_openDepth = 0;
};
