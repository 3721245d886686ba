// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why an attached board cannot be used, for the boot page: one line naming the board and the
// cause, and where the README explains the fix; empty when there is nothing to say.

#include <QObject>
#include <QString>

class BoardAccess : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QString openProblem() const;
};
