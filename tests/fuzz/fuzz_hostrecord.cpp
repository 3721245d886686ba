// SPDX-License-Identifier: GPL-3.0-or-later
// The host record and the simulated flash file on any bytes: read without a crash, and a
// record that was read stores and reads back the same.
#include "device/hostrecord.h"
#include "device/simulator/simulatedboard.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// Writes the fuzzer's bytes as the host record of one model after another, loads them, stores what
// was read and loads that again, aborting when the two readings differ. The comparison here serves
// both the record's own settings and those of its profiles. The same bytes then go through the
// simulated board's JSON reader, which has only to survive them.
bool same(const HostRecord::Configuration &a, const HostRecord::Configuration &b)
{
    return a.rapidTrigger == b.rapidTrigger && a.lighting.effect == b.lighting.effect && a.lighting.colour == b.lighting.colour
        && a.lighting.brightness == b.lighting.brightness && a.lighting.speed == b.lighting.speed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Static, so one folder serves every input; opening with WriteOnly truncates what the last
    // input left.
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const HostRecord record(dir.path());
    for (const char *model : {"TX11A", "NR22A"}) {
        QFile f(record.filePath(QLatin1String(model)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
        // Closing flushes QFile's buffer; otherwise load could find fewer bytes than were written.
        f.close();
        const HostRecord::Values first = record.load(QLatin1String(model));
        if (!record.store(QLatin1String(model), first))
            std::abort();
        const HostRecord::Values second = record.load(QLatin1String(model));
        if (!same(first, second) || first.profiles.size() != second.profiles.size())
            std::abort();
        // The sizes are equal by now, so finding each slot of the first in the second proves the
        // slot sets equal.
        for (const auto &[slot, c] : first.profiles)
            if (!second.profiles.count(slot) || !same(c, second.profiles.at(slot)))
                std::abort();

        SimulatedBoard::State state;
        SimulatedBoard::fromJson(QJsonDocument::fromJson(bytes).object(), QLatin1String(model), state);
    }
    return 0;
}
