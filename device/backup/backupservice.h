// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's way to the whole-board backup: save to a file, show what a restore would
// change, and restore. Each answers a map {ok, text, changes} whose text the page shows as is.

#include <QObject>
#include <QUrl>
#include <QVariantMap>

class Keyboard;

class BackupService : public QObject
{
    Q_OBJECT

public:
    explicit BackupService(Keyboard *keyboard, QObject *parent = nullptr);

    Q_INVOKABLE QVariantMap backup(const QUrl &file);
    // Reads the board and tells what restoring the file would change; sends no write.
    Q_INVOKABLE QVariantMap preview(const QUrl &file);
    Q_INVOKABLE QVariantMap restore(const QUrl &file);

private:
    Keyboard *m_keyboard;
};
