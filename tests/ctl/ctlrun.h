// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs orvanta-ctl's commands in-process over the fixture's board, in a private folder that
// holds the host record and the profile store.

#include "tests/support/boardfixture.h"
#include "tools/ctl/ctl.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds these overloads by argument-dependent lookup, so they have to stay in the
// global namespace with Qt's types.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}

struct CtlRun
{
    int code;
    QString out;
    QString err;
};

// The working directory and the environment belong to the whole process, so tests built on this
// class cannot run side by side in one process. A relative name such as board.json lands in the
// fixture's folder.
class CtlTest : public ::testing::Test
{
protected:
    explicit CtlTest(const QString &model = QStringLiteral("TX11A")) : fx(model)
    {
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(fx.dir());
        m_previousState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", fx.dir().toUtf8());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", fx.dir().toUtf8());
    }
    ~CtlTest() override
    {
        // Done in the destructor body, so the folder is left before the member fx is destroyed.
        QDir::setCurrent(m_previousDir);
        qputenv("XDG_STATE_HOME", m_previousState);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }

    CtlRun ctl(const QStringList &args)
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        // The program name takes the first place, as in argv, ahead of the arguments.
        const int code = ctl::run(QStringList{QStringLiteral("orvanta-ctl")} + args, o, e, {});
        o.flush();
        e.flush();
        return {code, out, err};
    }

    BoardFixture fx;

private:
    QString m_previousDir;
    QByteArray m_previousState;
    QByteArray m_previousConfig;
};
