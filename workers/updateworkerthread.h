// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thread type QML can create; the firmware update itself runs on the GUI thread.

#include <QThread>

class UpdateWorkerThread : public QThread
{
    Q_OBJECT
public:
    explicit UpdateWorkerThread(QObject *parent = nullptr) : QThread(parent) {}

protected:
    void run() override;
};
