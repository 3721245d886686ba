// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what a command wrote. A read that fails is reported as the board's refusal;
// every value that differs becomes one line naming the key and both values.

#include "device/protocol/settingvalues.h"
#include "tools/ctl/session.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace ctl {

class Verifier
{
public:
    explicit Verifier(Session &s) : m_s(s) {}

    // Each returns false when the read itself failed; mismatches are collected.
    bool modes(const std::vector<int> &positions, int mode);
    bool travels(const std::vector<int> &positions, quint16 count);
    bool bindings(int position, const QVariantList &expected);
    template <size_t N>
    bool choice(const QString &what, uchar got, uchar expected, const std::array<settingvalues::Choice, N> &table)
    {
        if (got == 0)
            return fail(QStringLiteral("the %1 query").arg(what));
        if (got != expected)
            m_mismatches << QStringLiteral("%1 %2 written, board reports %3")
                                .arg(what, word(table, expected), word(table, got));
        return true;
    }

    bool clean() const { return m_code == Done && m_mismatches.isEmpty(); }
    QStringList mismatches() const { return m_mismatches; }
    // Prints the mismatches and gives the exit code.
    int result();

private:
    template <size_t N>
    static QString word(const std::array<settingvalues::Choice, N> &table, uchar reported)
    {
        const settingvalues::Choice *c = settingvalues::byReported(table, reported);
        return c ? QString::fromLatin1(c->word) : QString::number(reported);
    }
    bool fail(const QString &what);

    Session &m_s;
    int m_code = Done;
    QStringList m_mismatches;
};

} // namespace ctl
