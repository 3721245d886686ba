// SPDX-License-Identifier: GPL-3.0-or-later
// The backup reader on any bytes: it refuses or accepts without a crash, and what it accepts
// writes a document it accepts again, unchanged.
#include "device/backup/boardbackup.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    boardbackup::Snapshot snapshot;
    QString error;
    if (!boardbackup::fromDocument(QByteArray(reinterpret_cast<const char *>(data), int(size)), snapshot, &error))
        return 0;
    const QByteArray written = boardbackup::toDocument(snapshot);
    boardbackup::Snapshot again;
    if (!boardbackup::fromDocument(written, again, &error) || boardbackup::toDocument(again) != written)
        std::abort();
    return 0;
}
