// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys/keyselection.h"

#include <QStringList>
#include <algorithm>

namespace keyselection {

namespace {

// Turns a typed list of keys into positions in a layout table. parse() splits the list at commas
// and takes each word as "all", as one key through find(), or as a range whose two ends go through
// find() as well; the first word that fits none of these ends the work with an error. Legends are
// compared case-folded and without spaces, so "Caps Lock" and "capslock" are the same key.
QString folded(const QString &text)
{
    QString out = text.toCaseFolded();
    out.remove(QLatin1Char(' '));
    return out;
}

// "0x29" gives 41, while "0x" and "0x100" are refused. The check for negative values matters
// because toInt() accepts a sign, as in "0x-1". code may be overwritten even when the result is
// false.
bool parseScanCode(const QString &word, int &code)
{
    if (!word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || word.size() < 3)
        return false;
    bool ok = false;
    code = word.mid(2).toInt(&ok, 16);
    return ok && code >= 0 && code <= 0xFF;
}

// "Q..P", and also "Z..." (Z to the dot key): every split at ".." where both ends are keys.
bool findRange(const QString &word, const std::vector<layouts::KeyDef> &layout, int &first, int &last)
{
    // Searching on from at + 1 also tries overlapping dots. A split at 0 has no left end, so the
    // loop stops there as it does at -1.
    for (int at = word.indexOf(QLatin1String("..")); at > 0; at = word.indexOf(QLatin1String(".."), at + 1)) {
        first = find(word.left(at), layout);
        last = find(word.mid(at + 2), layout);
        if (first >= 0 && last >= 0)
            return true;
    }
    return false;
}

} // namespace

int find(const QString &word, const std::vector<layouts::KeyDef> &layout)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return -1;
    int code = 0;
    const bool byCode = parseScanCode(trimmed, code);
    const QString name = folded(trimmed);
    for (size_t i = 0; i < layout.size(); ++i) {
        if (byCode ? layout[i].scanCode == code : folded(QString::fromUtf8(layout[i].legend)) == name)
            return int(i);
    }
    // Scan codes mean the same on both tables, so a code missing from this layout has no other
    // spelling to try.
    if (byCode)
        return -1;
    // A key's legend on another model names the same key here ("Win" on the 68-key boards is
    // "LWin" on the NR22A): scripts should not depend on the model's spelling.
    for (const std::vector<layouts::KeyDef> *other : {&layouts::keys68(), &layouts::keys104()}) {
        // Comparing addresses is enough, since each table is a single static object.
        if (other == &layout)
            continue;
        // The other table only translates the legend into a scan code, which must then exist in
        // this layout. "F1" is known to the 104-key table but has no key among the 68, so the
        // search ends with -1.
        for (const layouts::KeyDef &k : *other)
            if (folded(QString::fromUtf8(k.legend)) == name)
                for (size_t i = 0; i < layout.size(); ++i)
                    if (layout[i].scanCode == k.scanCode)
                        return int(i);
    }
    return -1;
}

Selection parse(const QString &keys, const std::vector<layouts::KeyDef> &layout)
{
    Selection out;
    const QString trimmed = keys.trimmed();
    // Splitting a lone "," would give two empty words and an error. Within a longer list or a
    // range the comma key has to be written 0x36, as in "M..0x36".
    const QStringList words = trimmed == QLatin1String(",") ? QStringList{trimmed} : trimmed.split(QLatin1Char(','));
    for (const QString &raw : words) {
        const QString word = raw.trimmed();
        if (word.isEmpty()) {
            out.error = QStringLiteral("empty key name in \"%1\"").arg(keys);
            break;
        }
        if (word.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
            for (size_t i = 0; i < layout.size(); ++i)
                out.positions.push_back(int(i));
            continue;
        }
        const int one = find(word, layout);
        if (one >= 0) {
            out.positions.push_back(one);
            continue;
        }
        int first = -1, last = -1;
        if (findRange(word, layout, first, last)) {
            // On the 68-key layout "P..Q" is 24 to 15 and is refused, not swapped.
            if (first > last) {
                out.error = QStringLiteral("key range \"%1\" runs against the key order").arg(word);
                break;
            }
            for (int i = first; i <= last; ++i)
                out.positions.push_back(i);
            continue;
        }
        out.error = QStringLiteral("unknown key \"%1\"").arg(word);
        break;
    }
    // Positions gathered before the bad word are dropped, so a caller cannot act on half a
    // selection.
    if (!out.ok()) {
        out.positions.clear();
        return out;
    }
    // unique() removes only equal neighbours, so sorting has to come first: "W,Q..E" on the 68-key
    // layout collects 16, 15, 16, 17 and ends as 15, 16, 17.
    std::sort(out.positions.begin(), out.positions.end());
    out.positions.erase(std::unique(out.positions.begin(), out.positions.end()), out.positions.end());
    // Blank input has already failed as an empty word; this is reached by "all" on a layout
    // without keys.
    if (out.positions.empty())
        out.error = QStringLiteral("no key given");
    return out;
}

QString scanCodeText(uchar scanCode)
{
    // Padded to two lower-case digits, so 10 gives "0x0a", a form that find() reads back.
    return QStringLiteral("0x%1").arg(scanCode, 2, 16, QLatin1Char('0'));
}

} // namespace keyselection
