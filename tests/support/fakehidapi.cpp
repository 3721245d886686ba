// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fakehidapi.h"

#include "device/transport/hidapiboard.h"
#include "device/protocol/models.h"
#include "device/simulator/simulatedboard.h"
#include "tests/support/boardfixture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <hidapi.h>
#include <string>

using namespace hidwire;

// One open interface. hidapi leaves the type opaque; this fake is its implementation.
struct hid_device_
{
    // Has to outlive the handle: hid_close() still updates the counters on it.
    fakehid::Bus *bus;
    UsbAccess *board;
    // Only such an interface opens the board, accepts exchange reports and answers the version
    // request.
    bool configuration;
    std::deque<QByteArray> pending;   // input reports not read yet
    // Kept so that each write can ask whether the board is still plugged in.
    unsigned short productId = 0;
};

namespace fakehid {

namespace {

// The hidapi functions take no context argument, so enumeration and opening find their devices
// through this pointer. It names the bus last constructed or activated; while it is null,
// enumeration is empty and opening fails. An open handle keeps its own bus and does not depend on
// it.
Bus *active = nullptr;
int inits = 0;
int exits = 0;
bool initialised = false;
// Nothing resets this: one early call keeps it true for the rest of the process.
bool misuse = false;
std::wstring lastError = L"Success";

void noteCall()
{
    if (!initialised)
        misuse = true;
}

QByteArray pathOf(const Bus *bus, size_t device, size_t iface)
{
    // A path given by the test wins. Otherwise it is built from the bus address and both indexes,
    // so a bus at 0x1000 names the second interface of its first device "fake-hid/1000/0/1", and
    // two live buses never share a generated path.
    const QByteArray given = bus->devices()[device].interfaces[iface].path;
    if (!given.isEmpty())
        return given;
    return QStringLiteral("fake-hid/%1/%2/%3")
        .arg(quintptr(bus), 0, 16).arg(device).arg(iface).toLatin1();
}

wchar_t *wideCopy(const QString &text)
{
    // toWCharArray() writes no terminator; the extra element zeroed by calloc supplies it. The
    // memory must come from calloc because hid_free_enumeration() releases it with free().
    auto *out = static_cast<wchar_t *>(std::calloc(size_t(text.size()) + 1, sizeof(wchar_t)));
    text.toWCharArray(out);
    return out;
}

QByteArray answer(uchar sequence, bool accepted, const uchar *reply, int length)
{
    // The report has its full size whatever the reply, with zeros after the data. An accepted
    // reply of 3 bytes gets status 0x00, length 3 and those bytes at kPayloadOffset; a refused one
    // gets status 0x01, length 0 and no payload.
    QByteArray report(kExchangeReportSize, '\0');
    report[0] = char(kExchangeReportId);
    report[kSequenceOffset] = char(sequence);
    report[kStatusOffset] = char(accepted ? 0x00 : 0x01);
    report[kLengthOffset] = char(accepted ? length : 0);
    if (accepted)
        std::memcpy(report.data() + kPayloadOffset, reply, size_t(length));
    return report;
}

} // namespace

std::vector<Interface> boardInterfaces()
{
    // Entries are in interface order, so the configuration interface is number 1 and a plain one
    // comes before it.
    return {{0x0001, 0x0006, false}, {0xFF60, 0x0061, true}};
}

Bus::Bus()
{
    active = this;
}

Bus::~Bus()
{
    // Another bus may have become active since, and must stay so.
    if (active == this)
        active = nullptr;
}

void Bus::attach(UsbAccess *board, unsigned short productId, const QString &product, std::vector<Interface> interfaces)
{
    m_devices.push_back({board, productId, product, std::move(interfaces)});
}

void Bus::activate()
{
    active = this;
}

bool Bus::present(const Device &device) const
{
    const quint32 pid = device.productId;
    char name[UsbAccess::kNameSize] = {};
    // The board is asked each time instead of a flag being kept, so a pulled cable shows at the
    // next enumeration or open. findKeyboard() has to return the very product id that was passed
    // in.
    return device.board->findKeyboard(models::kVendorId, &pid, 1, name) == qint32(pid);
}

Bus *activeBus()
{
    return active;
}

int initCalls()
{
    return inits;
}

int exitCalls()
{
    return exits;
}

bool calledWhileUninitialised()
{
    return misuse;
}

} // namespace fakehid

using fakehid::Bus;
using fakehid::Fault;

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    ++fakehid::inits;
    fakehid::initialised = true;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    ++fakehid::exits;
    // Calls are not nested: a single exit ends the initialised state however many inits came
    // before.
    fakehid::initialised = false;
    return 0;
}

struct hid_device_info HID_API_EXPORT * HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    fakehid::noteCall();
    Bus *bus = fakehid::active;
    // As in hidapi, a vendor or product id of 0 matches any device.
    if (!bus || (vendor_id != 0 && vendor_id != models::kVendorId))
        return nullptr;
    hid_device_info *head = nullptr;
    // Points at the link to fill next, first head and then the next member of the last entry, so
    // the list keeps device and interface order without a special case for the first. calloc
    // leaves the final next null.
    hid_device_info **tail = &head;
    const auto &devices = bus->devices();
    for (size_t d = 0; d < devices.size(); ++d) {
        const Bus::Device &dev = devices[d];
        if ((product_id != 0 && product_id != dev.productId) || !bus->present(dev))
            continue;
        for (size_t i = 0; i < dev.interfaces.size(); ++i) {
            auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
            info->path = strdup(fakehid::pathOf(bus, d, i).constData());
            info->vendor_id = models::kVendorId;
            info->product_id = dev.productId;
            info->serial_number = fakehid::wideCopy(QString());
            info->release_number = 0x0103;
            info->manufacturer_string = fakehid::wideCopy(QString());
            info->product_string = fakehid::wideCopy(dev.product);
            info->usage_page = dev.interfaces[i].usagePage;
            info->usage = dev.interfaces[i].usage;
            info->interface_number = int(i);
            info->bus_type = HID_API_BUS_USB;
            *tail = info;
            tail = &info->next;
        }
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info *devs)
{
    while (devs) {
        // The link is read before its entry is freed. A null list, as returned when nothing
        // matches, skips the loop.
        hid_device_info *next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device HID_API_EXPORT * HID_API_CALL hid_open_path(const char *path)
{
    fakehid::noteCall();
    Bus *bus = fakehid::active;
    // This failure covers the whole bus and comes before the path is looked at; openErrno below
    // fails a single interface.
    if (!bus || !path || bus->openFails()) {
        fakehid::lastError = L"Permission denied";
        return nullptr;
    }
    const auto &devices = bus->devices();
    for (size_t d = 0; d < devices.size(); ++d) {
        for (size_t i = 0; i < devices[d].interfaces.size(); ++i) {
            // The path of an unplugged board is passed over like an unknown one, so both end in
            // "No such device".
            if (fakehid::pathOf(bus, d, i) != path || !bus->present(devices[d]))
                continue;
            // As hidapi's hidraw backend: the open(2) errno stays, and hid_error tells it.
            if (const int e = devices[d].interfaces[i].openErrno) {
                fakehid::lastError = QString::fromLocal8Bit(std::strerror(e)).toStdWString();
                errno = e;
                return nullptr;
            }
            auto *handle = new hid_device_{bus, devices[d].board, devices[d].interfaces[i].configuration, {}, devices[d].productId};
            // Other interfaces get a handle without the board being opened, and hid_close()
            // mirrors this, so opens and closes on the board stay paired.
            if (handle->configuration)
                handle->board->open(models::kVendorId, devices[d].productId);
            bus->openedPaths.push_back(QByteArray(path));
            // Returns to 0 once every handle is closed, whereas openedPaths and closes only grow.
            ++bus->openHandles;
            fakehid::lastError = L"Success";
            return handle;
        }
    }
    fakehid::lastError = L"No such device";
    return nullptr;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    if (!dev)
        return;
    if (dev->configuration)
        dev->board->close();
    ++dev->bus->closes;
    --dev->bus->openHandles;
    delete dev;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    fakehid::noteCall();
    if (!dev || !data)
        return -1;
    Bus *bus = dev->bus;
    // Recorded before any check, so writes that fail below are listed too.
    bus->written.push_back(QByteArray(reinterpret_cast<const char *>(data), int(length)));
    // As hidraw once the device is removed: the node answers every write with ENODEV.
    const quint32 pid = dev->productId;
    char name[UsbAccess::kNameSize] = {};
    if (dev->board->findKeyboard(models::kVendorId, &pid, 1, name) != qint32(pid)) {
        fakehid::lastError = L"No such device";
        errno = ENODEV;
        return -1;
    }
    // A keyboard interface has no such output report; neither has the board another size.
    if (!dev->configuration || bus->fault() == Fault::WriteError || length != size_t(kExchangeReportSize)
        || data[0] != kExchangeReportId)
        return -1;

    const uchar sequence = data[kSequenceOffset];
    const int frameLength = data[kLengthOffset];
    uchar reply[UsbAccess::kReplySize] = {};
    uchar replyLength = UsbAccess::kReplySize;
    // The length byte decides how much reaches the board: for the frame 59 00 it is 2, and the
    // padding stays behind. A length of 0 never reaches the board and is answered as refused.
    const bool accepted = frameLength > 0
        && dev->board->exchange(data + kPayloadOffset, quint32(frameLength), reply, &replyLength);
    // A refusal by the board is not a write error: the write still returns its length, and the
    // refusal travels in the status byte of the report.
    QByteArray report = fakehid::answer(sequence, accepted, reply, accepted ? replyLength : 0);

    // The board has already carried out the exchange here, so these faults spoil only the answer;
    // any change the frame made on the board stands.
    switch (bus->fault()) {
    case Fault::Silent:
        // Nothing is queued, so with no older report pending the next read returns 0, a timeout.
        return int(length);
    case Fault::ShortReport:
        report.truncate(3);
        break;
    // The report ends right after the reply while its length byte claims one more: 4 reply bytes
    // are announced as 5.
    case Fault::LengthOverrun:
        report.truncate(kPayloadOffset + replyLength);
        report[kLengthOffset] = char(replyLength + 1);
        break;
    // Only the status changes; the length and payload of the real reply stay in the report.
    case Fault::Refused:
        report[kStatusOffset] = char(0x01);
        break;
    // An answer carrying the previous sequence number is queued ahead of the real one. The cast
    // wraps, so sequence 0 is preceded by 255.
    case Fault::LateAnswerFirst: {
        const uchar junk[] = {0xEE, 0xEE, 0xEE};
        dev->pending.push_back(fakehid::answer(uchar(sequence - 1), true, junk, 3));
        break;
    }
    // A report of the usual size but with 0x05 as its id comes first, and the real answer waits
    // behind it.
    case Fault::OtherReportFirst:
        dev->pending.push_back(QByteArray(kExchangeReportSize, char(0xEE)).replace(0, 1, "\x05", 1));
        break;
    default:
        break;
    }
    dev->pending.push_back(report);
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length, int milliseconds)
{
    fakehid::noteCall();
    if (!dev || !data)
        return -1;
    Bus *bus = dev->bus;
    bus->readTimeouts.push_back(milliseconds);
    if (bus->fault() == Fault::ReadError)
        return -1;
    // No clock here: a read with nothing pending is a timeout at once. The timeout the backend
    // asked for is recorded instead.
    if (dev->pending.empty())
        return 0;
    const QByteArray report = dev->pending.front();
    dev->pending.pop_front();
    // A report longer than the buffer is cut, and its rest is lost because the whole report has
    // left the queue. The bus records the bytes actually handed over.
    const size_t n = std::min(length, size_t(report.size()));
    std::memcpy(data, report.constData(), n);
    bus->answered.push_back(report.left(int(n)));
    return int(n);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device *dev, unsigned char *data, size_t length)
{
    fakehid::noteCall();
    if (!dev || !data || length < 1 || !dev->configuration || dev->bus->versionFails()
        || data[0] != kVersionReportId)
        return -1;
    char version[UsbAccess::kVersionSize] = {};
    dev->board->getFirmwareVersion(version);
    // The caller's first byte holds the report id and stays in place, so the version gets at most
    // length - 1 bytes from data + 1 on. The returned count includes the id byte.
    const size_t n = std::min(length - 1, sizeof version);
    std::memcpy(data + 1, version, n);
    return int(n + 1);
}

const wchar_t HID_API_EXPORT * HID_API_CALL hid_error(hid_device *)
{
    // One text serves all handles, and the pointer holds only until lastError is next assigned.
    // Not every failure sets it: a write with a wrong size, for example, leaves the earlier text.
    return fakehid::lastError.c_str();
}

} // extern "C"

namespace {

// The hidapi backend over one simulated board on a bus of its own. The bus is made active on
// every call, so several fixtures alive at once each see only their own board, as the direct
// path does.
class HidapiOverFakeBus final : public UsbAccess
{
public:
    explicit HidapiOverFakeBus(SimulatedBoard *board)
    {
        // The board's own product id is announced, so the presence check asks the board for
        // exactly the id it goes by.
        m_bus.attach(board, static_cast<unsigned short>(board->pid()), board->model());
    }

    void open(quint32 vendorId, quint32 productId) override
    {
        m_bus.activate();
        m_hid.open(vendorId, productId);
    }
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override
    {
        m_bus.activate();
        return m_hid.exchange(frame, length, reply, replyLength);
    }
    void close() override
    {
        m_bus.activate();
        m_hid.close();
    }
    bool boardGone() const override { return m_hid.boardGone(); }
    qint32 findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name) override
    {
        m_bus.activate();
        return m_hid.findKeyboard(vendorId, productIds, count, name);
    }
    void getFirmwareVersion(char *version) override
    {
        m_bus.activate();
        m_hid.getFirmwareVersion(version);
    }
    QString location() const override { return m_hid.location(); }
    QString openError() const override { return m_hid.openError(); }
    bool findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem) override
    {
        m_bus.activate();
        return m_hid.findUnopenable(vendorId, productIds, count, problem);
    }

private:
    fakehid::Bus m_bus;   // outlives the backend, which may still hold a handle on it
    HidapiBoard m_hid;
};

} // namespace

std::unique_ptr<UsbAccess> makeHidapiPath(SimulatedBoard *board)
{
    return std::make_unique<HidapiOverFakeBus>(board);
}
