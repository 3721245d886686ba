// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/transport/hidapiboard.h"

#include "device/protocol/logging.h"
#include "device/protocol/models.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <array>
#include <cstring>
#include <hidapi.h>

using namespace hidwire;

namespace {

// hid_init belongs to the process, not to one board object: the first object initialises the
// library, the last one releases it.
int libraryUsers = 0;

struct Interface
{
    QByteArray path;
    QString product;
};

// The interface to talk to for one product. A board lists its keyboard interfaces beside the
// configuration one; take the vendor-defined one, else the first the system lists.
bool pick(const hid_device_info *list, unsigned short vendorId, unsigned short productId, Interface &out)
{
    bool found = false;
    bool foundVendor = false;
    for (const hid_device_info *d = list; d; d = d->next) {
        if (d->vendor_id != vendorId || d->product_id != productId || !d->path)
            continue;
        const bool vendor = d->usage_page >= kVendorUsagePageMin;
        if (found && (foundVendor || !vendor))
            continue;
        out.path = QByteArray(d->path);
        out.product = d->product_string ? QString::fromWCharArray(d->product_string) : QString();
        found = true;
        foundVendor = vendor;
    }
    return found;
}

bool fitsUsbId(quint32 id)
{
    return id > 0 && id <= 0xFFFF;
}

} // namespace

HidapiBoard::HidapiBoard()
{
    if (libraryUsers++ == 0 && hid_init() != 0)
        qCDebug(lcUsb) << "hid_init failed";
}

HidapiBoard::~HidapiBoard()
{
    if (m_device)
        hid_close(m_device);
    if (--libraryUsers == 0)
        hid_exit();
}

qint32 HidapiBoard::findKeyboard(quint32 vendorId, const quint32 *productIds, quint32 count, char *name)
{
    if (!fitsUsbId(vendorId) || !productIds)
        return 0;
    hid_device_info *list = hid_enumerate(static_cast<unsigned short>(vendorId), 0);
    qint32 found = 0;
    Interface iface;
    for (quint32 i = 0; i < count && !found; ++i) {
        if (fitsUsbId(productIds[i])
            && pick(list, static_cast<unsigned short>(vendorId), static_cast<unsigned short>(productIds[i]), iface))
            found = static_cast<qint32>(productIds[i]);
    }
    hid_free_enumeration(list);
    if (found)
        m_path = iface.path;
    if (found && name) {
        const models::BoardModel *model = models::byPid(quint32(found));
        const QByteArray text = (model ? QByteArray(model->name) : iface.product.toUtf8()).left(kNameSize - 1);
        std::memcpy(name, text.constData(), size_t(text.size()));
        name[text.size()] = '\0';
    }
    return found;
}

bool HidapiBoard::findUnopenable(quint32 vendorId, const quint32 *productIds, quint32 count, OpenProblem *problem)
{
    if (!fitsUsbId(vendorId) || !productIds || !problem)
        return false;
    hid_device_info *list = hid_enumerate(static_cast<unsigned short>(vendorId), 0);
    bool found = false;
    for (quint32 i = 0; i < count && !found; ++i) {
        Interface iface;
        if (!fitsUsbId(productIds[i])
            || !pick(list, static_cast<unsigned short>(vendorId), static_cast<unsigned short>(productIds[i]), iface))
            continue;
        errno = 0;
        if (hid_device *device = hid_open_path(iface.path.constData())) {
            hid_close(device);
            continue;
        }
        const wchar_t *why = hid_error(nullptr);
        *problem = {productIds[i], QString::fromLocal8Bit(iface.path), errno, why ? QString::fromWCharArray(why) : QString()};
        found = true;
    }
    hid_free_enumeration(list);
    return found;
}

void HidapiBoard::open(quint32 vendorId, quint32 productId)
{
    // Commands nest (the summary reads inside one open); only the outermost open reaches the
    // device, and a board that cannot be opened just fails its exchanges.
    if (m_openDepth++ > 0)
        return;
    m_absent = false;
    if (!fitsUsbId(vendorId) || !fitsUsbId(productId))
        return;
    const auto vid = static_cast<unsigned short>(vendorId);
    const auto pid = static_cast<unsigned short>(productId);
    hid_device_info *list = hid_enumerate(vid, pid);
    Interface iface;
    m_openError.clear();
    m_absent = !pick(list, vid, pid, iface);
    if (!m_absent) {
        m_path = iface.path;
        m_device = hid_open_path(iface.path.constData());
        if (!m_device) {
            // Most often a missing udev rule: the device node belongs to root.
            const wchar_t *why = hid_error(nullptr);
            const QString reason = why ? QString::fromWCharArray(why) : QString();
            qCDebug(lcUsb) << "hid_open_path failed:" << iface.path.constData() << reason;
            m_openError = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(iface.path),
                                                       reason.isEmpty() ? QStringLiteral("cannot be opened") : reason);
        }
    } else {
        m_openError = QStringLiteral("no interface of %1:%2 is present")
                          .arg(vid, 4, 16, QLatin1Char('0')).arg(pid, 4, 16, QLatin1Char('0'));
    }
    hid_free_enumeration(list);
}

void HidapiBoard::close()
{
    if (m_openDepth == 0)
        return;
    if (--m_openDepth == 0 && m_device) {
        hid_close(m_device);
        m_device = nullptr;
    }
}

bool HidapiBoard::exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength)
{
    // A board that was not there at the open is as gone as one that left since.
    m_gone = !m_device && m_absent;
    if (!m_device || !frame || !reply || !replyLength || length == 0 || length > quint32(kMaxPayload))
        return false;

    std::array<uchar, kExchangeReportSize> out{};
    const uchar sequence = ++m_sequence;
    out[0] = kExchangeReportId;
    out[kSequenceOffset] = sequence;
    out[kLengthOffset] = static_cast<uchar>(length);
    std::memcpy(out.data() + kPayloadOffset, frame, length);
    // hidraw answers -1 (ENODEV) for a device that has been removed; a short write is not that.
    const int written = hid_write(m_device, out.data(), out.size());
    if (written < int(out.size())) {
        m_gone = written < 0;
        return false;
    }

    // Wait for the answer to this frame within one deadline; anything else that arrives
    // meanwhile (another report, an answer that came too late for an earlier frame) is dropped.
    QElapsedTimer clock;
    clock.start();
    std::array<uchar, kExchangeReportSize> in{};
    for (;;) {
        const int left = kReplyTimeoutMs - int(clock.elapsed());
        if (left <= 0)
            return false;
        in.fill(0);
        const int got = hid_read_timeout(m_device, in.data(), in.size(), left);
        if (got <= 0) {
            m_gone = got < 0;
            return false;
        }
        if (in[0] != kExchangeReportId || in[kSequenceOffset] != sequence)
            continue;
        // The answer to this frame: refused, or cut short, is a failed exchange.
        const int n = in[kLengthOffset];
        if (in[kStatusOffset] != 0 || got < kPayloadOffset + n)
            return false;
        std::memcpy(reply, in.data() + kPayloadOffset, size_t(n));
        *replyLength = static_cast<uchar>(n);
        return true;
    }
}

void HidapiBoard::getFirmwareVersion(char *version)
{
    if (!m_device || !version)
        return;
    std::array<uchar, kVersionReportSize> report{};
    report[0] = kVersionReportId;
    const int got = hid_get_feature_report(m_device, report.data(), report.size());
    if (got <= 1)
        return;
    std::memcpy(version, report.data() + 1, size_t(std::min(got - 1, int(kVersionSize))));
}
