// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files this computer keeps (backups, the host record, the profile store): written in one
// step that either lands whole or leaves the old file as it was, and read with a size bound.

#include <QByteArray>
#include <QString>

namespace savefile {

// Far above a 104-key backup or any record this program writes.
constexpr qint64 kReadLimit = 1 << 20;

// Why path cannot be replaced by a file ("not a regular file"): empty for a new path or an
// existing regular file. The reasons here and below name no path; the caller adds it.
// A device node, FIFO or folder is refused, so a backup never destroys one.
QString unfitTarget(const QString &path);

// Writes contents to a file beside path and renames it over path once every byte is known to be
// on disk; false with the reason otherwise, path untouched. QSaveFile alone can report success
// for a cut file (a full disk shows only in error() after the last flush), so each step is checked.
bool save(const QString &path, const QByteArray &contents, QString *error);

// The whole of a regular file of at most limit bytes; false with the reason otherwise, nothing
// read past the bound ("/dev/zero" is refused, not read).
bool read(const QString &path, QByteArray &contents, QString *error, qint64 limit = kReadLimit);

} // namespace savefile
