// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The face the window's Chinese texts are drawn with, looked up as the window and
// orvanta-ctl doctor report it.

#include <QString>
#include <QStringList>
#include <optional>

namespace cjkfont {

// The faces "Microsoft YaHei" stands for where it does not exist, in order of preference;
// the Debian package depends on one of them.
QStringList preferredFaces();

// The installed face that covers Simplified Chinese: the first preferred one present, else any
// other. Empty when there is none (every Chinese text is drawn as boxes); nullopt where the
// font configuration cannot be asked (no fontconfig).
std::optional<QString> installedFace();

// The Debian packages of the preferred faces.
QStringList packages();

// The debug line for a missing face.
QString missingText();

} // namespace cjkfont
