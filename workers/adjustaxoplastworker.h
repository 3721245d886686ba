// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waits, on a thread of its own, for the board to report that calibration has ended.

#include <QObject>
#include <QString>

class AdjustAxoplastWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void finished();

public slots:
    void doWork(QString parameter);
};
