// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/flasher/firmwareimage.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace fwimage {

namespace {

// Builds and checks firmware images in memory. build() lays out the 64-byte header and appends the
// payload; parse() makes its checks in a fixed order, from length and magic through the header
// fields to the payload, and fills the result only once the last has passed. readFile() bounds the
// file's size and hands the bytes to parse(). Writer and reader share the offsets below, so a
// field moved here moves for both. The byte helpers check no bounds: their callers must hold a
// full header first.
constexpr int kOffVersion = 8;
constexpr int kOffHeaderSize = 10;
constexpr int kOffVendor = 12;
constexpr int kOffProduct = 14;
constexpr int kOffText = 16;
constexpr int kOffPayloadSize = 48;
constexpr int kOffPayloadCrc = 52;
constexpr int kOffReserved = 56;
constexpr int kOffHeaderCrc = 60;

quint16 be16(const QByteArray &d, int at)
{
    return qFromBigEndian<quint16>(d.constData() + at);
}

quint32 be32(const QByteArray &d, int at)
{
    return qFromBigEndian<quint32>(d.constData() + at);
}

void put16(QByteArray &d, int at, quint16 v)
{
    qToBigEndian(v, d.data() + at);
}

void put32(QByteArray &d, int at, quint32 v)
{
    qToBigEndian(v, d.data() + at);
}

QString hex32(quint32 v)
{
    // Pads to eight digits, so 0x1a2b is shown as 0x00001a2b.
    return QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0'));
}

// Printable ASCII only: the board hands the text back in the host's 8-bit code page, and only
// ASCII reads the same in every one of them.
QString versionText(const QByteArray &field, bool &ok)
{
    // qstrnlen() stops at the end of the field when there is no NUL: 32 filled bytes give length
    // 32, which the limit of 30 then refuses.
    const int length = int(qstrnlen(field.constData(), size_t(field.size())));
    ok = length >= 1 && length <= kMaxVersionLength;
    for (int i = 0; i < field.size() && ok; ++i) {
        const uchar c = uchar(field[i]);
        // Past the text each byte must be 0. A field holding "1.0", a NUL and then "x" has length
        // 3 and is refused at index 4.
        ok = i < length ? (c >= 0x20 && c <= 0x7E) : c == 0;
    }
    return ok ? QString::fromLatin1(field.constData(), length) : QString();
}

} // namespace

quint32 crc32(const QByteArray &data)
{
    // The inner call, with a null buffer, returns zlib's starting value, and the outer call
    // continues from it over the data.
    return quint32(::crc32_z(::crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.constData()),
                             size_t(data.size())));
}

QByteArray build(quint16 vendorId, quint16 productId, const QString &version, const QByteArray &payload)
{
    // The zero fill also supplies the reserved field and the NUL padding after the version, which
    // are not written separately below.
    QByteArray out(kHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    put16(out, kOffVersion, kFormatVersion);
    put16(out, kOffHeaderSize, kHeaderSize);
    put16(out, kOffVendor, vendorId);
    put16(out, kOffProduct, productId);
    // Cutting to 32 bytes keeps the copy inside the field. A version of 31 characters is still
    // written here; parse() is what refuses it.
    const QByteArray text = version.toLatin1().left(kVersionField);
    std::memcpy(out.data() + kOffText, text.constData(), size_t(text.size()));
    put32(out, kOffPayloadSize, quint32(payload.size()));
    put32(out, kOffPayloadCrc, crc32(payload));
    // This has to be the last header write, because it covers bytes 0 to 59, the payload's size
    // and CRC among them.
    put32(out, kOffHeaderCrc, crc32(out.left(kOffHeaderCrc)));
    return out + payload;
}

QString parse(const QByteArray &data, Image &out)
{
    if (data.isEmpty())
        return QStringLiteral("image is empty");
    // From here on a whole header is present, which the fixed-offset reads below rely on.
    if (data.size() < kHeaderSize)
        return QStringLiteral("image is truncated: %1 bytes, less than its %2-byte header").arg(data.size()).arg(kHeaderSize);
    if (std::memcmp(data.constData(), kMagic, sizeof kMagic) != 0)
        return QStringLiteral("not a firmware image: bad magic");
    if (be16(data, kOffVersion) != kFormatVersion)
        return QStringLiteral("unsupported image format version %1").arg(be16(data, kOffVersion));
    if (be16(data, kOffHeaderSize) != kHeaderSize)
        return QStringLiteral("bad header size %1").arg(be16(data, kOffHeaderSize));
    // Format version and header size are compared before this, since the checksum's place and
    // range hold for this layout only.
    const quint32 headerCrc = crc32(data.left(kOffHeaderCrc));
    if (headerCrc != be32(data, kOffHeaderCrc))
        return QStringLiteral("image header is corrupt: CRC-32 %1, header says %2")
            .arg(hex32(headerCrc), hex32(be32(data, kOffHeaderCrc)));
    if (be32(data, kOffReserved) != 0)
        return QStringLiteral("reserved header bytes are not zero");
    bool textOk = false;
    const QString version = versionText(data.mid(kOffText, kVersionField), textOk);
    if (!textOk)
        return QStringLiteral("bad version text: 1 to %1 printable ASCII characters expected").arg(kMaxVersionLength);
    const quint32 size = be32(data, kOffPayloadSize);
    if (size == 0)
        return QStringLiteral("image has no payload");
    if (size > kMaxPayload)
        return QStringLiteral("payload of %1 bytes exceeds the limit of %2 bytes").arg(size).arg(kMaxPayload);
    // Counted in 64-bit signed numbers to match the file's real length. A file of 1064 bytes holds
    // 1000 payload bytes: a header announcing 1001 is truncated, one announcing 999 leaves 1 byte
    // too many. Past both checks, everything after the header is the payload.
    const qint64 held = qint64(data.size()) - kHeaderSize;
    if (held < qint64(size))
        return QStringLiteral("image is truncated: header announces %1 payload bytes, the file holds %2").arg(size).arg(held);
    if (held > qint64(size))
        return QStringLiteral("image is oversized: %1 bytes after the payload").arg(held - qint64(size));
    const QByteArray payload = data.mid(kHeaderSize);
    const quint32 payloadCrc = crc32(payload);
    if (payloadCrc != be32(data, kOffPayloadCrc))
        return QStringLiteral("payload is corrupt: CRC-32 %1, header says %2")
            .arg(hex32(payloadCrc), hex32(be32(data, kOffPayloadCrc)));

    // The caller's image is first touched here, so a refused file leaves it as it was.
    out.vendorId = be16(data, kOffVendor);
    out.productId = be16(data, kOffProduct);
    out.version = version;
    out.payload = payload;
    out.payloadCrc = payloadCrc;
    return {};
}

QString readFile(const QString &path, Image &out)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("image file not found");
    if (!info.isFile())
        return QStringLiteral("image path is not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read image file: %1").arg(file.errorString());
    if (file.size() > kMaxFileSize)
        return QStringLiteral("image is oversized: %1 bytes, more than the largest image (%2 bytes)")
            .arg(file.size()).arg(kMaxFileSize);
    // Read one byte past the limit, so a file that grows meanwhile is still refused.
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (data.size() > kMaxFileSize)
        return QStringLiteral("image is oversized: more than the largest image (%1 bytes)").arg(kMaxFileSize);
    return parse(data, out);
}

} // namespace fwimage
