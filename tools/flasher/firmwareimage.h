// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The firmware image the flasher accepts: a 64-byte header followed by the payload.
// Every number is unsigned, high byte first, like the board's own frames.
//
//   offset size  field
//        0    8  magic "ORVFWIMG"
//        8    2  format version, 1
//       10    2  header size, 64
//       12    2  vendor identifier, 0x0F39
//       14    2  product identifier of the target board (0x0D68, 0x2201, 0x0C68, 0x0C08)
//       16   32  version text the board reports afterwards: 1 to 30 printable ASCII bytes,
//                NUL-padded (so bytes 46 and 47 are always 0)
//       48    4  payload size in bytes, 1 to 1 MiB
//       52    4  CRC-32 of the payload
//       56    4  reserved, 0
//       60    4  CRC-32 of header bytes 0 to 59
//       64    n  payload; the file ends with it
//
// CRC-32 is zlib's (ISO-HDLC: polynomial 0x04C11DB7 reflected, initial and final 0xFFFFFFFF).

#include <QByteArray>
#include <QString>

namespace fwimage {

constexpr char kMagic[8] = {'O', 'R', 'V', 'F', 'W', 'I', 'M', 'G'};
constexpr quint16 kFormatVersion = 1;
constexpr int kHeaderSize = 64;
constexpr int kVersionField = 32;
constexpr int kMaxVersionLength = 30;          // what the board's version buffer holds
constexpr qint64 kMaxPayload = 1024 * 1024;    // far beyond the boards' flash, far below trouble
constexpr qint64 kMaxFileSize = kHeaderSize + kMaxPayload;

struct Image
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString version;
    QByteArray payload;
    quint32 payloadCrc = 0;
};

quint32 crc32(const QByteArray &data);

// Serialises an image with both checksums filled in. Checks nothing: parse() is the judge.
QByteArray build(quint16 vendorId, quint16 productId, const QString &version, const QByteArray &payload);

// Checks every field and both checksums. Returns an empty string and fills out when the image
// is sound, else one line saying what is wrong.
QString parse(const QByteArray &data, Image &out);

// Reads and parses a file, refusing files larger than any image before reading them.
QString readFile(const QString &path, Image &out);

} // namespace fwimage
