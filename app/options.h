// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few options of our own; everything else goes to the application object unchanged.

#include "device/boardselection.h"

#include <QString>
#include <vector>

struct Options
{
    BoardSelection board;
    bool showHelp = false;
    bool showVersion = false;
    QString language;              // "en" or "zh" from --language; empty when not given
    QString error;                 // an option of ours given wrongly
    std::vector<char *> qtArgs;    // argv without our options, NUL-terminated as argv is

    static Options parse(int argc, char **argv);
};

QString usageText();
