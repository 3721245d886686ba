// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

// An icon read from its file only when something asks for a picture of it. QIcon's own file
// engine decodes the file as soon as it is added, which at start-up holds up the first
// frame for a picture the offscreen platform never asks for, and a window system asks for
// only once the window exists.
QIcon fileIcon(const QString &path);
