// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands that read and change the board. Each sends the frames the window's panels
// send for the same change; sets of something the board can report are read back after.
#include "device/protocol/protocol.h"
#include "device/protocol/settingvalues.h"
#include "keys/keynames.h"
#include "keys/keyselection.h"
#include "keys/traveltext.h"
#include "device/backup/boardbackup.h"
#include "tools/ctl/session.h"
#include "tools/ctl/verify.h"

#include <QFileInfo>
#include <algorithm>
#include <QJsonArray>
#include <QRegularExpression>

namespace ctl {

namespace {

using settingvalues::Choice;

const QCommandLineOption kNoVerify(QStringLiteral("no-verify"), QStringLiteral("Do not read the values back."));

// What get and set name, in the words of the window's English pages; the words used before
// stay accepted, since scripts use them.
enum class What { Actuation, Modes, RapidTrigger, MultiCode, Debounce, PollingRate, Light, All };
// One row describes a setting for lookup, help and usage alike, so a new word is added in this
// table and then handled in runGet and runSet.
struct Word
{
    What what;
    const char *name;
    // Other spellings that findWord accepts. They are not listed by wordList, and a free place
    // holds null, which the lookup skips.
    std::array<const char *, 2> aliases;
    const char *setArgs;   // what set takes after the word; null: set does not take it
    bool get;
};
// The order of the rows is the order in which the words appear in the help and in the error
// messages. Light cannot be read from the board, so get is false there; modes and all have no
// setArgs, so set does not know them.
constexpr Word kWords[] = {
    {What::Actuation, "actuation", {{"travel", "actuation-point"}}, "KEYS MM", true},
    {What::Modes, "modes", {{"mode", nullptr}}, nullptr, true},
    {What::RapidTrigger, "rt", {{"rapid-trigger", nullptr}}, "KEYS PRESS RELEASE", true},
    {What::MultiCode, "multicode", {{"multi-code", nullptr}}, "KEY [0.5=NAME] ... [3.5=NAME]", true},
    {What::Debounce, "debounce", {{"antishake", "anti-shake"}}, "low|mid|high", true},
    {What::PollingRate, "polling-rate", {{"rate", "report-rate"}}, "1k|2k|4k|8k", true},
    {What::Light, "light", {{"lighting", nullptr}}, "EFFECT [--colour #RRGGBB] [--brightness 0-6] [--speed 0-2]", false},
    {What::All, "all", {{nullptr, nullptr}}, nullptr, true},
};

// Rows that do not serve the wanted direction are passed over before any name is compared, so "set
// modes" and "get light" come back as null just like a misspelt word. The match is exact and
// case-sensitive, and an empty string matches no row. The pointer leads into the constant table
// and stays valid.
const Word *findWord(const QString &typed, bool forSet)
{
    for (const Word &w : kWords) {
        if (forSet ? !w.setArgs : !w.get)
            continue;
        if (typed == QLatin1String(w.name))
            return &w;
        for (const char *alias : w.aliases)
            if (alias && typed == QLatin1String(alias))
                return &w;
    }
    return nullptr;
}

// "actuation, modes, rt, multicode, debounce, polling-rate or all"
QString wordList(bool forSet)
{
    // The last name is taken off to be joined with "or" instead of a comma: for set this gives
    // "actuation, rt, multicode, debounce, polling-rate or light". takeLast needs a non-empty
    // list, so at least one row must serve each direction.
    QStringList names;
    for (const Word &w : kWords)
        if (forSet ? w.setArgs != nullptr : w.get)
            names << QString::fromLatin1(w.name);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The help's usage line after "orvanta-ctl ": the word as typed, with what it takes.
QString setUsage(const QStringList &args)
{
    // The word is repeated as the user typed it, so "travel" gives "set travel KEYS MM" and not
    // the main name. Without a known word the general form is returned.
    const Word *w = args.isEmpty() ? nullptr : findWord(args[0], true);
    if (!w)
        return QStringLiteral("set actuation|rt|multicode|debounce|polling-rate|light ...");
    return QStringLiteral("set %1 %2").arg(args[0], QLatin1String(w->setArgs));
}

QString getUsage(const QStringList &args)
{
    const Word *w = args.isEmpty() ? nullptr : findWord(args[0], false);
    if (!w)
        return QStringLiteral("get actuation|modes|rt|multicode|debounce|polling-rate|all [KEYS]");
    // Debounce and polling rate belong to the board as a whole, so they take no keys: "rate" gives
    // "get rate", while "mode" gives "get mode [KEYS]". runGet applies the same split when it
    // checks its arguments, and the two must agree.
    const bool perKey = w->what != What::Debounce && w->what != What::PollingRate;
    return QStringLiteral("get %1%2").arg(args[0], perKey ? QStringLiteral(" [KEYS]") : QString());
}

// Legends are UTF-8 and may hold characters outside ASCII, unlike the setting words, which are
// read as Latin-1.
QString keyLabel(const layouts::KeyDef &key)
{
    return QString::fromUtf8(key.legend);
}

// Positions are indexes into the layout, and their order is kept. The callers connect the session
// first and pass positions that were found in that same layout, so there is no range check here.
QStringList labels(const Session &s, const std::vector<int> &positions)
{
    QStringList out;
    for (int i : positions)
        out << keyLabel(s.layout()[size_t(i)]);
    return out;
}

// Parses KEYS against the board's layout; reports and returns false when it names no key.
bool selectKeys(Session &s, const QString &keys, std::vector<int> &positions)
{
    // On an error the message is already given through usage() and the caller's positions are left
    // alone, so the caller just returns Usage. The message names the model because the same key
    // text may be valid on another board.
    const keyselection::Selection sel = keyselection::parse(keys, s.layout());
    if (!sel.ok()) {
        s.usage(QStringLiteral("%1 on the %2").arg(sel.error, QString::fromLatin1(s.model().name)));
        return false;
    }
    positions = sel.positions;
    return true;
}

// Callers test the result as a truth value and return it when it is not zero. This depends on Done
// being 0 and on the usage code being something else.
int positional(const QCommandLineParser &p, int count, const char *what, Session &s)
{
    if (positionals(p).size() != count)
        return s.usage(QStringLiteral("expected %1 (see --help)").arg(QString::fromLatin1(what)));
    return Done;
}

// ---- info ----------------------------------------------------------------------------------

void setupInfo(QCommandLineParser &) {}

int runInfo(Session &s, const QCommandLineParser &p)
{
    if (int rc = positional(p, 0, "no arguments", s))
        return rc;
    if (!s.connect())
        return NoBoard;
    const QString version = s.keyboard().getFirmwareVer();
    // An empty version alone is not an error, since the board may answer without one; the text
    // then says "(not reported)" and the JSON holds an empty string. It counts as a refusal only
    // when the access also has an open error to tell.
    if (version.isEmpty() && !s.access()->openError().isEmpty())
        return s.refused(QStringLiteral("the firmware version query"));
    // Padded with zeros to four hexadecimal digits, so 0xd68 is shown as 0x0d68.
    const QString pid = QStringLiteral("0x%1").arg(s.model().pid, 4, 16, QLatin1Char('0'));
    const QString location = s.access()->location();
    if (s.json) {
        s.printJson({{QStringLiteral("model"), QString::fromLatin1(s.model().name)},
                     {QStringLiteral("productId"), pid},
                     {QStringLiteral("keys"), s.model().keyCount},
                     {QStringLiteral("firmware"), version},
                     {QStringLiteral("location"), location}});
    } else {
        s.out << "model:      " << s.model().name << "\n"
              << "product:    " << pid << " (vendor 0x0f39)\n"
              << "keys:       " << s.model().keyCount << "\n"
              << "firmware:   " << (version.isEmpty() ? QStringLiteral("(not reported)") : version) << "\n"
              << "reached at: " << location << "\n";
    }
    return Done;
}

// ---- get -----------------------------------------------------------------------------------

void setupGet(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("what"), wordList(false)
                                + QStringLiteral(" (travel, antishake and rate are taken for actuation, debounce and polling-rate)."));
    p.addPositionalArgument(QStringLiteral("keys"), QStringLiteral("The keys to show (default: all)."), QStringLiteral("[KEYS]"));
}

// Arguments are checked first, then every query that is wanted runs, and only after that is
// anything printed. A query that fails halfway therefore ends the command without a half-filled
// table or a broken JSON document.
int runGet(Session &s, const QCommandLineParser &p)
{
    const QStringList args = positionals(p);
    const Word *word = args.isEmpty() ? nullptr : findWord(args[0], false);
    // findWord is not called with an empty list, so the null test also covers a missing word, and
    // args[0] can be used freely below.
    if (!word || args.size() > 2)
        return s.usage(QStringLiteral("get what? ") + wordList(false));
    const What what = word->what;
    const bool perKey = what != What::Debounce && what != What::PollingRate;
    if (!perKey && args.size() > 1)
        return s.usage(QStringLiteral("get %1 takes no keys").arg(args[0]));
    if (!s.connect())
        return NoBoard;
    std::vector<int> positions;
    // The key text can be resolved only after connecting, because the layout is that of the
    // attached model. Leaving the keys out is the same as typing "all".
    if (perKey && !selectKeys(s, args.size() > 1 ? args[1] : QStringLiteral("all"), positions))
        return Usage;

    const bool all = what == What::All;
    // Rapid trigger and multi-code also read the modes, since the mode tells whether such a
    // setting is in force on a key. "all" leaves the rapid-trigger values out: they come from the
    // host record and not from the board.
    const bool wantModes = all || what == What::Modes || what == What::RapidTrigger || what == What::MultiCode;
    const bool wantTravel = all || what == What::Actuation;
    const bool wantBindings = all || what == What::MultiCode;
    const bool wantRt = what == What::RapidTrigger;
    const bool wantShake = all || what == What::Debounce;
    const bool wantRate = all || what == What::PollingRate;

    if (wantModes && !s.readModes())
        return s.refused(QStringLiteral("the key-mode query"));
    if (wantTravel && !s.readTravels())
        return s.refused(QStringLiteral("the actuation point query"));
    const QList<SingleKey *> keys = s.keyboard().usKeyList();
    // Filled only for keys in multi-code mode, by position. The output tests count(i) before it
    // uses bindings[i], because operator[] on a map would add an empty entry for a key that was
    // never queried.
    std::map<int, QVariantList> bindings;
    if (wantBindings) {
        for (int i : positions) {
            // This relies on readModes() having refreshed the keys above. Both settings that want
            // bindings also want modes, and that link has to hold if the conditions change.
            if (keys[i]->keyMode() != protocol::byte(protocol::KeyMode::MultiCode))
                continue;
            const QVariantList names = s.keyboard().getMultiCodeValue(i);
            // An empty list stands for a failed query here, not for a key without codes, so the
            // command stops instead of showing the key as unbound.
            if (names.isEmpty())
                return s.refused(QStringLiteral("the multi-code query of %1").arg(keys[i]->legend()));
            bindings[i] = names;
        }
    }
    const HostRecord::Values recorded = wantRt ? s.record().load(QString::fromLatin1(s.model().name)) : HostRecord::Values{};
    uchar shake = 0, rate = 0;
    // Zero means that the query got no answer. The assignment sits behind the &&, so the board is
    // asked only when the value is wanted, and otherwise the variable keeps its 0 without being
    // shown.
    if (wantShake && !(shake = s.keyboard().getAntiShake()))
        return s.refused(QStringLiteral("the debounce query"));
    if (wantRate && !(rate = s.keyboard().getReportRate()))
        return s.refused(QStringLiteral("the polling-rate query"));
    // The lookup uses the value the board reports, which the table holds apart from the code that
    // is sent to set it. A value without an entry is shown as its plain number, so a board with
    // other settings can still be read.
    const Choice *shakeChoice = settingvalues::byReported(settingvalues::kAntiShake, shake);
    const Choice *rateChoice = settingvalues::byReported(settingvalues::kReportRates, rate);
    const QString shakeWord = shakeChoice ? QString::fromLatin1(shakeChoice->word) : QString::number(shake);
    const QString rateWord = rateChoice ? QString::fromLatin1(rateChoice->word) : QString::number(rate);

    if (s.json) {
        QJsonObject root{{QStringLiteral("model"), QString::fromLatin1(s.model().name)}};
        // Board-wide settings get no "keys" array at all, so "get debounce" yields just the model
        // and its one value.
        if (perKey) {
            QJsonArray rows;
            for (int i : positions) {
                const SingleKey *key = keys[i];
                QJsonObject row{{QStringLiteral("legend"), key->legend()},
                                {QStringLiteral("scanCode"), keyselection::scanCodeText(key->scanCode())}};
                if (wantModes)
                    row.insert(QStringLiteral("mode"), boardbackup::modeName(key->keyMode()));
                if (wantTravel)
                    row.insert(QStringLiteral("travel"), key->deep());
                if (wantBindings && bindings.count(i))
                    row.insert(QStringLiteral("codes"), boardbackup::codesJson(bindings[i]));
                if (wantRt) {
                    // The record is keyed by scan code, not by position as the bindings are. A key
                    // that has no entry still gets a "rapidTrigger" field, set to null, so each
                    // row of this query has the same fields.
                    const auto it = recorded.rapidTrigger.find(key->scanCode());
                    // As a backup holds it: the values last set here, or null.
                    if (it != recorded.rapidTrigger.end())
                        row.insert(QStringLiteral("rapidTrigger"),
                                   QJsonObject{{QStringLiteral("press"), travelText(it->second.press)},
                                               {QStringLiteral("release"), travelText(it->second.release)},
                                               {QStringLiteral("deadZone"), travelText(it->second.deadZone)},
                                               {QStringLiteral("origin"), QLatin1String(boardbackup::kLastSetHere)}});
                    else
                        row.insert(QStringLiteral("rapidTrigger"), QJsonValue());
                }
                rows.append(row);
            }
            root.insert(QStringLiteral("keys"), rows);
        }
        if (wantShake)
            root.insert(QStringLiteral("antiShake"), shakeWord);
        if (wantRate)
            root.insert(QStringLiteral("reportRate"), rateWord);
        s.printJson(root);
        return Done;
    }

    if (perKey) {
        // A negative width pads on the right. The header and the cells have to use the same widths
        // to stay aligned: 12 for the legend, 13 for the mode, and for the other padded columns
        // the length of their title, such as 9 for "Actuation".
        QStringList head{QStringLiteral("%1").arg(QStringLiteral("Key"), -12), QStringLiteral("Scan")};
        if (wantModes)
            head << QStringLiteral("%1").arg(QStringLiteral("Mode"), -13);
        if (wantTravel)
            head << QStringLiteral("Actuation");
        if (wantRt)
            head << QStringLiteral("Press") << QStringLiteral("Release") << QStringLiteral("Dead zone (last set here)");
        if (wantBindings)
            head << QStringLiteral("Codes");
        s.out << head.join(QLatin1Char(' ')).trimmed() << "\n";
        for (int i : positions) {
            const SingleKey *key = keys[i];
            QStringList cells{QStringLiteral("%1").arg(key->legend(), -12), keyselection::scanCodeText(key->scanCode())};
            if (wantModes)
                cells << QStringLiteral("%1").arg(boardbackup::modeText(key->keyMode()), -13);
            if (wantTravel)
                cells << QStringLiteral("%1").arg(key->deep(), -9);
            if (wantRt) {
                const auto it = recorded.rapidTrigger.find(key->scanCode());
                // Keys without recorded values show dashes padded to the widths of "Press" and
                // "Release", which keeps the columns after them in place.
                if (it != recorded.rapidTrigger.end())
                    cells << QStringLiteral("%1").arg(travelText(it->second.press), -5)
                          << QStringLiteral("%1").arg(travelText(it->second.release), -7)
                          << travelText(it->second.deadZone);
                else
                    cells << QStringLiteral("-    ") << QStringLiteral("-      ") << QStringLiteral("-");
            }
            if (wantBindings && bindings.count(i))
                cells << boardbackup::codesText(bindings[i]);
            // trimmed() takes off the padding that the last cell of a row carries, so lines do not
            // end in spaces.
            s.out << cells.join(QLatin1Char(' ')).trimmed() << "\n";
        }
    }
    if (wantShake)
        s.out << "debounce: " << shakeWord << "\n";
    if (wantRate)
        s.out << "polling rate: " << rateWord << "\n";
    return Done;
}

// ---- set -----------------------------------------------------------------------------------

void setupSet(QCommandLineParser &p)
{
    // The forms are built from the table, one for each word that set takes, so the help cannot
    // differ from what findWord accepts.
    QStringList forms;
    for (const Word &w : kWords)
        if (w.setArgs)
            forms << QStringLiteral("%1 %2").arg(QLatin1String(w.name), QLatin1String(w.setArgs));
    p.addPositionalArgument(QStringLiteral("what"), forms.join(QStringLiteral(" |\n"))
                                + QStringLiteral("\n(travel, antishake and rate are taken for actuation, debounce and polling-rate)"));
    p.addPositionalArgument(QStringLiteral("values"), QString(), QStringLiteral("..."));
    p.addOption(kNoVerify);
    // Both spellings belong to one option, so asking the parser for "colour" also finds a value
    // given as --color.
    p.addOption({QStringList{QStringLiteral("colour"), QStringLiteral("color")}, QStringLiteral("Colour of the light effect (default: the one last set here, else #00FF80)."),
                 QStringLiteral("#RRGGBB")});
    // The parser takes any text as the value; setLight checks the range, as it does for the speed.
    p.addOption({QStringLiteral("brightness"), QStringLiteral("Brightness of the light, 0 to 6."), QStringLiteral("0-6")});
    p.addOption({QStringLiteral("speed"), QStringLiteral("Speed of the light effect, 0 to 2."), QStringLiteral("0-2")});
}

// Callers pass the verify flag itself as the last argument. That is correct because a failed
// verification has returned before this point, so reaching it with the flag set means that the
// values were read back. JSON states the flag either way, while the text mentions it only when it
// is true.
void report(Session &s, const QString &text, const QJsonObject &json, bool verified)
{
    if (s.json) {
        QJsonObject o = json;
        o.insert(QStringLiteral("verified"), verified);
        s.printJson(o);
    } else {
        s.out << text << (verified ? QStringLiteral(" (read back)") : QString()) << "\n";
    }
}

// The form is checked before connecting, the keys and the distance after it, since the layout and
// the permitted travel range both depend on the model. Nothing is sent until all of them have
// passed.
int setTravel(Session &s, const QString &typed, const QStringList &a, bool verify)
{
    if (a.size() != 2)
        return s.usage(QStringLiteral("set %1 KEYS MM").arg(typed));
    if (!s.connect())
        return NoBoard;
    std::vector<int> positions;
    if (!selectKeys(s, a[0], positions))
        return Usage;
    quint16 count = 0;
    QString error;
    if (!parseTravel(a[1], s.model().travel.min, s.model().travel.max, QStringLiteral("actuation point"), count, error))
        return s.usage(error + QStringLiteral(" on the ") + QString::fromLatin1(s.model().name));

    // As the travel column's set button leaves the keys: addressed ones carry the travel.
    s.mark(positions);
    // Every key is visited, not just the chosen ones: those left out get "0", so a travel they
    // held earlier does not stay behind. The marks have to be set before this loop, which tells
    // the keys apart by them.
    const QList<SingleKey *> keys = s.keyboard().usKeyList();
    for (SingleKey *key : keys)
        key->setDeep(key->allowTouchConfig() ? travelText(count) : QStringLiteral("0"));
    const QString keyList = labels(s, positions).join(QStringLiteral(", "));
    // The command sends two frames, so it can fail with the mode already changed. One finished
    // frame is reported as the fixed mode on these keys; with none finished, nothing was changed
    // and only the refusal is shown.
    if (!s.keyboard().triggleDepthCommand()) {
        // The key-mode frame went before the travel frame.
        if (s.keyboard().progress().done >= 1)
            s.wrote(QStringLiteral("mode fixed on %1").arg(keyList));
        return s.refused(QStringLiteral("the travel"));
    }
    s.wrote(QStringLiteral("actuation point %1 mm on %2").arg(travelText(count), keyList));

    if (verify) {
        Verifier v(s);
        // The mode is compared first, and the || keeps the travels from being compared when it is
        // wrong. Mode 1 is the fixed mode that the command switches the keys to.
        if (!v.modes(positions, 1) || !v.travels(positions, count))
            return v.result();
        if (!v.clean())
            return v.result();
    }
    report(s, QStringLiteral("actuation point %1 mm on %2").arg(travelText(count), labels(s, positions).join(QStringLiteral(", "))),
           {{QStringLiteral("travel"), travelText(count)}, {QStringLiteral("keys"), QJsonArray::fromStringList(labels(s, positions))}},
           verify);
    return Done;
}

// Works like setTravel, but with two distances checked against the model's sensitivity range. The
// values are passed on and reported through travelText, so the user sees the parsed value and not
// the spelling that was typed.
int setRt(Session &s, const QString &typed, const QStringList &a, bool verify)
{
    if (a.size() != 3)
        return s.usage(QStringLiteral("set %1 KEYS PRESS RELEASE").arg(typed));
    if (!s.connect())
        return NoBoard;
    std::vector<int> positions;
    if (!selectKeys(s, a[0], positions))
        return Usage;
    quint16 press = 0, release = 0;
    QString error;
    const QString on = QStringLiteral(" on the ") + QString::fromLatin1(s.model().name);
    // The || stops at the first value that does not parse, so the error text belongs to that one:
    // with both wrong, only the press sensitivity is reported.
    if (!parseTravel(a[1], s.model().sensitivity.min, s.model().sensitivity.max, QStringLiteral("press sensitivity"), press, error)
        || !parseTravel(a[2], s.model().sensitivity.min, s.model().sensitivity.max, QStringLiteral("release sensitivity"), release, error))
        return s.usage(error + on);

    s.mark(positions);
    // The performance panel has no control for the dead zone: it always sends 1.00.
    const QString rtText = QStringLiteral("rapid trigger %1 / %2 mm on ").arg(travelText(press), travelText(release));
    if (!s.keyboard().setRtModeCommand(travelText(press), travelText(release), QStringLiteral("1.00"))) {
        // Key by key in the key order, after the key-mode frame.
        const Keyboard::Progress got = s.keyboard().progress();
        if (got.done > 0) {
            // Names the keys that were set before the refusal: with 3 of 5 done, the first three
            // positions. This holds only while positions are in the order in which the keyboard
            // goes through the keys. The min keeps the range inside the vector should the count be
            // larger than the selection.
            const std::vector<int> done(positions.begin(), positions.begin() + std::min<size_t>(size_t(got.done), positions.size()));
            s.wrote(rtText + labels(s, done).join(QStringLiteral(", "))
                    + QStringLiteral(" (%1 of %2 keys)").arg(got.done).arg(got.total));
        }
        return s.refused(QStringLiteral("the rapid-trigger setting"));
    }
    s.wrote(rtText + labels(s, positions).join(QStringLiteral(", ")));
    s.warnUnnoted();
    // Only mode 4 is compared with the board. The distances themselves cannot be checked this way,
    // and get rt shows them from the host record for the same reason.
    if (verify) {
        Verifier v(s);
        if (!v.modes(positions, 4) || !v.clean())
            return v.result();
    }
    report(s, QStringLiteral("rapid trigger %1 / %2 mm on %3")
                  .arg(travelText(press), travelText(release), labels(s, positions).join(QStringLiteral(", "))),
           {{QStringLiteral("rapidTrigger"), QJsonObject{{QStringLiteral("press"), travelText(press)},
                                                         {QStringLiteral("release"), travelText(release)},
                                                         {QStringLiteral("deadZone"), QStringLiteral("1.00")}}},
            {QStringLiteral("keys"), QJsonArray::fromStringList(labels(s, positions))}},
           verify);
    return Done;
}

constexpr int kEditorSlots = 6;   // the editor's fields: 0.5 to 3.0 mm; 3.5 as a restore sends it

// Binds up to seven key names to depths of one key. The DEPTH=NAME pairs are parsed before
// connecting since they do not depend on the model; the key itself does. With no pair at all every
// slot is sent empty, which clears the key, and the report says that it sends nothing.
int setMultiCode(Session &s, const QString &typed, const QStringList &a, bool verify)
{
    if (a.isEmpty())
        return s.usage(QStringLiteral("set %1 KEY [0.5=NAME] ... [3.5=NAME]").arg(typed));
    // One entry for each slot, empty while no name was given. The check for a depth given twice
    // and the filling of the command both rely on this.
    QStringList names;
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k)
        names << QString();
    // One digit, then at most two decimals: "1", "1.5" and "1.50" fit, while ".5", "10" and
    // "1.500" do not.
    static const QRegularExpression depthForm(QStringLiteral("^\\d(\\.\\d{1,2})?$"));
    for (int i = 1; i < a.size(); ++i) {
        // Splits at the first equals sign only, so what follows may contain another one: "0.5=="
        // gives the depth 0.5 and the name "=".
        const int eq = a[i].indexOf(QLatin1Char('='));
        const QString depth = a[i].left(eq);
        const QString name = eq < 0 ? QString() : a[i].mid(eq + 1);
        int slot = -1;
        const QRegularExpressionMatch m = depthForm.match(depth);
        // Turns the text into hundredths of a millimetre without floating point, so the comparison
        // below is exact. For "1.5", 1 gives 100 and the decimals "5" are filled up to "50", which
        // makes 150. For "1" the decimals are empty and become "00", which makes 100. A text of
        // the wrong form gives -1 and fits no slot.
        const int hundredths = m.hasMatch() ? depth.left(1).toInt() * 100 + m.captured(1).mid(1).leftJustified(2, QLatin1Char('0')).toInt() : -1;
        // Slots lie 50 hundredths apart and start at 50, so 150 is slot 2 and 350 is slot 6. A
        // depth between them, such as 0.25, leaves slot at -1.
        for (int k = 0; k < protocol::kMultiCodeSlots; ++k)
            if (hundredths == 50 * (k + 1))
                slot = k;
        if (eq < 0 || slot < 0)
            return s.usage(QStringLiteral("\"%1\": expected DEPTH=NAME with DEPTH 0.5, 1.0, ... 3.5").arg(a[i]));
        // The depths are compared by slot, so "1=A 1.0=B" is caught as well although the texts
        // differ.
        if (!names[slot].isEmpty())
            return s.usage(QStringLiteral("depth %1 is given twice").arg(boardbackup::slotDepthText(slot)));
        // The name is stored in the table's own spelling, because it is later compared with the
        // names that the board's answer is turned into.
        const QString canonical = canonicalCodeName(name);
        if (canonical.isEmpty())
            return s.usage(QStringLiteral("\"%1\" is not a key name of the key-name table").arg(name));
        names[slot] = canonical;
    }
    if (!s.connect())
        return NoBoard;
    const int target = keyselection::find(a[0], s.layout());
    if (target < 0)
        return s.usage(QStringLiteral("unknown key \"%1\" on the %2 (one key)").arg(a[0], QString::fromLatin1(s.model().name)));

    // The advanced tab reads the modes first: keys already sending several codes stay so.
    if (!s.readModes())
        return s.refused(QStringLiteral("the key-mode query"));
    s.mark({target});
    SingleKey *key = s.keyboard().usKeyList()[target];
    // Has to come after readModes(), which fills in the mode of each key from the board and would
    // put the old one back.
    key->setKeyMode(protocol::byte(protocol::KeyMode::MultiCode));
    QVariantMap map{{QStringLiteral("aimKey"), int(key->scanCode())}};
    // Slots count from 0 here and from 1 in the names of the command: slot 2, at 1.5 mm, becomes
    // key3 and key3Deep. The first six are always filled in, so a slot that was left out clears
    // what the key had there.
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k) {
        // As a restore: the seventh code goes along only when there is one.
        if (k >= kEditorSlots && names[k].isEmpty())
            break;
        map.insert(QStringLiteral("key%1").arg(k + 1), names[k].isEmpty() ? QStringLiteral("0") : names[k]);
        map.insert(QStringLiteral("key%1Deep").arg(k + 1), QString::number(protocol::slotDepth(k + 1)));
    }
    if (!s.keyboard().multiCodeCommand(map))
        return s.refused(QStringLiteral("the multi-code binding"));
    s.wrote(QStringLiteral("codes of %1").arg(key->legend()));

    // An empty slot is sent as "0" and comes back as the name of code 0, so that name is what the
    // comparison has to expect, not an empty string.
    QVariantList expected;
    for (int k = 0; k < protocol::kMultiCodeSlots; ++k)
        expected << (!names[k].isEmpty() ? names[k] : keyCodeToName(0));
    if (verify) {
        Verifier v(s);
        if (!v.modes({target}, 3) || !v.bindings(target, expected) || !v.clean())
            return v.result();
    }
    report(s, QStringLiteral("%1 sends %2").arg(key->legend(), boardbackup::codesText(expected).isEmpty() ? QStringLiteral("nothing") : boardbackup::codesText(expected)),
           {{QStringLiteral("keys"), QJsonArray{key->legend()}}, {QStringLiteral("codes"), boardbackup::codesJson(expected)}}, verify);
    return Done;
}

// Shared by debounce and polling rate, which differ only in their table, their wording and the two
// Keyboard methods passed as member pointers. The table's size is a template parameter because the
// two tables may differ in length.
template <size_t N>
int setChoice(Session &s, const QString &typed, const QStringList &a, bool verify, const std::array<Choice, N> &table,
              const QString &what, const QString &field, bool (Keyboard::*set)(uchar), uchar (Keyboard::*get)())
{
    QStringList words;
    for (const Choice &c : table)
        words << QString::fromLatin1(c.word);
    // A missing or extra argument is treated like an unknown word: each of them gives the usage
    // line with the words of the table.
    const Choice *choice = a.size() == 1 ? settingvalues::byWord(table, a[0]) : nullptr;
    if (!choice)
        return s.usage(QStringLiteral("set %1 %2").arg(typed, words.join(QLatin1Char('|'))));
    if (!s.connect())
        return NoBoard;
    if (!(s.keyboard().*set)(choice->code))
        return s.refused(QStringLiteral("the %1").arg(what));
    s.wrote(QStringLiteral("%1 %2").arg(what, QString::fromLatin1(choice->word)));
    if (verify) {
        Verifier v(s);
        // The getter runs only when verification is wanted. Its answer is compared with the
        // entry's reported value and not with the code that was sent, since the table keeps these
        // two apart.
        if (!v.choice(what, (s.keyboard().*get)(), choice->reported, table) || !v.clean())
            return v.result();
    }
    report(s, QStringLiteral("%1 %2").arg(what, QString::fromLatin1(choice->word)),
           {{field, QString::fromLatin1(choice->word)}}, verify);
    return Done;
}

bool parsePosition(const QString &text, int max, int &value)
{
    // Digits only: toInt() would take "+3" and " 3" too.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    // Three digits at most, so toInt() cannot overflow. A bad text leaves -1 in value, but a
    // number above max is stored as it is: "12" with a max of 6 returns false with 12 in value.
    // Callers must go by the result.
    value = digits.match(text).hasMatch() ? text.toInt() : -1;
    return value >= 0 && value <= max;
}

// Sends up to three commands: the effect, then the brightness, then the speed. All options are
// checked before connecting, so a bad speed cannot turn up after the effect has already changed.
int setLight(Session &s, const QStringList &a, const QCommandLineParser &p)
{
    const settingvalues::Effect *effect = a.size() == 1 ? settingvalues::effectByWord(a[0]) : nullptr;
    if (!effect) {
        QStringList words;
        for (const auto &e : settingvalues::kEffects)
            words << QString::fromLatin1(e.word);
        return s.usage(QStringLiteral("set light EFFECT, one of %1").arg(words.join(QStringLiteral(", "))));
    }
    std::array<uchar, 3> colour = settingvalues::kStartColour;
    const bool colourGiven = p.isSet(QStringLiteral("colour"));
    if (colourGiven && !settingvalues::parseColour(optionValue(p, QStringLiteral("colour")), colour))
        return s.usage(QStringLiteral("colour \"%1\" is not #RRGGBB").arg(optionValue(p, QStringLiteral("colour"))));
    // -1 stands for "not given" and keeps the matching command from being sent. 0 is a real choice
    // for both, which is why the tests below use >= 0.
    int brightness = -1, speed = -1;
    if (p.isSet(QStringLiteral("brightness"))
        && !parsePosition(optionValue(p, QStringLiteral("brightness")), settingvalues::kMaxBrightness, brightness))
        return s.usage(QStringLiteral("brightness \"%1\" is outside 0 to 6").arg(optionValue(p, QStringLiteral("brightness"))));
    if (p.isSet(QStringLiteral("speed")) && !parsePosition(optionValue(p, QStringLiteral("speed")), 2, speed))
        return s.usage(QStringLiteral("speed \"%1\" is outside 0 to 2").arg(optionValue(p, QStringLiteral("speed"))));
    if (!s.connect())
        return NoBoard;
    if (!s.model().lighting)
        return s.usage(QStringLiteral("the %1 has no lighting").arg(QLatin1String(s.model().name)));
    // The colour is taken from the option, else from the one last set here, else from the start
    // colour. The record is kept for each model, so it can be read only after connecting.
    if (!colourGiven) {
        const HostRecord::Values last = s.record().load(QString::fromLatin1(s.model().name));
        if (last.lighting.colour)
            colour = *last.lighting.colour;
    }

    // As the lighting panel: the colour goes along except with "off", brightness and speed
    // each in a command of their own with 0 in the other field.
    const bool black = effect->colour == settingvalues::ColourUse::None;
    if (!s.keyboard().setBacklitEffect(effect->code, black ? 0 : colour[0], black ? 0 : colour[1], black ? 0 : colour[2]))
        return s.refused(QStringLiteral("the light effect"));
    // Each command is noted as soon as it has gone through. If the brightness or the speed is then
    // refused, the user still learns what the board has already taken.
    s.wrote(QStringLiteral("light effect %1").arg(QString::fromLatin1(effect->word))
            + (black ? QString() : QLatin1Char(' ') + settingvalues::colourText(colour)));
    s.warnUnnoted();
    if (brightness >= 0 && !s.keyboard().setLampBrightnessSpeed(uchar(settingvalues::kBrightnessBase + brightness), 0))
        return s.refused(QStringLiteral("the brightness"));
    if (brightness >= 0)
        s.wrote(QStringLiteral("light brightness %1").arg(brightness));
    s.warnUnnoted();
    // The speed is an index into the table of codes, and parsePosition has limited it to 0 to 2.
    if (speed >= 0 && !s.keyboard().setLampBrightnessSpeed(0, settingvalues::kSpeedCodes[size_t(speed)]))
        return s.refused(QStringLiteral("the speed"));
    s.warnUnnoted();

    const QString hex = settingvalues::colourText(colour);
    QJsonObject json{{QStringLiteral("effect"), QString::fromLatin1(effect->word)}};
    QString text = QStringLiteral("light %1").arg(QString::fromLatin1(effect->word));
    // An effect that uses no colour was sent with zeros, so the report leaves the colour out even
    // if --colour was given.
    if (!black) {
        json.insert(QStringLiteral("colour"), hex);
        text += QLatin1Char(' ') + hex;
    }
    if (brightness >= 0) {
        json.insert(QStringLiteral("brightness"), brightness);
        text += QStringLiteral(", brightness %1").arg(brightness);
    }
    if (speed >= 0) {
        json.insert(QStringLiteral("speed"), speed);
        text += QStringLiteral(", speed %1").arg(speed);
    }
    // The board cannot report its lighting, so there is nothing to read back.
    report(s, text, {{QStringLiteral("lighting"), json}}, false);
    return Done;
}

int runSet(Session &s, const QCommandLineParser &p)
{
    QStringList a = positionals(p);
    // Taking the first word off leaves just the arguments in the list, as the set functions
    // expect. The word is kept as typed so that their usage lines can repeat it.
    const QString typed = a.isEmpty() ? QString() : a.takeFirst();
    const Word *word = findWord(typed, true);
    if (!word)
        return s.usage(QStringLiteral("set what? ") + wordList(true));
    const bool verify = !p.isSet(kNoVerify);
    const bool light = word->what == What::Light;
    // The parser knows these options for all of set, so it would accept "set debounce low --speed
    // 1" without a word. This check turns it away before the board is reached.
    if (!light && (p.isSet(QStringLiteral("colour")) || p.isSet(QStringLiteral("brightness")) || p.isSet(QStringLiteral("speed"))))
        return s.usage(QStringLiteral("--colour, --brightness and --speed belong to set light"));
    switch (word->what) {
    case What::Actuation:
        return setTravel(s, typed, a, verify);
    case What::RapidTrigger:
        return setRt(s, typed, a, verify);
    case What::MultiCode:
        return setMultiCode(s, typed, a, verify);
    case What::Debounce:
        return setChoice(s, typed, a, verify, settingvalues::kAntiShake, QStringLiteral("debounce"), QStringLiteral("antiShake"),
                         &Keyboard::setAntiShake, &Keyboard::getAntiShake);
    case What::PollingRate:
        return setChoice(s, typed, a, verify, settingvalues::kReportRates, QStringLiteral("polling rate"), QStringLiteral("reportRate"),
                         &Keyboard::setReportRate, &Keyboard::getReportRate);
    case What::Light:
        return setLight(s, a, p);
    // Modes and All have no setArgs, so findWord has already turned them away; this branch answers
    // for words added to the table without a case here.
    default:
        return s.usage(QStringLiteral("set what? ") + wordList(true));
    }
}

// ---- profile, calibrate, reset, factory-restore, firmware ----------------------------------

void setupProfile(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("action"), QStringLiteral("save (store the current settings in slot N) or apply (switch to slot N)."));
    p.addPositionalArgument(QStringLiteral("slot"), QStringLiteral("1 to 4."));
}

int runProfile(Session &s, const QCommandLineParser &p)
{
    const QStringList a = positionals(p);
    int slot = 0;
    const bool save = !a.isEmpty() && a[0] == QLatin1String("save");
    // The size test has to stay first, since the rest reads a[0] and a[1]. parsePosition lets 0
    // through, as its lower bound is fixed, so the slot needs its own test against 1.
    if (a.size() != 2 || (!save && a[0] != QLatin1String("apply")) || !parsePosition(a[1], 4, slot) || slot < 1)
        return s.usage(QStringLiteral("profile save|apply N, with N from 1 to 4"));
    if (!s.connect())
        return NoBoard;
    if (!s.keyboard().setFavorite(uchar(slot), protocol::byte(save ? protocol::ProfileCommand::Save : protocol::ProfileCommand::Apply)))
        return s.refused(QStringLiteral("the profile command"));
    s.warnUnnoted();
    if (s.json)
        s.printJson({{QStringLiteral("profile"), slot}, {QStringLiteral("action"), a[0]}});
    else
        s.out << (save ? "saved to profile " : "applied profile ") << slot << "\n";
    return Done;
}

void setupCalibrate(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("keys"), QStringLiteral("The keys to calibrate."), QStringLiteral("KEYS"));
}

// This only starts the calibration. The command returns at once, and the user finishes the work by
// pressing the keys, as the printed text explains.
int runCalibrate(Session &s, const QCommandLineParser &p)
{
    if (int rc = positional(p, 1, "KEYS", s))
        return rc;
    if (!s.connect())
        return NoBoard;
    std::vector<int> positions;
    if (!selectKeys(s, positionals(p)[0], positions))
        return Usage;
    // The calibration call takes no arguments, so the marks are what tells it which keys are
    // meant.
    s.mark(positions);
    if (!s.keyboard().setAdjustAxoplast())
        return s.refused(QStringLiteral("the calibration"));
    if (s.json)
        s.printJson({{QStringLiteral("calibrating"), QJsonArray::fromStringList(labels(s, positions))}});
    else
        s.out << "calibrating " << labels(s, positions).join(QStringLiteral(", ")) << "\n"
              << "Now press each of these keys by hand and hold it steadily for 1 second, 2 to 3 times.\n";
    return Done;
}

// For commands without arguments or options of their own; each entry of the list still names a
// setup function.
void setupNothing(QCommandLineParser &) {}

int runReset(Session &s, const QCommandLineParser &p)
{
    if (int rc = positional(p, 0, "no arguments", s))
        return rc;
    if (!s.connect())
        return NoBoard;
    if (!s.keyboard().reset())
        return s.refused(QStringLiteral("the reset"));
    if (s.json)
        s.printJson({{QStringLiteral("reset"), true}});
    else
        s.out << "reset done\n";
    return Done;
}

const QCommandLineOption kYes(QStringLiteral("yes"), QStringLiteral("Really restore the factory settings."));

void setupFactoryRestore(QCommandLineParser &p)
{
    p.addOption(kYes);
}

// Without --yes the command ends before it connects, so a mistyped call cannot reach the board.
int runFactoryRestore(Session &s, const QCommandLineParser &p)
{
    if (int rc = positional(p, 0, "no arguments", s))
        return rc;
    if (!p.isSet(kYes))
        return s.usage(QStringLiteral("factory-restore replaces every setting and profile slot of the board; add --yes to go ahead"));
    if (!s.connect())
        return NoBoard;
    if (!s.keyboard().setFactoryMode())
        return s.refused(QStringLiteral("the factory restore"));
    s.warnUnnoted();
    // As the window: slot 1's description told the configuration the restore just replaced.
    if (!s.keyboard().delUserFavourite(1))
        return s.failed(QStringLiteral("factory settings restored on the board, but the description of profile 1 "
                                       "was not emptied: %1 cannot be written").arg(Keyboard::profileStorePath()));
    if (s.json)
        s.printJson({{QStringLiteral("factoryRestore"), true}});
    else
        s.out << "factory settings restored\n";
    return Done;
}

// "image is for product 0x0c08 (NR22A), not 0x0d68 (TX11A)": the models a script's user knows.
QString withModels(QString reason)
{
    // The part with the second identifier is optional, since a message may name one product only.
    // Only lowercase hexadecimal of exactly four digits is matched, and any other message is
    // returned unchanged.
    static const QRegularExpression product(QStringLiteral("product (0x[0-9a-f]{4})(, not (0x[0-9a-f]{4}))?"));
    const QRegularExpressionMatch m = product.match(reason);
    if (!m.hasMatch())
        return reason;
    // mid(2) drops the "0x" before the conversion. An identifier that belongs to no known model
    // stays a bare number.
    const auto named = [](const QString &hex) {
        const models::BoardModel *model = models::byPid(hex.mid(2).toUInt(nullptr, 16));
        return model ? QStringLiteral("%1 (%2)").arg(hex, QLatin1String(model->name)) : hex;
    };
    QString text = QStringLiteral("product ") + named(m.captured(1));
    // The last captured index reaches 3 only when the ", not ..." part was there. Without this
    // test a message with one product would end in a stray ", not".
    if (m.lastCapturedIndex() >= 3)
        text += QStringLiteral(", not ") + named(m.captured(3));
    // Only the matched stretch is replaced, so the words around it stay. The positions come from
    // the match and fit because reason has not been changed since.
    return reason.replace(m.capturedStart(), m.capturedLength(), text);
}

void setupFirmware(QCommandLineParser &p)
{
    p.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The firmware image (.bin)."));
}

// The path is checked before the board is reached, and a missing file gets a message of its own,
// apart from one that is not a regular file. The version is asked again after the update, so the
// second number is what the board reports and not what the image claims.
int runFirmware(Session &s, const QCommandLineParser &p)
{
    if (int rc = positional(p, 1, "FILE", s))
        return rc;
    const QFileInfo file(positionals(p)[0]);
    if (!file.exists())
        return s.usage(QStringLiteral("firmware image \"%1\" not found").arg(file.filePath()));
    // A FIFO would hang the flasher, a folder is no image.
    if (!file.isFile())
        return s.usage(QStringLiteral("firmware image \"%1\" is not a regular file").arg(file.filePath()));
    if (!s.connect(false))
        return NoBoard;
    const QString before = s.keyboard().getFirmwareVer();
    // The flasher aims the image at the board attached now.
    if (!s.keyboard().updateFirmware(file.absoluteFilePath(), s.keyboard().pid()))
        return s.failed(QStringLiteral("the firmware update failed: %1").arg(withModels(s.keyboard().firmwareUpdateError())));
    const QString after = s.keyboard().getFirmwareVer();
    if (s.json)
        s.printJson({{QStringLiteral("before"), before}, {QStringLiteral("after"), after}});
    else
        s.out << "firmware updated: " << before << " -> " << after << "\n";
    return Done;
}

} // namespace

// Defined in the source file for backup and restore. The doctor command exists only in builds that
// define its macro, so its declaration and its place in the list stand behind the same condition.
extern const Command kBackupCommand;
extern const Command kRestoreCommand;
#ifdef ORVANTA_CTL_DOCTOR
extern const Command kDoctorCommand;
#endif

const std::vector<Command> &commands()
{
    // Built on the first call and then kept. The entries defined elsewhere are copied in at that
    // moment, so the first call has to come after static initialisation, from main() or later;
    // called from another global's constructor it could copy commands that are not yet set up. get
    // and set also bring a usage function, as their arguments depend on the word.
    static const std::vector<Command> list{
        {"info", "", "Model, product identifier, firmware version and where the board is reached.", setupInfo, runInfo},
        {"get", "actuation|modes|rt|multicode|debounce|polling-rate|all [KEYS]", "Shows what the board reports.", setupGet,
         runGet, getUsage},
        {"set", "actuation|rt|multicode|debounce|polling-rate|light ...",
         "Changes a setting and reads it back (--no-verify skips the read-back).", setupSet, runSet, setUsage},
        {"profile", "save|apply N", "Stores the settings in profile slot N, or switches to it.", setupProfile, runProfile},
        {"calibrate", "KEYS", "Starts switch calibration of the keys.", setupCalibrate, runCalibrate},
        {"reset", "", "Resets the board.", setupNothing, runReset},
        {"factory-restore", "--yes", "Factory restore: every setting and profile slot of the board back to the factory's.",
         setupFactoryRestore, runFactoryRestore},
        {"firmware", "FILE", "Updates the firmware from an image file.", setupFirmware, runFirmware},
        kBackupCommand,
        kRestoreCommand,
#ifdef ORVANTA_CTL_DOCTOR
        kDoctorCommand,
#endif
    };
    return list;
}

} // namespace ctl
