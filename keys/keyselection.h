// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which keys a user means, written as on the board view: legends ("Esc", "A", "Caps Lock";
// case and spaces do not matter), scan codes ("0x29"), ranges of the key order ("Q..P"),
// or "all", separated by commas. The comma key itself is "," alone, or 0x36.

#include "keys/layouts.h"

#include <QString>
#include <vector>

namespace keyselection {

struct Selection
{
    std::vector<int> positions;   // layout positions, ascending, each once
    QString error;                // names the word that is no key of the layout

    bool ok() const { return error.isEmpty(); }
};

Selection parse(const QString &keys, const std::vector<layouts::KeyDef> &layout);

// The position of one key named by legend or scan code, or -1.
int find(const QString &word, const std::vector<layouts::KeyDef> &layout);

// A scan code as the command line and backups write it: "0x29".
QString scanCodeText(uchar scanCode);

} // namespace keyselection
