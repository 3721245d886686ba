// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where this computer keeps the program's per-user state (the simulated boards' flash files, the
// host record): $XDG_STATE_HOME/orvanta, else ~/.local/state/orvanta on Linux and other Unix
// systems; the local application data folder on Windows (%LOCALAPPDATA%\orvanta) and macOS.

#include <QString>

QString stateFolder();
