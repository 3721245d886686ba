// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Its slot, reached through a queued connection, runs in the object's own thread.
class UpdateWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void doWork(QString parameter);
};
