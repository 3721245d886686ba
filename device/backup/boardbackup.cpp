// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/backup/boardbackup.h"

#include "device/keyboard.h"
#include "device/protocol/models.h"
#include "device/protocol/protocol.h"
#include "device/protocol/settingvalues.h"
#include "device/transport/commandcycle.h"
#include "keys/keynames.h"
#include "keys/layouts.h"
#include "keys/traveltext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace boardbackup {

// Written into each document and compared by fromDocument, so changing it makes existing backups
// unreadable.
const char kFormatName[] = "orvanta-backup";
// Marks values taken from the host record and not reported by the board: rapid-trigger
// sensitivities and lighting.
const char kLastSetHere[] = "last set here";

namespace {

using protocol::KeyMode;

const QString kNotSet = QStringLiteral("未设定");

// The texts a user reads (the change list, refusals, notes, what failed) go through the
// translator: English where none is installed (orvanta-ctl), the window's language in the window.
struct BoardBackup
{
    // The class name is the translation context. It must equal the context string in the table
    // below, or shown() would look the words up in vain.
    Q_DECLARE_TR_FUNCTIONS(BoardBackup)
};

// The words of modes, levels, rates and effects as the change list shows them; the backup file
// and the command line keep the words themselves.
[[maybe_unused]] const char *const kShownWords[] = {
    QT_TRANSLATE_NOOP("BoardBackup", "fixed"), QT_TRANSLATE_NOOP("BoardBackup", "shake"),
    QT_TRANSLATE_NOOP("BoardBackup", "multi-code"), QT_TRANSLATE_NOOP("BoardBackup", "rapid-trigger"),
    QT_TRANSLATE_NOOP("BoardBackup", "low"), QT_TRANSLATE_NOOP("BoardBackup", "mid"),
    QT_TRANSLATE_NOOP("BoardBackup", "high"),
    QT_TRANSLATE_NOOP("BoardBackup", "off"), QT_TRANSLATE_NOOP("BoardBackup", "static"),
    QT_TRANSLATE_NOOP("BoardBackup", "flash"), QT_TRANSLATE_NOOP("BoardBackup", "breathing"),
    QT_TRANSLATE_NOOP("BoardBackup", "cycle"), QT_TRANSLATE_NOOP("BoardBackup", "rainbow"),
    QT_TRANSLATE_NOOP("BoardBackup", "raindrops"), QT_TRANSLATE_NOOP("BoardBackup", "jitter"),
    QT_TRANSLATE_NOOP("BoardBackup", "carousel"), QT_TRANSLATE_NOOP("BoardBackup", "scroll"),
    QT_TRANSLATE_NOOP("BoardBackup", "rain"), QT_TRANSLATE_NOOP("BoardBackup", "diagonal"),
    QT_TRANSLATE_NOOP("BoardBackup", "explosion"),
};

QString shown(const QString &word)
{
    // The word is known only at run time, so the table above is what brings it to the translation
    // tools. A word without a translation, such as a plain number or a hex code, comes back
    // unchanged.
    return BoardBackup::tr(word.toLatin1().constData());
}

QString noEvent()
{
    // Code 0 stands for a slot that sends nothing, and its name is what an empty slot holds in the
    // code lists here.
    return keyCodeToName(0);
}

QString hexByte(uint v, int width = 2)
{
    // The width counts the digits after the prefix and pads with zeros: 5 gives 0x05, and with
    // width 4 it gives 0x0005.
    return QStringLiteral("0x%1").arg(v, width, 16, QLatin1Char('0'));
}

bool parseHex(const QJsonValue &v, uint max, uint &out)
{
    const QString text = v.toString();
    bool ok = false;
    // Ten characters are the prefix and eight digits, the most that fits a 32-bit number. A value
    // that is no JSON string reads as empty text and is refused; out is then 0.
    out = text.startsWith(QLatin1String("0x")) && settingvalues::hexDigits(text.mid(2)) && text.size() <= 10
        ? text.mid(2).toUInt(&ok, 16) : 0;
    return ok && out <= max;
}

bool parseTravelText(const QJsonValue &v, quint16 &out)
{
    // One digit, a point and two digits, the form toText writes: 1.25 passes, 1.5 and 12.00 do
    // not. On a refusal out keeps its old value.
    static const QRegularExpression form(QStringLiteral("^\\d\\.\\d\\d$"));
    const QString text = v.toString();
    if (!form.match(text).hasMatch())
        return false;
    out = travel::toCount(text);
    return true;
}

// Empty when count lies in range, else why not: "press 0.00 mm is outside 0.01 to 1.00 mm".
QString outside(const QString &what, quint16 count, const models::Range &range)
{
    if (range.contains(count))
        return {};
    return QStringLiteral("%1 %2 mm is outside %3 to %4 mm")
        .arg(what, travel::toText(count), travel::toText(quint16(range.min)), travel::toText(quint16(range.max)));
}

template <size_t N>
QString choiceWord(const std::array<settingvalues::Choice, N> &table, int reported)
{
    // A reported value that the table does not hold is shown as its number, so a change list or a
    // document can still be made from it.
    const settingvalues::Choice *c = settingvalues::byReported(table, reported);
    return c ? QString::fromLatin1(c->word) : QString::number(reported);
}

QJsonObject rapidTriggerJson(const HostRecord::RapidTrigger &r)
{
    // Sensitivities are kept as millimetre text with two decimals, so a count of 100 is stored as
    // 1.00 and parseTravelText reads it back.
    return {{QStringLiteral("press"), travel::toText(r.press)},
            {QStringLiteral("release"), travel::toText(r.release)},
            {QStringLiteral("deadZone"), travel::toText(r.deadZone)},
            {QStringLiteral("origin"), QLatin1String(kLastSetHere)}};
}

QString rapidTriggerText(const std::optional<HostRecord::RapidTrigger> &r)
{
    if (!r)
        return BoardBackup::tr("not recorded");
    return BoardBackup::tr("%1 / %2 mm, dead zone %3").arg(travel::toText(r->press), travel::toText(r->release),
                                                          travel::toText(r->deadZone));
}

// Makes "no codes" comparable: an empty list and a list whose slots are all empty mean the same,
// and read() stores the first for keys that are not multi-code. Compare code lists through this
// function, or such keys would seem changed.
QVariantList codesOr(const QVariantList &codes)
{
    if (!codes.isEmpty())
        return codes;
    QVariantList none;
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k)
        none << noEvent();
    return none;
}

QString effectWord(uchar code)
{
    // An effect without a word is written as its hex code, so it can still be shown and saved.
    const settingvalues::Effect *e = settingvalues::effectByCode(code);
    return e ? QString::fromLatin1(e->word) : hexByte(code);
}

void mark(Keyboard &kb, const std::vector<int> &positions)
{
    // The flags are cleared on all keys first, so a step does not act on keys marked by an earlier
    // one. The positions index the key list directly and must lie within it.
    const QList<SingleKey *> keys = kb.usKeyList();
    for (SingleKey *key : keys)
        key->setAllowTouchConfig(false);
    for (int i : positions)
        keys[i]->setAllowTouchConfig(true);
}

// Whether the key's mode, travel, codes in use or sensitivities differ: what the mode's own
// command puts back.
bool settingsDiffer(const KeyState &now, const KeyState &want)
{
    // Mode and travel count whatever the wanted mode is; codes and sensitivities count only when
    // the wanted mode uses them.
    if (now.mode != want.mode || now.travel != want.travel)
        return true;
    if (want.mode == byte(KeyMode::MultiCode) && codesOr(now.codes) != codesOr(want.codes))
        return true;
    // Sensitivities missing from the backup are no difference, as there is nothing to put back.
    // Missing on this computer but present in the backup is one, since an empty optional differs
    // from any value.
    return want.mode == byte(KeyMode::RapidTrigger) && want.rapidTrigger && now.rapidTrigger != want.rapidTrigger;
}

// Whether a key that is not to be a multi-code key holds other codes than wanted.
bool bindingDiffers(const KeyState &now, const KeyState &want)
{
    // Codes of a wanted multi-code key are left to settingsDiffer, so one difference does not lead
    // to two steps.
    return want.mode != byte(KeyMode::MultiCode) && codesOr(now.codes) != codesOr(want.codes);
}

bool keyDiffers(const KeyState &now, const KeyState &want)
{
    // The change list must see what either half sees, because plan() makes steps from both.
    return settingsDiffer(now, want) || bindingDiffers(now, want);
}

// An empty string and the name of code 0 both count as no code.
bool anyCode(const QVariantList &codes)
{
    for (const QVariant &c : codes)
        if (!c.toString().isEmpty() && c.toString() != noEvent())
            return true;
    return false;
}

} // namespace

// These words are stored in backup files and read back by modeFromName. Renaming one makes older
// backups fail with an unknown mode, so only what modeText shows may change freely.
QString modeName(int mode)
{
    switch (mode) {
    case byte(KeyMode::Travel): return QStringLiteral("travel");
    case byte(KeyMode::Shake): return QStringLiteral("shake");
    case byte(KeyMode::MultiCode): return QStringLiteral("multi-code");
    case byte(KeyMode::RapidTrigger): return QStringLiteral("rapid-trigger");
    // A mode outside the four gets a text that modeFromName does not know, so it can be displayed
    // but not restored.
    default: return QStringLiteral("unknown (%1)").arg(mode);
    }
}

QString modeText(int mode)
{
    // Mode 1 is the window's "fixed" actuation point; the others read as they are named.
    return mode == byte(KeyMode::Travel) ? BoardBackup::tr("fixed") : shown(modeName(mode));
}

int modeFromName(const QString &name)
{
    // Searching through modeName keeps both directions on one table. The result 0 means no such
    // mode, which fits with readModes using 0 for a key not yet reported.
    for (KeyMode m : {KeyMode::Travel, KeyMode::Shake, KeyMode::MultiCode, KeyMode::RapidTrigger})
        if (modeName(byte(m)) == name)
            return byte(m);
    return 0;
}

QString slotDepthText(int slot)
{
    // Slots count from 0 here and from 1 in slotDepth. Keeping three characters drops the second
    // decimal, so a depth of 1.50 becomes 1.5. The result is the key under which a code is stored,
    // so two slots must not give the same text.
    return travel::toText(protocol::slotDepth(slot + 1)).left(3);
}

QJsonObject codesJson(const QVariantList &names)
{
    QJsonObject out;
    for (int k = 0; k < names.size(); ++k) {
        const QString name = names[k].toString();
        // Empty slots are left out, and keyFromJson fills the missing ones with the name of code
        // 0, so the list survives a round trip.
        if (!name.isEmpty() && name != noEvent())
            out.insert(slotDepthText(k), name);
    }
    return out;
}

// Uses the same slots as codesJson, but for a person to read: parts of depth=name joined by
// spaces. It is empty when no slot holds a code, and the callers then put "none".
QString codesText(const QVariantList &names)
{
    QStringList parts;
    for (int k = 0; k < names.size(); ++k) {
        const QString name = names[k].toString();
        if (!name.isEmpty() && name != noEvent())
            parts << slotDepthText(k) + QLatin1Char('=') + name;
    }
    return parts.join(QLatin1Char(' '));
}

bool readModes(Keyboard &kb)
{
    // The board never reports mode 0, so a key still at 0 was not covered by the reply.
    const QList<SingleKey *> keys = kb.usKeyList();
    // The query gives no result of its own here, so the mark left on each key object is how
    // success is told. The modes held before are lost even when the query fails.
    for (SingleKey *key : keys)
        key->setKeyMode(0);
    kb.getPressKeyModel();
    for (const SingleKey *key : keys)
        if (key->keyMode() == 0)
            return false;
    // With no keys the loop above finds nothing wrong, so an empty list is refused here.
    return !keys.isEmpty();
}

bool readTravels(Keyboard &kb)
{
    const QList<SingleKey *> keys = kb.usKeyList();
    // An empty travel plays the part that 0 plays in readModes: a key that still has it was not
    // covered by the reply.
    for (SingleKey *key : keys)
        key->setDeep(QString());
    kb.getKeyDepthValue();
    for (const SingleKey *key : keys)
        if (key->deep().isEmpty())
            return false;
    return !keys.isEmpty();
}

// Fills out from three sources: the board gives modes, travels, codes, debounce and polling rate;
// the host record gives sensitivities and lighting; the stored descriptions come last. On failure
// failed names the query and out is only partly filled, so it must not be used. A null record
// simply leaves its values unknown.
bool read(Keyboard &kb, const HostRecord *record, Snapshot &out, QString *failed)
{
    out = Snapshot{};
    out.model = kb.mode();
    // An unknown model gives product id 0 and the read goes on; the model is judged later, by
    // fits() or fromDocument.
    const models::BoardModel *model = models::byName(out.model);
    out.pid = model ? model->pid : 0;
    out.date = QDateTime::currentDateTimeUtc();
    // One hold of the board for the whole read: one consistent picture, and one lock.
    const BoardHold hold(model ? int(model->pid) : 0);
    out.firmware = kb.getFirmwareVer();
    // Modes and travels go into the key objects, and the loop below copies them from there, so
    // both queries must have succeeded before it starts.
    if (!readModes(kb)) {
        *failed = BoardBackup::tr("the key-mode query");
        return false;
    }
    if (!readTravels(kb)) {
        *failed = BoardBackup::tr("the actuation point query");
        return false;
    }
    // The board does not report these values, so they are the last ones noted on this computer for
    // this model, and any of them may be missing.
    const HostRecord::Values recorded = record ? record->load(out.model) : HostRecord::Values{};
    const QList<SingleKey *> keys = kb.usKeyList();
    for (int i = 0; i < keys.size(); ++i) {
        const SingleKey *key = keys[i];
        KeyState k;
        k.legend = key->legend();
        k.scanCode = key->scanCode();
        k.mode = key->keyMode();
        k.travel = travel::toCount(key->deep());
        // Every key: one in another mode may still hold a binding from when it was a
        // multi-code key, which the board uses again should it become one.
        k.codes = kb.getMultiCodeValue(i);
        // An empty list means that the query failed. A key with nothing bound still answers with a
        // list of empty slots.
        if (k.codes.isEmpty()) {
            *failed = BoardBackup::tr("the multi-code query of %1").arg(k.legend);
            return false;
        }
        // A list of empty slots on a key that is not multi-code is dropped, so the document has no
        // codes entry for it. A multi-code key keeps its list, since fromDocument demands one.
        if (k.mode != byte(KeyMode::MultiCode) && !anyCode(k.codes))
            k.codes.clear();
        // The record is looked up by scan code, not by position. A value noted for a key that has
        // since left rapid-trigger mode is ignored.
        const auto rt = recorded.rapidTrigger.find(k.scanCode);
        if (k.mode == byte(KeyMode::RapidTrigger) && rt != recorded.rapidTrigger.end())
            k.rapidTrigger = rt->second;
        out.keys.push_back(k);
    }
    // The assignment is also the test: 0 means no answer, here and for the polling rate below.
    if (!(out.antiShake = kb.getAntiShake())) {
        *failed = BoardBackup::tr("the debounce query");
        return false;
    }
    if (!(out.reportRate = kb.getReportRate())) {
        *failed = BoardBackup::tr("the polling-rate query");
        return false;
    }
    out.lighting = recorded.lighting;
    // Slots count from 1 and the array from 0. A description without an entry becomes an empty
    // string, so this part cannot make the read fail.
    for (int slot = 1; slot <= protocol::kProfileSlots; ++slot) {
        const QVariantMap p = kb.getUserFavourite(slot);
        out.profiles[size_t(slot - 1)] = {p.value(QStringLiteral("perform")).toString(), p.value(QStringLiteral("adv")).toString()};
    }
    return true;
}

QJsonObject toJson(const Snapshot &s)
{
    QJsonArray keys;
    for (const KeyState &k : s.keys) {
        QJsonObject o{{QStringLiteral("legend"), k.legend},
                      {QStringLiteral("scanCode"), hexByte(k.scanCode)},
                      {QStringLiteral("mode"), modeName(k.mode)},
                      {QStringLiteral("travel"), travel::toText(k.travel)}};
        // A multi-code key gets a codes object even when it is empty. Other keys get one only if
        // they hold a code that is not in use.
        if (k.mode == byte(KeyMode::MultiCode) || anyCode(k.codes))
            o.insert(QStringLiteral("codes"), codesJson(k.codes));
        // An unknown sensitivity is written as null, so a reader can tell "not known" from a key
        // in another mode, which has no such entry.
        if (k.mode == byte(KeyMode::RapidTrigger))
            o.insert(QStringLiteral("rapidTrigger"), k.rapidTrigger ? QJsonValue(rapidTriggerJson(*k.rapidTrigger)) : QJsonValue());
        keys.append(o);
    }
    // Stays null when nothing is recorded, and lightingFromJson takes null as no lighting. Each
    // part below is written only if known, so a restore leaves the others alone.
    QJsonValue lighting;
    if (!s.lighting.empty()) {
        QJsonObject l{{QStringLiteral("origin"), QLatin1String(kLastSetHere)}};
        if (s.lighting.effect)
            l.insert(QStringLiteral("effect"), effectWord(*s.lighting.effect));
        if (s.lighting.colour)
            l.insert(QStringLiteral("colour"), settingvalues::colourText(*s.lighting.colour));
        // The file holds the brightness as a position counted from 0, without the base that the
        // command value carries; lightingFromJson adds the base again. Speed is likewise stored as
        // a position, not as its code.
        if (s.lighting.brightness)
            l.insert(QStringLiteral("brightness"), *s.lighting.brightness - settingvalues::kBrightnessBase);
        if (s.lighting.speed)
            l.insert(QStringLiteral("speed"), settingvalues::speedPosition(*s.lighting.speed));
        lighting = l;
    }
    QJsonArray profiles;
    for (size_t i = 0; i < s.profiles.size(); ++i)
        profiles.append(QJsonObject{{QStringLiteral("slot"), int(i + 1)},
                                    {QStringLiteral("perform"), s.profiles[i].perform},
                                    {QStringLiteral("adv"), s.profiles[i].adv}});
    // Debounce and polling rate are stored as words. The product id is only informative:
    // fromDocument takes the id from the model table.
    return {{QStringLiteral("format"), QLatin1String(kFormatName)},
            {QStringLiteral("formatVersion"), kFormatVersion},
            {QStringLiteral("model"), s.model},
            {QStringLiteral("productId"), hexByte(s.pid, 4)},
            {QStringLiteral("firmware"), s.firmware},
            {QStringLiteral("date"), s.date.toString(Qt::ISODate)},
            {QStringLiteral("antiShake"), choiceWord(settingvalues::kAntiShake, s.antiShake)},
            {QStringLiteral("reportRate"), choiceWord(settingvalues::kReportRates, s.reportRate)},
            {QStringLiteral("keys"), keys},
            {QStringLiteral("lighting"), lighting},
            {QStringLiteral("profiles"), profiles}};
}

QStringList unknowns(const Snapshot &s)
{
    QStringList out;
    int rapid = 0;
    // Counts rapid-trigger keys for which the document will hold null. For these plan() falls back
    // to this computer's record or to start values.
    for (const KeyState &k : s.keys)
        if (k.mode == byte(KeyMode::RapidTrigger) && !k.rapidTrigger)
            ++rapid;
    if (rapid)
        out << QStringLiteral("rapid-trigger sensitivities unknown for %1 key(s): not set from this computer since the last profile change or factory restore").arg(rapid);
    const models::BoardModel *m = models::byName(s.model);
    // A model without lighting has nothing to miss, so the remark is kept for models that have it.
    if (m && m->lighting && s.lighting.empty())
        out << QStringLiteral("lighting unknown: not set from this computer since the last profile change or factory restore");
    return out;
}

QByteArray toDocument(const Snapshot &snapshot)
{
    return QJsonDocument(toJson(snapshot)).toJson(QJsonDocument::Indented);
}

namespace {

// Returning false lets a caller store the reason and leave in one statement. The error pointer
// must not be null.
bool fail(QString *error, const QString &why)
{
    *error = why;
    return false;
}

// Fills one key and checks it against the model named in the backup, not against the connected
// board. Malformed content is reported as damaged; a well-formed value outside the model's range
// gets a plain refusal. On failure k is left half filled.
bool keyFromJson(const QJsonValue &v, int index, const models::BoardModel &model, KeyState &k, QString *error)
{
    const QJsonObject o = v.toObject();
    const QString where = BoardBackup::tr("key %1").arg(index + 1);
    const auto damaged = [error](const QString &why) { return fail(error, BoardBackup::tr("damaged: ") + why); };
    uint code = 0;
    // The limit 0xFF makes the cast to one byte below lossless.
    if (!v.isObject() || !parseHex(o.value(QStringLiteral("scanCode")), 0xFF, code))
        return damaged(where + BoardBackup::tr(": no scan code"));
    k.scanCode = uchar(code);
    k.legend = o.value(QStringLiteral("legend")).toString();
    k.mode = modeFromName(o.value(QStringLiteral("mode")).toString());
    if (!k.mode)
        return damaged(BoardBackup::tr("%1 (%2): unknown mode \"%3\"").arg(where, k.legend, o.value(QStringLiteral("mode")).toString()));
    if (!parseTravelText(o.value(QStringLiteral("travel")), k.travel))
        return damaged(BoardBackup::tr("%1 (%2): bad actuation point").arg(where, k.legend));
    if (const QString why = outside(QStringLiteral("actuation point"), k.travel, model.travel); !why.isEmpty())
        return fail(error, QStringLiteral("%1 (%2): %3 on the %4").arg(where, k.legend, why, QLatin1String(model.name)));
    const QJsonValue codes = o.value(QStringLiteral("codes"));
    // Without codes the wanted state of a multi-code key would be undefined, so they are required
    // there and optional elsewhere.
    if (k.mode == byte(KeyMode::MultiCode) && !codes.isObject())
        return damaged(BoardBackup::tr("%1 (%2): multi-code key without codes").arg(where, k.legend));
    // A key of another mode may hold codes too; none given is none.
    if (!codes.isUndefined()) {
        if (!codes.isObject())
            return damaged(BoardBackup::tr("%1 (%2): bad codes").arg(where, k.legend));
        // Starting from a full list of empty slots makes unnamed slots empty and gives the list
        // its full length, which the assignment by slot number below relies on.
        k.codes = codesOr({});
        const QJsonObject c = codes.toObject();
        for (auto it = c.begin(); it != c.end(); ++it) {
            // The depth label is turned back into a slot by comparing it with each label
            // slotDepthText can give. A label that matches none leaves -1 and the key is refused.
            int slot = -1;
            for (int s = 0; s < protocol::kMultiCodeSlots; ++s)
                if (slotDepthText(s) == it.key())
                    slot = s;
            const QString name = it.value().toString();
            // keyNameToCode gives 0 both for an unknown name and for the name of code 0, so the
            // latter is let through by comparing the text.
            if (slot < 0 || name.isEmpty() || (keyNameToCode(name) == 0 && name != noEvent()))
                return damaged(BoardBackup::tr("%1 (%2): bad code %3=%4").arg(where, k.legend, it.key(), name));
            k.codes[slot] = name;
        }
    }
    // Sensitivities given for a key in another mode are not looked at.
    if (k.mode == byte(KeyMode::RapidTrigger)) {
        const QJsonValue rt = o.value(QStringLiteral("rapidTrigger"));
        if (rt.isObject()) {
            const QJsonObject r = rt.toObject();
            HostRecord::RapidTrigger values;
            if (!parseTravelText(r.value(QStringLiteral("press")), values.press)
                || !parseTravelText(r.value(QStringLiteral("release")), values.release)
                || !parseTravelText(r.value(QStringLiteral("deadZone")), values.deadZone))
                return damaged(BoardBackup::tr("%1 (%2): bad rapid-trigger values").arg(where, k.legend));
            // The first value out of range is the one reported, so each check runs only while no
            // reason has been found.
            QString why = outside(QStringLiteral("press sensitivity"), values.press, model.sensitivity);
            if (why.isEmpty())
                why = outside(QStringLiteral("release sensitivity"), values.release, model.sensitivity);
            if (why.isEmpty())
                why = outside(QStringLiteral("dead zone"), values.deadZone, model.deadZone);
            if (!why.isEmpty())
                return fail(error, QStringLiteral("%1 (%2): %3 on the %4").arg(where, k.legend, why, QLatin1String(model.name)));
            // Null or absent leaves the optional empty, which means unknown; any other type that
            // is not an object is refused.
            k.rapidTrigger = values;
        } else if (!rt.isNull() && !rt.isUndefined()) {
            return damaged(BoardBackup::tr("%1 (%2): bad rapid-trigger values").arg(where, k.legend));
        }
    }
    return true;
}

// Sets only the parts the document holds. A part left unset is later skipped by plan(), so an
// absent brightness does not reset the board's. The messages lack the word "damaged", which the
// caller puts in front.
bool lightingFromJson(const QJsonValue &v, HostRecord::Lighting &l, QString *error)
{
    if (v.isNull() || v.isUndefined())
        return true;
    const QJsonObject o = v.toObject();
    if (!v.isObject())
        return fail(error, BoardBackup::tr("bad lighting"));
    if (o.contains(QStringLiteral("effect"))) {
        const settingvalues::Effect *e = settingvalues::effectByWord(o.value(QStringLiteral("effect")).toString());
        if (!e)
            return fail(error, BoardBackup::tr("unknown light effect \"%1\"").arg(o.value(QStringLiteral("effect")).toString()));
        l.effect = e->code;
    }
    if (o.contains(QStringLiteral("colour"))) {
        settingvalues::Colour c;
        if (!settingvalues::parseColour(o.value(QStringLiteral("colour")).toString(), c))
            return fail(error, BoardBackup::tr("bad light colour"));
        l.colour = c;
    }
    if (o.contains(QStringLiteral("brightness"))) {
        // The default -1 is also what a string or a fraction gives, so one range check refuses
        // wrong types and wrong values alike.
        const int b = o.value(QStringLiteral("brightness")).toInt(-1);
        if (b < 0 || b > settingvalues::kMaxBrightness)
            return fail(error, BoardBackup::tr("bad light brightness"));
        l.brightness = uchar(settingvalues::kBrightnessBase + b);
    }
    if (o.contains(QStringLiteral("speed"))) {
        const int sp = o.value(QStringLiteral("speed")).toInt(-1);
        if (sp < 0 || sp >= int(settingvalues::kSpeedCodes.size()))
            return fail(error, BoardBackup::tr("bad light speed"));
        // The position indexes the code table, so it must be below the table's size; the check
        // above sees to that.
        l.speed = settingvalues::kSpeedCodes[size_t(sp)];
    }
    return true;
}

} // namespace

// Turns a file into a snapshot only if everything fits the model it names, so the later steps can
// index by position without asking again. It stops at the first problem and leaves out partly
// filled; use out only after true.
bool fromDocument(const QByteArray &data, Snapshot &out, QString *error)
{
    out = Snapshot{};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parse);
    if (parse.error != QJsonParseError::NoError)
        return fail(error, BoardBackup::tr("damaged: not JSON (%1 at byte %2)").arg(parse.errorString()).arg(parse.offset));
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        return fail(error, BoardBackup::tr("not an Orvanta backup"));
    const QJsonValue version = o.value(QStringLiteral("formatVersion"));
    // JSON numbers are doubles. A fraction such as 1.5 makes toInt() give 0, so the comparison
    // fails; 0 and negative numbers fail the last test.
    if (!version.isDouble() || version.toDouble() != double(version.toInt()) || version.toInt() < 1)
        return fail(error, BoardBackup::tr("damaged: no format version"));
    // A newer format is refused, because content it may have added would be silently dropped.
    // Lower versions go on to the checks below.
    if (version.toInt() > kFormatVersion)
        return fail(error, BoardBackup::tr("made by a newer Orvanta (format version %1; this one reads %2)")
                               .arg(version.toInt()).arg(kFormatVersion));

    out.model = o.value(QStringLiteral("model")).toString();
    const models::BoardModel *model = models::byName(out.model);
    if (!model)
        return fail(error, BoardBackup::tr("a backup of an unknown model \"%1\"").arg(out.model));
    out.pid = model->pid;
    out.firmware = o.value(QStringLiteral("firmware")).toString();
    out.date = QDateTime::fromString(o.value(QStringLiteral("date")).toString(), Qt::ISODate);

    const QJsonArray keys = o.value(QStringLiteral("keys")).toArray();
    const auto &layout = layouts::forModel(out.model);
    // Keys are matched by their place in the list, so the count has to be the layout's. Keys that
    // are no array read as an empty one and fail here too.
    if (keys.size() != int(layout.size()))
        return fail(error, BoardBackup::tr("damaged: %1 keys for the %2, which has %3").arg(keys.size()).arg(out.model).arg(layout.size()));
    for (int i = 0; i < keys.size(); ++i) {
        KeyState k;
        if (!keyFromJson(keys[i], i, *model, k, error))
            return false;
        // The scan code confirms that the entry belongs at this place; a list in another order
        // would put settings on the wrong keys.
        if (k.scanCode != layout[size_t(i)].scanCode)
            return fail(error, BoardBackup::tr("damaged: key %1 has scan code %2, the %3's key there has %4")
                                   .arg(i + 1).arg(hexByte(k.scanCode), out.model, hexByte(layout[size_t(i)].scanCode)));
        out.keys.push_back(k);
    }
    const settingvalues::Choice *shake = settingvalues::byWord(settingvalues::kAntiShake, o.value(QStringLiteral("antiShake")).toString());
    const settingvalues::Choice *rate = settingvalues::byWord(settingvalues::kReportRates, o.value(QStringLiteral("reportRate")).toString());
    if (!shake || !rate)
        return fail(error, BoardBackup::tr("damaged: bad debounce level or polling rate"));
    // Each choice has a value the board reports and another that the command takes. The snapshot
    // keeps the reported one, as read() does, and plan() looks up the other.
    out.antiShake = shake->reported;
    out.reportRate = rate->reported;
    // error serves as input and output here: the right side is built from the old message before
    // fail() overwrites it.
    if (!lightingFromJson(o.value(QStringLiteral("lighting")), out.lighting, error))
        return fail(error, BoardBackup::tr("damaged: ") + *error);
    if (!model->lighting && !out.lighting.empty())
        return fail(error, QStringLiteral("lighting for the %1, which has none").arg(out.model));
    const QJsonArray profiles = o.value(QStringLiteral("profiles")).toArray();
    // The loop below writes into a fixed array of this size, so more or fewer entries are refused
    // first.
    if (profiles.size() != protocol::kProfileSlots)
        return fail(error, BoardBackup::tr("damaged: not four profile descriptions"));
    for (int i = 0; i < profiles.size(); ++i) {
        const QJsonObject p = profiles[i].toObject();
        // Slots must be numbered 1, 2 and so on in order. An empty description is accepted, a
        // missing one is not.
        if (p.value(QStringLiteral("slot")).toInt() != i + 1 || !p.value(QStringLiteral("perform")).isString()
            || !p.value(QStringLiteral("adv")).isString())
            return fail(error, BoardBackup::tr("damaged: bad description of profile %1").arg(i + 1));
        out.profiles[size_t(i)] = {p.value(QStringLiteral("perform")).toString(), p.value(QStringLiteral("adv")).toString()};
    }
    return true;
}

bool fits(const Snapshot &backup, const QString &model, QString *refusal, QString *note)
{
    const models::BoardModel *from = models::byName(backup.model);
    const models::BoardModel *to = models::byName(model);
    // Layouts are compared by address: two models fit each other when they share one layout table,
    // not when their tables merely look alike. An unknown name on either side is refused before
    // that comparison.
    if (!from || !to || &layouts::forModel(backup.model) != &layouts::forModel(model)) {
        *refusal = BoardBackup::tr("a backup of a %1 (%2 keys) does not fit this %3 (%4 keys)")
                       .arg(backup.model).arg(from ? from->keyCount : 0).arg(model).arg(to ? to->keyCount : 0);
        return false;
    }
    // Cleared first, so the note is empty unless the two models differ in name.
    note->clear();
    if (backup.model != model)
        *note = BoardBackup::tr("a backup of a %1 restored to this %2: the two share their key layout").arg(backup.model, model);
    return true;
}

namespace {

QString legends(const Snapshot &want, const std::vector<int> &positions)
{
    QStringList out;
    for (int pos : positions)
        out << want.keys[size_t(pos)].legend;
    return out.join(QStringLiteral(", "));
}

// Describes each difference for the user. restore() takes an empty list as nothing to do and sends
// nothing, so a difference that plan() turns into a step must also give a line here. Keep the
// conditions of the two functions alike.
QStringList changeLines(const Snapshot &now, const Snapshot &want)
{
    QStringList out;
    for (size_t i = 0; i < want.keys.size() && i < now.keys.size(); ++i) {
        const KeyState &a = now.keys[i], &b = want.keys[i];
        if (!keyDiffers(a, b))
            continue;
        QStringList what;
        if (a.mode != b.mode)
            what << BoardBackup::tr("mode %1 -> %2").arg(modeText(a.mode), modeText(b.mode));
        if (a.travel != b.travel)
            what << BoardBackup::tr("actuation point %1 -> %2 mm").arg(travel::toText(a.travel), travel::toText(b.travel));
        // Also covers codes the key holds without using them, which get a wording of their own so
        // that the user does not expect the key to send them.
        if (codesOr(a.codes) != codesOr(b.codes)) {
            const QString from = codesText(codesOr(a.codes)), to = codesText(codesOr(b.codes));
            const QString none = BoardBackup::tr("none");
            what << (b.mode == byte(KeyMode::MultiCode)
                         ? BoardBackup::tr("codes %1 -> %2").arg(from.isEmpty() ? none : from, to.isEmpty() ? none : to)
                         : BoardBackup::tr("codes held but not in use %1 -> %2").arg(from.isEmpty() ? none : from, to.isEmpty() ? none : to));
        }
        if (b.mode == byte(KeyMode::RapidTrigger) && b.rapidTrigger && a.rapidTrigger != b.rapidTrigger)
            what << BoardBackup::tr("rapid trigger %1 -> %2").arg(rapidTriggerText(a.rapidTrigger), rapidTriggerText(b.rapidTrigger));
        out << BoardBackup::tr("%1: %2").arg(b.legend, what.join(BoardBackup::tr(", ")));
    }
    if (now.antiShake != want.antiShake)
        out << BoardBackup::tr("debounce %1 -> %2").arg(shown(choiceWord(settingvalues::kAntiShake, now.antiShake)),
                                                           shown(choiceWord(settingvalues::kAntiShake, want.antiShake)));
    if (now.reportRate != want.reportRate)
        out << BoardBackup::tr("polling rate %1 -> %2").arg(shown(choiceWord(settingvalues::kReportRates, now.reportRate)),
                                                            shown(choiceWord(settingvalues::kReportRates, want.reportRate)));
    const HostRecord::Lighting &la = now.lighting, &lb = want.lighting;
    // Only what the backup holds is compared. Effect and colour travel in one command, so a new
    // colour alone also counts as a change of effect. If this computer has noted nothing, the
    // backup's value counts as a change.
    if (lb.effect && (la.effect != lb.effect || (lb.colour && la.colour != lb.colour)))
        out << BoardBackup::tr("light effect %1%2").arg(shown(effectWord(*lb.effect)),
                                                       lb.colour ? QStringLiteral(" ") + settingvalues::colourText(*lb.colour) : QString());
    if (lb.brightness && la.brightness != lb.brightness)
        out << BoardBackup::tr("light brightness %1").arg(*lb.brightness - settingvalues::kBrightnessBase);
    if (lb.speed && la.speed != lb.speed)
        out << BoardBackup::tr("light speed %1").arg(settingvalues::speedPosition(*lb.speed));
    for (size_t i = 0; i < want.profiles.size(); ++i)
        if (now.profiles[i].perform != want.profiles[i].perform || now.profiles[i].adv != want.profiles[i].adv)
            out << BoardBackup::tr("description of profile %1").arg(i + 1);
    return out;
}

// Sets what all steps share: text says what is done, failure names the thing that could not be
// done. The fields a command needs are added by plan().
Step step(Step::Command command, const QString &text, const QString &failure)
{
    Step s;
    s.command = command;
    s.text = text;
    s.failure = failure;
    return s;
}

} // namespace

bool Step::operator==(const Step &o) const
{
    // descriptionsUnkept() finds performed steps with this comparison. A new field of Step has to
    // be added here, or steps differing only in it would count as the same.
    return command == o.command && keys == o.keys && travels == o.travels && rapidTrigger == o.rapidTrigger
        && codes == o.codes && code == o.code && colour == o.colour && slot == o.slot
        && description.perform == o.description.perform && description.adv == o.description.adv
        && text == o.text && failure == o.failure;
}

// Works on the two snapshots alone and sends nothing. The order of the steps matters: travels
// first, then the other modes, then codes, then the settings of the whole board, lighting and
// descriptions.
Plan plan(const Snapshot &now, const Snapshot &want)
{
    Plan p;
    p.changes = changeLines(now, want);

    std::vector<int> travels, shake, multi, held;
    // Keys with the same three values share one step. Two keys at 100/100/100 and one at
    // 50/100/100 give two steps, the 50 one first as the map sorts by value.
    std::map<std::array<quint16, 3>, std::vector<int>> rapid;
    for (size_t i = 0; i < want.keys.size() && i < now.keys.size(); ++i) {
        const KeyState &a = now.keys[i], &b = want.keys[i];
        const int pos = int(i);
        // Tested before the skip below, because a key may differ in nothing but codes it does not
        // use. A key going from multi-code to a fixed point without codes lands in both travels
        // and held: one step sets its mode, the other empties its slots.
        if (bindingDiffers(a, b))
            held.push_back(pos);
        if (!settingsDiffer(a, b))
            continue;
        // Only the travel frame sets mode 1 and a travel; the other modes follow with their own commands.
        if (a.travel != b.travel || b.mode == byte(KeyMode::Travel))
            travels.push_back(pos);
        // A key whose travel changes too is already in travels. Going from 1.00 mm fixed to 1.50
        // mm shake, it is first set to 1.50, which makes it fixed, and the later shake step gives
        // it its final mode.
        if (b.mode == byte(KeyMode::Shake))
            shake.push_back(pos);
        if (b.mode == byte(KeyMode::MultiCode))
            multi.push_back(pos);
        if (b.mode == byte(KeyMode::RapidTrigger)) {
            // The backup's values win; otherwise those noted on this computer are used again. The
            // mode's command needs values, so start values are the last resort and the user is
            // told.
            std::optional<HostRecord::RapidTrigger> r = b.rapidTrigger ? b.rapidTrigger : a.rapidTrigger;
            if (!r) {
                // The performance panel's start values.
                r = HostRecord::RapidTrigger{100, 100, 100};
                p.notes << BoardBackup::tr("%1: no rapid-trigger sensitivities recorded; set to 1.00 / 1.00 mm").arg(b.legend);
            }
            rapid[{r->press, r->release, r->deadZone}].push_back(pos);
        }
    }

    // Has to precede the other key steps: the travel frame puts its keys into mode 1, and coming
    // later it would undo the mode just set.
    if (!travels.empty()) {
        Step s = step(Step::Command::Travels, BoardBackup::tr("actuation point of %1").arg(legends(want, travels)), BoardBackup::tr("the actuation points"));
        s.keys = travels;
        // Holds a travel for every key by position, not only for those in s.keys, because send()
        // walks the keyboard's list and indexes this one alongside.
        for (const KeyState &k : want.keys)
            s.travels.push_back(k.travel);
        p.steps.push_back(s);
    }
    if (!shake.empty()) {
        Step s = step(Step::Command::Shake, BoardBackup::tr("shake mode on %1").arg(legends(want, shake)), BoardBackup::tr("the shake mode"));
        s.keys = shake;
        p.steps.push_back(s);
    }
    for (const auto &[values, positions] : rapid) {
        const HostRecord::RapidTrigger r{values[0], values[1], values[2]};
        Step s = step(Step::Command::RapidTrigger,
                      BoardBackup::tr("rapid trigger %1 on %2").arg(rapidTriggerText(r), legends(want, positions)),
                      BoardBackup::tr("the rapid-trigger settings"));
        s.keys = positions;
        s.rapidTrigger = r;
        p.steps.push_back(s);
    }
    // Each key has its own codes, and the command takes one aimed key, so there is one step for
    // each.
    for (int pos : multi) {
        const KeyState &k = want.keys[size_t(pos)];
        const QString codes = codesText(k.codes);
        Step s = step(Step::Command::MultiCode,
                      BoardBackup::tr("codes of %1: %2").arg(k.legend, codes.isEmpty() ? BoardBackup::tr("none") : codes),
                      BoardBackup::tr("the codes of %1").arg(k.legend));
        s.keys = {pos};
        s.codes = k.codes;
        p.steps.push_back(s);
    }
    // Comes after all mode changes, so the modes kept by these steps are already the wanted ones.
    for (int pos : held) {
        const KeyState &k = want.keys[size_t(pos)];
        const QString codes = codesText(codesOr(k.codes));
        Step s = step(Step::Command::Binding,
                      BoardBackup::tr("codes held by %1, not in use: %2").arg(k.legend, codes.isEmpty() ? BoardBackup::tr("none") : codes),
                      BoardBackup::tr("the codes of %1").arg(k.legend));
        s.keys = {pos};
        // A backup without codes gives a full list of empty slots, so this step clears what the
        // key still holds.
        s.codes = codesOr(k.codes);
        p.steps.push_back(s);
    }

    if (now.antiShake != want.antiShake) {
        Step s = step(Step::Command::AntiShake,
                      BoardBackup::tr("debounce %1").arg(shown(choiceWord(settingvalues::kAntiShake, want.antiShake))),
                      BoardBackup::tr("the debounce level"));
        const settingvalues::Choice *c = settingvalues::byReported(settingvalues::kAntiShake, want.antiShake);
        // A reported value without a command code becomes 0, which send() refuses to transmit and
        // reports as a failed step.
        s.code = c ? c->code : 0;
        p.steps.push_back(s);
    }
    if (now.reportRate != want.reportRate) {
        Step s = step(Step::Command::ReportRate,
                      BoardBackup::tr("polling rate %1").arg(shown(choiceWord(settingvalues::kReportRates, want.reportRate))),
                      BoardBackup::tr("the polling rate"));
        const settingvalues::Choice *c = settingvalues::byReported(settingvalues::kReportRates, want.reportRate);
        s.code = c ? c->code : 0;
        p.steps.push_back(s);
    }

    const HostRecord::Lighting &la = now.lighting, &lb = want.lighting;
    // The same condition as in changeLines, so a listed change and its step appear together.
    if (lb.effect && (la.effect != lb.effect || (lb.colour && la.colour != lb.colour))) {
        const settingvalues::Effect *e = settingvalues::effectByCode(*lb.effect);
        // The command needs a colour even if the backup has none: the one last noted here is kept,
        // and failing that the start colour is used.
        const settingvalues::Colour colour = lb.colour ? *lb.colour : la.colour ? *la.colour : settingvalues::kStartColour;
        // Effects that use no colour, and codes without an entry, are sent with black, and the
        // text leaves the colour out.
        const bool black = !e || e->colour == settingvalues::ColourUse::None;
        Step s = step(Step::Command::LightEffect,
                      BoardBackup::tr("light effect %1%2").arg(shown(effectWord(*lb.effect)),
                                                              black ? QString() : QStringLiteral(" ") + settingvalues::colourText(colour)),
                      BoardBackup::tr("the light effect"));
        s.code = *lb.effect;
        s.colour = black ? settingvalues::Colour{0, 0, 0} : colour;
        p.steps.push_back(s);
    }
    if (lb.brightness && la.brightness != lb.brightness) {
        Step s = step(Step::Command::LightBrightness,
                      BoardBackup::tr("light brightness %1").arg(*lb.brightness - settingvalues::kBrightnessBase),
                      BoardBackup::tr("the light brightness"));
        // The step carries the command value with its base included; the text above shows the
        // position from 0.
        s.code = *lb.brightness;
        p.steps.push_back(s);
    }
    if (lb.speed && la.speed != lb.speed) {
        Step s = step(Step::Command::LightSpeed, BoardBackup::tr("light speed %1").arg(settingvalues::speedPosition(*lb.speed)),
                      BoardBackup::tr("the light speed"));
        s.code = *lb.speed;
        p.steps.push_back(s);
    }

    for (size_t i = 0; i < want.profiles.size(); ++i) {
        const Profile &a = now.profiles[i], &b = want.profiles[i];
        // Compared by slot. Both parts are written together, so a change in either one sends the
        // whole description.
        if (a.perform == b.perform && a.adv == b.adv)
            continue;
        Step s = step(Step::Command::Description, BoardBackup::tr("description of profile %1").arg(i + 1),
                      BoardBackup::tr("the description of profile %1").arg(i + 1));
        s.slot = int(i + 1);
        s.description = b;
        p.steps.push_back(s);
    }
    return p;
}

namespace {

// Turns one step into a call on the keyboard object. The key commands take their targets from the
// flags and values left on the key objects, so these are set before each call. False means the
// step was not done.
bool send(Keyboard &kb, const Step &s)
{
    const QList<SingleKey *> keys = kb.usKeyList();
    switch (s.command) {
    case Step::Command::Travels:
        mark(kb, s.keys);
        // Marked keys get their travel and all others the text 0. This overwrites the travels the
        // key objects held, so they no longer tell the board's state until the next query.
        for (int i = 0; i < keys.size() && size_t(i) < s.travels.size(); ++i)
            keys[i]->setDeep(keys[i]->allowTouchConfig() ? travel::toText(s.travels[size_t(i)]) : QStringLiteral("0"));
        return kb.triggleDepthCommand();
    case Step::Command::Shake:
        mark(kb, s.keys);
        return kb.shakeCommand();
    case Step::Command::RapidTrigger:
        mark(kb, s.keys);
        return kb.setRtModeCommand(travel::toText(s.rapidTrigger.press), travel::toText(s.rapidTrigger.release),
                                   travel::toText(s.rapidTrigger.deadZone));
    case Step::Command::MultiCode:
    case Step::Command::Binding: {
        // These two steps carry exactly one position, as plan() builds them.
        const int pos = s.keys.front();
        if (s.command == Step::Command::MultiCode) {
            mark(kb, {pos});
            // Changed on the key object before the call, so that the key joins the multi-code keys
            // when the key-mode frame goes out. The other keys keep what carryOut has just read
            // from the board.
            keys[pos]->setKeyMode(byte(KeyMode::MultiCode));
        } else {
            // No key joins the multi-code keys: the key-mode frame keeps every mode, and the
            // multi-code frame writes the binding alone.
            mark(kb, {});
        }
        QVariantMap map{{QStringLiteral("aimKey"), int(keys[pos]->scanCode())}};
        // The editor's six fields; a seventh code goes along only when there is one.
        for (int k = 0; k < protocol::kMultiCodeSlots; ++k) {
            // value() gives an empty variant past the end of a short list, so a missing slot
            // counts as an empty one.
            const QString name = s.codes.value(k).toString();
            const bool empty = name.isEmpty() || name == noEvent();
            if (k == protocol::kMultiCodeSlots - 1 && empty)
                break;
            // Fields count from 1. A key with a code in its first slot alone gives that name as
            // key1 and 0 as key2 to key6, with no field for the last slot.
            map.insert(QStringLiteral("key%1").arg(k + 1), empty ? QStringLiteral("0") : name);
        }
        return kb.multiCodeCommand(map);
    }
    case Step::Command::AntiShake:
        // Code 0 means plan() found no command for the wanted level; it counts as a failure and
        // nothing is sent.
        return s.code && kb.setAntiShake(s.code);
    case Step::Command::ReportRate:
        return s.code && kb.setReportRate(s.code);
    case Step::Command::LightEffect:
        return kb.setBacklitEffect(s.code, s.colour[0], s.colour[1], s.colour[2]);
    case Step::Command::LightBrightness:
        // Brightness and speed share one command; the one this step does not set is passed as 0.
        return kb.setLampBrightnessSpeed(s.code, 0);
    case Step::Command::LightSpeed:
        return kb.setLampBrightnessSpeed(0, s.code);
    case Step::Command::Description:
        // "未设定" is how an empty description reads; put it back empty.
        if (s.description.perform == kNotSet && s.description.adv == kNotSet)
            return kb.delUserFavourite(s.slot);
        return kb.saveUserFavourite(s.slot, s.description.perform, s.description.adv);
    }
    return false;
}

// Steps whose values the board cannot report, so the host record notes them.
bool notesHostRecord(Step::Command c)
{
    // After these steps carryOut asks whether the note could be written. A new command whose value
    // the board does not report belongs in this list too.
    return c == Step::Command::RapidTrigger || c == Step::Command::LightEffect
        || c == Step::Command::LightBrightness || c == Step::Command::LightSpeed;
}

} // namespace

// Sends the steps in order and stops at the first that the board does not take. Nothing is rolled
// back: performed then lists what is already done. performed and failed must not be null, while
// unkept may be.
bool carryOut(Keyboard &kb, const Plan &plan, std::vector<Step> *performed, QString *failed, QStringList *unkept)
{
    for (const Step &s : plan.steps) {
        // As the advanced tab: the modes first, so keys already sending several codes stay so.
        if ((s.command == Step::Command::MultiCode || s.command == Step::Command::Binding) && !readModes(kb))
            return fail(failed, BoardBackup::tr("the key-mode query"));
        // Any mode query comes before this call, because send() changes modes on the key objects
        // that the query would overwrite.
        const bool sent = send(kb, s);
        // The board has no part in a description: one the store refused leaves the rest to do.
        if (s.command == Step::Command::Description) {
            if (!sent && unkept)
                *unkept << QStringLiteral("%1 not written: %2 cannot be written").arg(s.text, Keyboard::profileStorePath());
            // A refused description stays out of performed, which is how descriptionsUnkept()
            // finds it later.
            if (sent)
                performed->push_back(s);
            continue;
        }
        if (!sent)
            return fail(failed, s.failure);
        // The board has taken the value by now, so a note that failed is only reported and the
        // step still counts as performed.
        if (unkept && notesHostRecord(s.command) && !kb.hostRecordError().isEmpty())
            *unkept << QStringLiteral("%1 not noted for later backups: %2").arg(s.text, kb.hostRecordError());
        performed->push_back(s);
    }
    return true;
}

// Compares only what the board reports. Sensitivities and lighting would merely repeat the host
// record, and descriptions are not held by the board, so none of them is checked here.
QStringList mismatches(const Snapshot &board, const Snapshot &want)
{
    QStringList out;
    for (size_t i = 0; i < want.keys.size() && i < board.keys.size(); ++i) {
        const KeyState &a = board.keys[i], &b = want.keys[i];
        if (a.mode != b.mode)
            out << BoardBackup::tr("%1: mode %2 in the backup, board reports %3").arg(b.legend, modeText(b.mode), modeText(a.mode));
        if (a.travel != b.travel)
            out << BoardBackup::tr("%1: actuation point %2 mm in the backup, board reports %3 mm")
                       .arg(b.legend, travel::toText(b.travel), travel::toText(a.travel));
        // If a wanted multi-code key has the wrong mode, that line says enough and its codes are
        // skipped. For other wanted modes the codes are compared even when the mode is wrong.
        if ((a.mode == b.mode || b.mode != byte(KeyMode::MultiCode)) && codesOr(a.codes) != codesOr(b.codes)) {
            // From here to the end of the block, want is this text and hides the snapshot of the
            // same name.
            const QString want = codesText(codesOr(b.codes)), have = codesText(codesOr(a.codes));
            out << BoardBackup::tr("%1: codes %2 in the backup, board reports %3")
                       .arg(b.legend, want.isEmpty() ? BoardBackup::tr("none") : want, have.isEmpty() ? BoardBackup::tr("none") : have);
        }
    }
    if (board.antiShake != want.antiShake)
        out << BoardBackup::tr("debounce %1 in the backup, board reports %2")
                   .arg(shown(choiceWord(settingvalues::kAntiShake, want.antiShake)), shown(choiceWord(settingvalues::kAntiShake, board.antiShake)));
    if (board.reportRate != want.reportRate)
        out << BoardBackup::tr("polling rate %1 in the backup, board reports %2")
                   .arg(shown(choiceWord(settingvalues::kReportRates, want.reportRate)), shown(choiceWord(settingvalues::kReportRates, board.reportRate)));
    return out;
}

bool RestoreResult::descriptionsUnkept() const
{
    // Goes by what was performed, so it has meaning only after carryOut ran; following a dry run
    // each planned description would seem not kept.
    for (const Step &s : plan.steps)
        if (s.command == Step::Command::Description && std::find(performed.begin(), performed.end(), s) == performed.end())
            return true;
    return false;
}

// The whole course of a restore: check the fit, read, plan, write, read again, compare. A dry run
// leaves after the plan with nothing written. The outcome tells how far it came, and reason,
// mismatches or unkept hold the details.
RestoreResult restore(Keyboard &kb, const HostRecord *record, const Snapshot &backup, bool dryRun)
{
    RestoreResult r;
    QString note;
    // Refused before any query is sent, with the outcome r starts with.
    if (!fits(backup, kb.mode(), &r.reason, &note))
        return r;
    // Held from the first read to the read-back: no other program's change comes between.
    const models::BoardModel *model = models::byName(kb.mode());
    // read() takes a hold of its own inside this one. Without the outer hold the board would be
    // free between the reads and the writes, and the plan could be out of date when sent.
    const BoardHold hold(model ? int(model->pid) : 0);
    if (!note.isEmpty())
        r.notes << note;
    Snapshot now;
    if (!read(kb, record, now, &r.reason)) {
        r.outcome = RestoreResult::ReadFailed;
        return r;
    }
    r.plan = plan(now, backup);
    // An empty change list gives NothingToDo even in a dry run, so a preview can say that there is
    // nothing to restore.
    if (r.plan.changes.isEmpty() || dryRun) {
        r.outcome = r.plan.changes.isEmpty() ? RestoreResult::NothingToDo : RestoreResult::DryRun;
        return r;
    }
    r.notes << r.plan.notes;
    // On failure performed and unkept still tell what happened before the failing step.
    if (!carryOut(kb, r.plan, &r.performed, &r.reason, &r.unkept)) {
        r.outcome = RestoreResult::WriteFailed;
        return r;
    }
    Snapshot after;
    if (!read(kb, record, after, &r.reason)) {
        // Added so that the reason differs from a failed first read: here the steps have been sent
        // and only the check is lacking.
        r.reason += QStringLiteral(" of the read-back");
        r.outcome = RestoreResult::ReadFailed;
        return r;
    }
    r.mismatches = mismatches(after, backup);
    // Success is judged by a fresh read and not by the commands' own results, so a setting the
    // board took but did not keep ends as Mismatch.
    r.outcome = r.mismatches.isEmpty() ? RestoreResult::Restored : RestoreResult::Mismatch;
    return r;
}

} // namespace boardbackup
