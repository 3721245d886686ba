// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fake HID bus behind the hidapi C functions. Test programs link it in place of the system's
// hidapi: the reports HidapiBoard writes are decoded and handed to the board beneath (normally
// a SimulatedBoard, through its UsbAccess calls), and its answers come back as input reports.
//
// Each attached board shows up as the HID interfaces a real one lists: by default its keyboard
// interface first, then the vendor-defined configuration interface. Only the latter speaks the
// exchange and version reports.

#include "device/transport/usbaccess.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace fakehid {

struct Interface
{
    unsigned short usagePage;
    unsigned short usage;
    bool configuration;   // answers exchange and version reports
    int openErrno = 0;    // hid_open_path fails with this errno (EACCES, EBUSY, ENOENT), 0: opens
    QByteArray path = {}; // the path enumerated; empty: one of the bus's own
};

// What a board of the family lists.
std::vector<Interface> boardInterfaces();

enum class Fault {
    None,
    Silent,          // takes the frame, never answers: every read times out
    ShortReport,     // the answer is cut to its first three bytes
    LengthOverrun,   // the answer's length byte promises more bytes than the report holds
    Refused,         // the answer's status byte is set
    LateAnswerFirst, // an answer to an earlier frame, with other bytes, arrives before the right one
    OtherReportFirst,// an input report with another ID arrives before the answer
    WriteError,      // hid_write fails
    ReadError,       // hid_read_timeout fails
};

class Bus
{
public:
    struct Device
    {
        UsbAccess *board;
        unsigned short productId;
        QString product;
        std::vector<Interface> interfaces;
    };

    Bus();
    ~Bus();
    Bus(const Bus &) = delete;
    Bus &operator=(const Bus &) = delete;

    // The board is present while its findKeyboard reports productId.
    void attach(UsbAccess *board, unsigned short productId, const QString &product = QStringLiteral("Orvanta Keyboard"),
                std::vector<Interface> interfaces = boardInterfaces());
    // Makes this the bus the hidapi functions see (the last one made is active at first).
    void activate();

    void setFault(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }
    void setOpenFails(bool fails) { m_openFails = fails; }
    bool openFails() const { return m_openFails; }
    void setVersionFails(bool fails) { m_versionFails = fails; }
    bool versionFails() const { return m_versionFails; }

    const std::vector<Device> &devices() const { return m_devices; }
    bool present(const Device &device) const;

    // Everything the backend did on this bus.
    std::vector<QByteArray> written;      // every report handed to hid_write
    std::vector<QByteArray> answered;     // every input report handed back by hid_read_timeout
    std::vector<int> readTimeouts;        // the timeout of every hid_read_timeout
    std::vector<QByteArray> openedPaths;  // every hid_open_path that succeeded
    int closes = 0;
    int openHandles = 0;

private:
    std::vector<Device> m_devices;
    Fault m_fault = Fault::None;
    bool m_openFails = false;
    bool m_versionFails = false;
};

Bus *activeBus();

// Library-wide bookkeeping: how often hid_init and hid_exit ran, and whether any other hidapi
// function was called while the library was not initialised.
int initCalls();
int exitCalls();
bool calledWhileUninitialised();

} // namespace fakehid
