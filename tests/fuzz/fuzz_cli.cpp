// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-ctl's parsers on any text: travels, colours, key lists and key names refuse or
// accept without a crash or undefined behaviour, and what they accept lies in its range.
#include "device/protocol/settingvalues.h"
#include "keys/keyselection.h"
#include "keys/layouts.h"
#include "tools/ctl/session.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    quint16 count = 0;
    QString error;
    if (ctl::parseTravel(text, 10, 380, QStringLiteral("travel"), count, error) && (count < 10 || count > 380))
        std::abort();
    settingvalues::Colour colour;
    if (settingvalues::parseColour(text, colour) && settingvalues::colourText(colour).compare(text, Qt::CaseInsensitive) != 0)
        std::abort();
    for (const auto *layout : {&layouts::keys68(), &layouts::keys104()}) {
        const keyselection::Selection s = keyselection::parse(text, *layout);
        for (int p : s.positions)
            if (p < 0 || size_t(p) >= layout->size())
                std::abort();
    }
    ctl::canonicalCodeName(text);
    return 0;
}
