// SPDX-License-Identifier: GPL-3.0-or-later
// The human-readable summary of what the board holds.
#include "device/keyboard.h"

#include "device/transport/commandcycle.h"

namespace {

// Labels of the first six code positions; later positions are never listed. Translated for the
// window; without a translator (Chinese, orvanta-ctl) they read as written.
const char *const kPositionLabels[] = {
    QT_TRANSLATE_NOOP("Keyboard", "0.5mm（"), QT_TRANSLATE_NOOP("Keyboard", "1.0mm（"),
    QT_TRANSLATE_NOOP("Keyboard", "1.5mm（"), QT_TRANSLATE_NOOP("Keyboard", "2.0mm（"),
    QT_TRANSLATE_NOOP("Keyboard", "2.5mm（"), QT_TRANSLATE_NOOP("Keyboard", "3.0mm（"),
};
constexpr int kListedPositions = int(sizeof kPositionLabels / sizeof kPositionLabels[0]);

} // namespace

QVariantList Keyboard::getConfigurationInfo()
{
    //: Between the names of keys with the same travel in a profile's description.
    const QString comma = tr("，");
    //: Ends a code after its position label in a profile's description.
    const QString closing = tr("）");

    QVariantMap summary;
    for (const SingleKey *key : qAsConst(m_usKeyList)) {
        const auto it = summary.find(key->deep());
        if (it != summary.end())
            *it = it->toString() + comma + key->legend();
        else
            summary.insert(key->deep(), key->legend());
    }

    // The board stays open across the per-key reads below, which open and close by themselves.
    CommandCycle cycle(m_pid);
    bool complete = cycle.exchange(QByteArray(1, char(protocol::Op::ReadKeyModes)));
    if (complete) {
        const int length = cycle.replyLength();
        for (int i = 0; 2 + i < length && i < m_usKeyList.size(); ++i) {
            if (cycle.at(2 + i) != 3)
                continue;
            const QVariantList names = getMultiCodeValue(i);
            complete = complete && !names.isEmpty();
            QString text;
            for (int j = 0; j < names.size() && j < kListedPositions; ++j) {
                const QString name = names[j].toString();
                if (name.startsWith(QLatin1String("NoEvent")))
                    continue;
                text += tr(kPositionLabels[j]) + name + closing;
            }
            summary.insert(m_usKeyList[i]->legend(), text);
        }
    }
    // The summary is built as before whatever failed; the window fills nothing from it then.
    setLastReadOk(complete);
    return {summary};
}
