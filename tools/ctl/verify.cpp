// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ctl/verify.h"

#include "device/backup/boardbackup.h"
#include "keys/traveltext.h"

namespace ctl {

// Checks what the board reports against what a command wrote. modes(), travels() and bindings()
// query the board through the session: a failed read stores the refusal code in m_code and ends
// that check, while a differing value adds one line to m_mismatches and the check goes on. Several
// checks can therefore run in a row before result() turns the shared state into one exit code, so
// it has to be called last.
bool Verifier::fail(const QString &what)
{
    m_code = m_s.refused(what + QStringLiteral(" of the read-back"));
    return false;
}

bool Verifier::modes(const std::vector<int> &positions, int mode)
{
    if (!m_s.readModes())
        return fail(QStringLiteral("the key-mode query"));
    const QList<SingleKey *> keys = m_s.keyboard().usKeyList();
    for (int i : positions)
        if (keys[i]->keyMode() != mode)
            m_mismatches << QStringLiteral("%1: mode %2 written, board reports %3")
                                .arg(keys[i]->legend(), boardbackup::modeText(mode), boardbackup::modeText(keys[i]->keyMode()));
    return true;
}

bool Verifier::travels(const std::vector<int> &positions, quint16 count)
{
    if (!m_s.readTravels())
        return fail(QStringLiteral("the actuation point query"));
    const QList<SingleKey *> keys = m_s.keyboard().usKeyList();
    // deep() holds text, so the count is converted with travel::toText() first and the comparison
    // is string against string.
    const QString expected = travel::toText(count);
    for (int i : positions)
        if (keys[i]->deep() != expected)
            m_mismatches << QStringLiteral("%1: actuation point %2 mm written, board reports %3 mm")
                                .arg(keys[i]->legend(), expected, keys[i]->deep());
    return true;
}

bool Verifier::bindings(int position, const QVariantList &expected)
{
    const SingleKey *key = m_s.keyboard().usKeyList()[position];
    const QVariantList got = m_s.keyboard().getMultiCodeValue(position);
    // An empty list means the query failed, not that the key has no codes. "none" is printed for a
    // list that has entries but gives no text.
    if (got.isEmpty())
        return fail(QStringLiteral("the multi-code query of %1").arg(key->legend()));
    if (got != expected) {
        const QString want = boardbackup::codesText(expected), have = boardbackup::codesText(got);
        m_mismatches << QStringLiteral("%1: codes %2 written, board reports %3")
                            .arg(key->legend(), want.isEmpty() ? QStringLiteral("none") : want,
                                 have.isEmpty() ? QStringLiteral("none") : have);
    }
    return true;
}

int Verifier::result()
{
    // A refused read outranks mismatches: its code is returned and the lines collected so far are
    // not printed.
    if (m_code != Done)
        return m_code;
    if (m_mismatches.isEmpty())
        return Done;
    for (const QString &line : qAsConst(m_mismatches)) {
        m_s.err << "orvanta-ctl: verification failed: " << line << "\n";
        m_s.addDetail(line);
    }
    m_s.noteError(QStringLiteral("verification failed"));
    return Failed;
}

} // namespace ctl
