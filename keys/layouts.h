// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key order of each layout: position i is key button i on screen and slot i of every
// whole-board frame. Legends and scan codes live only here.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace layouts {

struct KeyDef
{
    const char *legend;
    uchar scanCode;
};

const std::vector<KeyDef> &keys68();   // PL33, TX11A, TX11B
const std::vector<KeyDef> &keys104();  // NR22A
// The layout a model uses: the full-size one for NR22A, the 68-key one for everything else.
const std::vector<KeyDef> &forModel(const QString &model);

} // namespace layouts
