// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the flashing program is taken from. Only the application's own folder, the private
// program folder of an installed copy and then the search path count, so nothing planted
// elsewhere on the path can stand in for the flasher.

#include <QString>

namespace firmware {

// "RO_USB_FD", with ".exe" on Windows.
QString flasherName();

// ORVANTA_FLASHER when it holds an absolute path (tests point it at doubles), else the flasher
// in appDir, else the one in the installed private folder (libexec/orvanta, reached from appDir
// by ORVANTA_PRIVATE_PROGRAM_DIR), else the first on the search path. Empty when there is none.
QString locateFlasher(const QString &appDir);

} // namespace firmware
