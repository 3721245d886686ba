// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-board backup and restore: the round trip over a factory restore on both layouts, the
// frames a restore sends, and the files it refuses without sending anything.
#include "device/backup/boardbackup.h"
#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/protocol/models.h"
#include "keys/layouts.h"
#include "tests/ctl/ctlrun.h"
#include "tests/support/wirebytes.h"

#include <QFile>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs each test once per model. The helpers work on files in the fixture's folder, the same one
// in which ctl() resolves the relative names given to it.
class Backup : public CtlTest, public ::testing::WithParamInterface<const char *>
{
protected:
    Backup() : CtlTest(QString::fromLatin1(GetParam())) {}

    QString file(const QString &name) const { return fx.dir() + QLatin1Char('/') + name; }
    static bool hasLighting() { return models::byName(QString::fromLatin1(GetParam()))->lighting; }
    // A file that cannot be opened or parsed gives an empty object, so the checks on its values
    // fail and nothing crashes.
    QJsonObject document(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // ASSERT_TRUE needs a function returning void. A failure is recorded but leaves only this
    // helper, and the calling test goes on.
    void write(const QString &name, const QByteArray &data) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Builds a new Keyboard on each call, so the four slots are not taken from an object that an
    // earlier step filled.
    std::array<QVariantMap, 4> descriptions()
    {
        Keyboard kb;
        return {kb.getUserFavourite(1), kb.getUserFavourite(2), kb.getUserFavourite(3), kb.getUserFavourite(4)};
    }
    // Drops the queries and returns the frames that are left, so an empty list means nothing was
    // written. For example 59 00 and 68 08 are dropped, while 59 23 stays.
    QStringList queriesOnly() const
    {
        QStringList writes;
        for (const QString &f : fx.frames())
            if (!QStringList{"66", "67", "59 00", "60 00"}.contains(f) && !f.startsWith("68 "))
                writes << f;
        return writes;
    }
};

// Puts the board into a state that uses every kind of setting, backs it up, wipes it and restores
// it. The settings struct and the descriptions taken before the wipe are the reference for the
// end.
TEST_P(Backup, FactoryRestoreThenRestoreGivesTheSameBoardAndDescriptions)
{
    for (const QStringList &args : std::initializer_list<QStringList>{
             {"set", "travel", "Q..E", "1.25"}, {"set", "travel", "Tab", "0.30"},
             {"set", "multicode", "Esc", "1.0=A", "3.0=B"}, {"set", "multicode", "Tab", "0.5=Escape"},
             {"set", "rt", "S,D", "0.20", "0.30"}, {"set", "rt", "F", "0.50", "0.40"},
             {"set", "antishake", "high"}, {"set", "rate", "4k"},
             {"set", "light", "breathing", "--colour", "#102030", "--brightness", "5", "--speed", "0"}}) {
        // A model without lighting has no such setting to change, so this row is left out for it.
        if (args[1] == "light" && !hasLighting())
            continue;
        const CtlRun r = ctl(args);
        ASSERT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    {
        Keyboard kb;
        // The markup and the full-width characters have to survive the trip through the JSON file.
        // Slots 2 and 4 are left alone, so their descriptions are compared as well.
        kb.saveUserFavourite(1, "<b>1.25mm：</b>Q，W，E", "Esc");
        kb.saveUserFavourite(3, "three", "");
    }
    const SimulatedBoard::Settings before = fx.board().state().current;
    const auto describedBefore = descriptions();

    const CtlRun backup = ctl({"backup", "board.json"});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    const QJsonObject doc = document("board.json");
    EXPECT_EQ(doc.value("format").toString(), "orvanta-backup");
    EXPECT_EQ(doc.value("formatVersion").toInt(), 1);
    EXPECT_EQ(doc.value("model").toString(), GetParam());
    EXPECT_EQ(doc.value("firmware").toString(), "V1.0.3");
    // A null lighting value turns into an empty object and then an empty string, which is what a
    // model without lighting must give.
    EXPECT_EQ(doc.value("lighting").toObject().value("origin").toString(), hasLighting() ? "last set here" : "");
    const QJsonArray keys = doc.value("keys").toArray();
    // Esc is the first key of the layout. Its codes are keyed by depth in millimetres, so the
    // command's 1.0=A becomes "1.0": "A".
    EXPECT_EQ(keys[0].toObject().value("codes").toObject(), (QJsonObject{{"1.0", "A"}, {"3.0", "B"}}));

    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
    // Without this check the comparison at the end would also pass if the factory restore had
    // changed nothing.
    ASSERT_FALSE(fx.board().state().current == before);
    ASSERT_NE(descriptions(), describedBefore);

    const CtlRun restore = ctl({"restore", "board.json"});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.endsWith("change(s) (read back)\n")) << restore.out.toStdString();
    const SimulatedBoard::Settings after = fx.board().state().current;
    // The parts are compared one by one first so that a failure names the one that differs. The
    // comparison of the whole struct then covers the rest.
    EXPECT_EQ(after.keyModes, before.keyModes);
    EXPECT_EQ(after.travels, before.travels);
    EXPECT_EQ(after.multiCodes, before.multiCodes);
    EXPECT_EQ(after.rapidTrigger, before.rapidTrigger);
    EXPECT_EQ(after.deadZones, before.deadZones);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(descriptions(), describedBefore);

    // A second restore finds nothing to do and writes nothing.
    fx.clear();
    const CtlRun again = ctl({"restore", "board.json"});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "nothing to change\n");
    EXPECT_EQ(queriesOnly(), QStringList{});
}

// Each case starts from a good backup of this very board and spoils one thing, so the expected
// message can come from that one check. The file must be refused before the board is even read.
TEST_P(Backup, DamagedForeignAndNewerFilesAreRefusedWithNothingSent)
{
    ASSERT_EQ(ctl({"backup", "good.json"}).code, 0);
    const QJsonObject good = document("good.json");
    // Works on a copy, so good stays intact for the next case.
    auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject o = good;
        o.insert(QLatin1String(key), value);
        return QJsonDocument(o).toJson();
    };
    // One key too few: for the TX11A the message must speak of 67 keys.
    QJsonArray shortKeys = good.value("keys").toArray();
    shortKeys.removeLast();
    QJsonArray badMode = good.value("keys").toArray();
    QJsonObject first = badMode[0].toObject();
    first.insert("mode", "turbo");
    // JSON values are copies, so the changed key has to be put back into the array.
    badMode[0] = first;
    // The number of keys stays right and each key is valid by itself; only the scan codes no
    // longer match their places.
    QJsonArray swapped = good.value("keys").toArray();
    const QJsonValue k0 = swapped[0];
    swapped[0] = swapped[1];
    swapped[1] = k0;
    const bool full = QString::fromLatin1(GetParam()) == "NR22A";
    const char *other = full ? "TX11A" : "NR22A";
    // The numbers of keys are part of the message: 68 for the TX11A and 104 for the NR22A,
    // whichever of the two is the board.
    const QString otherError = full ? "a backup of a TX11A (68 keys) does not fit this NR22A (104 keys)"
                                    : "a backup of a NR22A (104 keys) does not fit this TX11A (68 keys)";
    QJsonObject foreignModel = good;
    foreignModel.insert("model", other);
    // A document of the other layout, with its own number of keys, so it passes every check but
    // the fit.
    QJsonArray otherKeys;
    // Scan codes are written as 0x and two hex digits, padded with a zero, so 8 becomes 0x08.
    for (const auto &k : layouts::forModel(other))
        otherKeys.append(QJsonObject{{"legend", QString::fromUtf8(k.legend)}, {"scanCode", QStringLiteral("0x%1").arg(k.scanCode, 2, 16, QLatin1Char('0'))},
                                     {"mode", "travel"}, {"travel", "2.00"}});
    foreignModel.insert("keys", otherKeys);

    // The error is the start of the expected message, which leaves details after it free. The
    // version given as the string "1" must be refused and not converted to a number.
    const struct { const char *name; QByteArray data; QString error; } cases[] = {
        {"cut.json", QJsonDocument(good).toJson().left(200), "damaged: not JSON"},
        {"empty.json", "", "damaged: not JSON"},
        {"other.json", R"({"name": "something else"})", "not an Orvanta backup"},
        {"list.json", "[1, 2]", "not an Orvanta backup"},
        {"newer.json", with("formatVersion", 2), "made by a newer Orvanta (format version 2; this one reads 1)"},
        {"noversion.json", with("formatVersion", "1"), "damaged: no format version"},
        {"model.json", with("model", "XY1"), "a backup of an unknown model \"XY1\""},
        {"short.json", with("keys", shortKeys), QStringLiteral("damaged: %1 keys for the").arg(shortKeys.size())},
        {"mode.json", with("keys", badMode), "damaged: key 1 (Esc): unknown mode \"turbo\""},
        {"order.json", with("keys", swapped), "damaged: key 1 has scan code"},
        {"rate.json", with("reportRate", "16k"), "damaged: bad debounce level or polling rate"},
        {"light.json", with("lighting", QJsonObject{{"effect", "disco"}}), "damaged: unknown light effect \"disco\""},
        {"profiles.json", with("profiles", QJsonArray{}), "damaged: not four profile descriptions"},
        {"layout.json", QJsonDocument(foreignModel).toJson(), otherError},
    };
    for (const auto &c : cases) {
        write(c.name, c.data);
        fx.clear();
        // A dry run has to refuse the same files in the same words as a real restore.
        for (const QStringList &args : {QStringList{"restore", c.name}, QStringList{"restore", "--dry-run", c.name}}) {
            const CtlRun r = ctl(args);
            // Code 2 marks a refused file; a restore that fails on the board gives 1 in the tests
            // further down.
            EXPECT_EQ(r.code, 2) << c.name;
            const QString prefix = QStringLiteral("orvanta-ctl: %1 is refused: ").arg(c.name);
            EXPECT_TRUE(r.err.startsWith(prefix + c.error)) << c.name << ": " << r.err.toStdString();
            // One line break means one line of output, so a single message is printed even if the
            // file has several faults.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
        // Not even a query may have gone out.
        EXPECT_TRUE(fx.frames().isEmpty()) << c.name;
    }
}

// Calls the restore directly instead of through the command, because the plan and the list of
// performed steps are needed here as data.
TEST_P(Backup, TheRestoreCarriesOutTheDryRunsPlanStepByStep)
{
    const bool full = QString::fromLatin1(GetParam()) == "NR22A";
    std::vector<QStringList> sets{
        {"set", "travel", "Q..E", "1.25"}, {"set", "multicode", "Esc", "1.0=A", "3.0=B"},
        {"set", "multicode", "Tab", "0.5=Escape"}, {"set", "rt", "S,D", "0.20", "0.30"},
        {"set", "rt", "F", "0.50", "0.40"}, {"set", "antishake", "high"}, {"set", "rate", "4k"}};
    // The NR22A is the model without lighting here, so its plan later lacks the three light steps
    // too.
    if (!full)
        sets.push_back({"set", "light", "breathing", "--colour", "#102030", "--brightness", "5", "--speed", "0"});
    for (const QStringList &args : sets)
        ASSERT_EQ(ctl(args).code, 0) << args.join(' ').toStdString();
    {
        Keyboard kb;
        kb.saveUserFavourite(1, "one", "Esc");
    }
    ASSERT_EQ(ctl({"backup", "board.json"}).code, 0);
    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);

    QFile f(file("board.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    boardbackup::Snapshot backup;
    QString error;
    // Parses the file into the snapshot that all three restores below share.
    ASSERT_TRUE(boardbackup::fromDocument(f.readAll(), backup, &error)) << error.toStdString();
    // Declared before kb, which keeps its address, so it is destroyed after kb.
    HostRecord record;
    Keyboard kb;
    kb.setHostRecord(&record);
    // The 68-key boards share one layout, so the TX11A gets its keys from the PL33 function.
    if (full)
        kb.createNR22AKeys();
    else
        kb.createPL33Keys();

    using boardbackup::RestoreResult;
    using Command = boardbackup::Step::Command;
    // The last argument asks for a dry run, which fills in the plan and performs nothing.
    const RestoreResult dry = boardbackup::restore(kb, &record, backup, true);
    ASSERT_EQ(dry.outcome, RestoreResult::DryRun);
    EXPECT_TRUE(dry.performed.empty());
    std::vector<Command> commands;
    for (const boardbackup::Step &s : dry.plan.steps)
        commands.push_back(s.command);
    // Steps go by value and not by key: Q..E is one travel step, S and D share one rapid-trigger
    // step and F needs a second. Multi-code takes a step for each key, here Esc and Tab.
    std::vector<Command> expected{Command::Travels, Command::RapidTrigger, Command::RapidTrigger,
                                  Command::MultiCode, Command::MultiCode, Command::AntiShake, Command::ReportRate};
    if (!full)
        expected.insert(expected.end(), {Command::LightEffect, Command::LightBrightness, Command::LightSpeed});
    // The description comes last, and once, because slot 1 is the only one that was saved.
    expected.push_back(Command::Description);
    EXPECT_EQ(commands, expected);

    const RestoreResult done = boardbackup::restore(kb, &record, backup, false);
    ASSERT_EQ(done.outcome, RestoreResult::Restored) << done.reason.toStdString();
    EXPECT_EQ(done.plan.changes, dry.plan.changes);
    // The dry run left the board as it was, so the real restore works out the same plan and must
    // perform it in the same order.
    EXPECT_TRUE(done.performed == dry.plan.steps);

    // A refused step ends the restore there: what was performed is the plan up to it.
    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
    // Past the reads: the modes, travels, every key's codes, anti-shake and report rate.
    fx.board().failExchange(int(kb.usKeyList().size()) + 4 + 8);
    // The number armed above counts the reads first: on the 68-key board 68 + 4 = 72 exchanges.
    // The 8 on top puts the failure among the writes.
    const RestoreResult cut = boardbackup::restore(kb, &record, backup, false);
    EXPECT_EQ(cut.outcome, RestoreResult::WriteFailed);
    // Also keeps the index in the last check within the plan, so it has to stop the test when it
    // fails.
    ASSERT_LT(cut.performed.size(), cut.plan.steps.size());
    EXPECT_TRUE(std::equal(cut.performed.begin(), cut.performed.end(), cut.plan.steps.begin()));
    // The first step that was not performed is the one that failed, and its own text becomes the
    // reason.
    EXPECT_EQ(cut.reason, cut.plan.steps[cut.performed.size()].failure);
}

// A key that left multi-code mode keeps its binding on the board, which uses it again should
// the key become a multi-code key: the backup holds it and the restore puts it back, or clears
// one the backup does not have, without changing the key's mode.
TEST_P(Backup, CodesHeldByAKeyInAnotherModeAreBackedUpAndRestored)
{
    // The position of E in the layout, which indexes both keyModes and the keys of the backup. The
    // codes, in contrast, are stored under the scan code 0x08.
    const int e = int(std::find_if(layouts::forModel(GetParam()).begin(), layouts::forModel(GetParam()).end(),
                                   [](const layouts::KeyDef &k) { return QByteArray(k.legend) == "E"; })
                      - layouts::forModel(GetParam()).begin());
    const int keys = int(layouts::forModel(GetParam()).size());
    ASSERT_EQ(ctl({"set", "multicode", "E", "1.0=C", "3.5=D"}).code, 0);
    // Setting a travel takes E out of multi-code mode, while the two codes stay on the board.
    ASSERT_EQ(ctl({"set", "travel", "E", "1.50"}).code, 0);
    const SimulatedBoard::Settings before = fx.board().state().current;
    ASSERT_EQ(before.keyModes[size_t(e)], 1);
    ASSERT_EQ(before.multiCodes.count(0x08), 1u);

    ASSERT_EQ(ctl({"backup", "held.json"}).code, 0);
    const QJsonObject key = document("held.json").value("keys").toArray()[e].toObject();
    EXPECT_EQ(key.value("mode").toString(), "travel");
    EXPECT_EQ(key.value("codes").toObject(), (QJsonObject{{"1.0", "C"}, {"3.5", "D"}}));

    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
    // Both differences belong to the one key E, so they share a line and count as one change.
    ASSERT_EQ(ctl({"restore", "--dry-run", "held.json"}).out,
              "  E: actuation point 2.00 -> 1.50 mm, codes held but not in use none -> 1.0=C 3.5=D\n1 change(s) would be made (dry run)\n");
    fx.clear();
    const CtlRun r = ctl({"restore", "held.json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The binding alone: a key-mode frame that keeps every mode, then the multi-code frame.
    EXPECT_TRUE(fx.frames().contains(wire::hex(wire::filled(0x56, keys, 0xFF))));
    // Depths are hundredths of a millimetre, high byte first: 1.0 is 100 or 0x0064 and 3.5 is 350
    // or 0x015E. Each follows the code of its key, 0x06 for C and 0x07 for D.
    EXPECT_TRUE(fx.frames().contains(wire::hex(wire::bytes({0x58, 0x08, 0, 0, 0, 0x06, 0x00, 0x64, 0, 0, 0, 0, 0, 0,
                                                             0, 0, 0, 0, 0, 0, 0x07, 0x01, 0x5E}))));
    EXPECT_TRUE(fx.board().state().current == before);
    EXPECT_EQ(ctl({"restore", "held.json"}).out, "nothing to change\n");

    // The other way: a binding the backup does not have is cleared, the mode kept.
    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
    // Taken straight after a factory restore, so this backup holds no codes for E.
    ASSERT_EQ(ctl({"backup", "clean.json"}).code, 0);
    ASSERT_EQ(ctl({"set", "multicode", "E", "0.5=A"}).code, 0);
    // 2.00 is also the actuation point in the backup, which leaves the held codes as the one
    // difference to report for E.
    ASSERT_EQ(ctl({"set", "travel", "E", "2.00"}).code, 0);
    const CtlRun clear = ctl({"restore", "clean.json"});
    EXPECT_EQ(clear.code, 0) << clear.err.toStdString();
    EXPECT_TRUE(clear.out.startsWith("  E: codes held but not in use 0.5=A -> none\n")) << clear.out.toStdString();
    const SimulatedBoard::Settings cleared = fx.board().state().current;
    EXPECT_EQ(cleared.keyModes[size_t(e)], 1);
    const auto codes = cleared.multiCodes.find(0x08);
    // A board may show a cleared binding in two ways, by having no entry at all or by an entry of
    // zeros, and both are accepted.
    EXPECT_TRUE(codes == cleared.multiCodes.end() || *std::max_element(codes->second.begin(), codes->second.end()) == 0);
}

// One model of each layout: the TX11A with 68 keys and lighting, the NR22A with 104 keys and none.
INSTANTIATE_TEST_SUITE_P(Models, Backup, ::testing::Values("TX11A", "NR22A"));

// Works on the fixture's default TX11A. A test takes a real backup, edits it with backupWith(),
// stores it with save() and restores it, so the edits are what differs from the board.
class Restore : public CtlTest
{
protected:
    void save(const QJsonObject &o)
    {
        QFile f(fx.dir() + "/b.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(o).toJson());
    }
    // What a backup or a restore reads: modes, travels, the codes of every key, anti-shake and
    // report rate.
    static QStringList boardReads()
    {
        // For 68 keys this makes 2 + 68 + 2 = 72 frames. The order counts, since the tests compare
        // whole lists.
        QStringList reads{"66", "67"};
        for (const auto &k : layouts::keys68())
            reads << QStringLiteral("68 %1").arg(k.scanCode, 2, 16, QLatin1Char('0'));
        return reads << "59 00" << "60 00";
    }
    // Backs up the board as it is now and returns the document with the given members of one key
    // and the debounce level replaced. The file on disk stays unedited until the caller passes the
    // result to save(). Positions count from 0 in layout order.
    QJsonObject backupWith(int position, const QJsonObject &keyChanges, const QString &antiShake)
    {
        EXPECT_EQ(ctl({"backup", "b.json"}).code, 0);
        QFile f(fx.dir() + "/b.json");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        QJsonArray keys = o.value("keys").toArray();
        QJsonObject k = keys[position].toObject();
        // Members that are not named keep the board's values, so they cause no change in the
        // restore.
        for (auto it = keyChanges.begin(); it != keyChanges.end(); ++it)
            k.insert(it.key(), it.value());
        keys[position] = k;
        o.insert("keys", keys);
        o.insert("antiShake", antiShake);
        return o;
    }
};

TEST_F(Restore, WritesOnlyWhatDiffersWithThePanelsFramesThenReadsBack)
{
    constexpr int kQ = 15;
    save(backupWith(kQ, {{"travel", "1.25"}}, "high"));
    fx.clear();
    const CtlRun dry = ctl({"restore", "--dry-run", "b.json"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_EQ(dry.out, "  Q: actuation point 2.00 -> 1.25 mm\n  debounce low -> high\n2 change(s) would be made (dry run)\n");
    // A dry run reads the board once and writes nothing, so there is no read-back either.
    EXPECT_EQ(fx.frames(), boardReads());

    fx.clear();
    const CtlRun r = ctl({"restore", "b.json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray modes = wire::filled(0x56, 68, 0xFF), travels = wire::filled(0x57, 136, 0);
    // The first byte is the command, so the key at position 15 is byte 16. Keys left at 0xFF keep
    // their mode.
    modes[1 + kQ] = 1;
    // Each key has two bytes, high byte first, after the command byte. For Q the low byte is at 2
    // + 2 * 15 = 32, and 1.25 mm is 125. The high byte stays 0.
    travels[2 + 2 * kQ] = char(125);
    const QStringList reads = boardReads();
    const QStringList writes{wire::hex(modes), wire::hex(travels), "59 23"};
    // The whole exchange in order: read everything, send the three writes, read everything again
    // to verify.
    EXPECT_EQ(fx.frames(), reads + writes + reads);
}

// The cable pulled half-way through a restore: the failure names it and lists the plan's steps
// that were carried out before it, in text and JSON.
TEST_F(Restore, APartialRestoreListsWhatWasWritten)
{
    QJsonObject o = backupWith(15, {{"travel", "1.25"}}, "high");
    QJsonArray keys = o.value("keys").toArray();
    // Positions 29 and 30 are A and S. Equal values put them into one step, which the second case
    // then cuts in half.
    for (int pos : {29, 30}) {
        QJsonObject k = keys[pos].toObject();
        k.insert("mode", "rapid-trigger");
        k.insert("rapidTrigger", QJsonObject{{"press", "0.20"}, {"release", "0.30"}, {"deadZone", "1.00"}});
        keys[pos] = k;
    }
    o.insert("keys", keys);
    save(o);
    // 59 23 is the last write, so pulling the cable after it leaves all three steps done and fails
    // the first read-back query. The second frame is the dead zone of A, key 0x04, at 0x0064 or
    // 1.00 mm. S has not been reached then, hence 1 of 2 keys.
    const struct { QString pullAfter; QString failure; QStringList written; } cases[] = {
        {"59 23", "the board went away (unplugged) during the key-mode query of the read-back",
         {"actuation point of Q", "rapid trigger 0.20 / 0.30 mm, dead zone 1.00 on A, S", "debounce high"}},
        {"70 04 00 64 00 00", "the board went away (unplugged) during the rapid-trigger settings",
         {"actuation point of Q", "part of rapid trigger 0.20 / 0.30 mm, dead zone 1.00 on A, S: 1 of 2 keys"}},
    };
    for (const auto &c : cases) {
        for (const bool json : {false, true}) {
            // Gives every round the same board to start from, so each restore has the same steps
            // to carry out.
            ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
            fx.onLine([&](const QString &line) {
                // Waits for the frame to be logged as ok, so the board has taken that write before
                // the cable goes.
                if (line.startsWith("xfer " + c.pullAfter + " -> ok"))
                    fx.board().setPlugged(false);
            });
            const CtlRun r = ctl(json ? QStringList{"--json", "restore", "b.json"} : QStringList{"restore", "b.json"});
            // The callback refers to the loop's variables, so it is removed before the next round.
            // The board is then plugged in again, or the next factory restore would not reach it.
            fx.onLine({});
            fx.board().setPlugged(true);
            EXPECT_EQ(r.code, 1) << c.pullAfter.toStdString();
            // Standard error is the same with and without --json: the failure first, then one line
            // for each step written, in order.
            QStringList lines{"orvanta-ctl: " + c.failure};
            for (const QString &w : c.written)
                lines << "orvanta-ctl: written before the failure: " + w;
            EXPECT_EQ(r.err.split('\n', Qt::SkipEmptyParts), lines);
            if (json) {
                const QJsonObject e = QJsonDocument::fromJson(r.out.toUtf8()).object().value("error").toObject();
                EXPECT_EQ(e.value("written").toVariant().toStringList(), c.written);
            }
        }
    }
}

// Only the name of the model is changed in the file. The restore has to go ahead, put the note
// first and still write the debounce level, where mid is 2.
TEST_F(Restore, ABackupOfAnother68KeyModelFitsWithANote)
{
    QJsonObject o = backupWith(0, {}, "mid");
    o.insert("model", "PL33");
    save(o);
    const CtlRun r = ctl({"restore", "b.json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("note: a backup of a PL33 restored to this TX11A: the two share their key layout\n"))
        << r.out.toStdString();
    EXPECT_EQ(fx.board().state().current.antiShake, 2);
}

// The board takes the frames but stores nothing, so the writes themselves show no error and the
// comparison after them has to. Both differences must be listed, not just the first.
TEST_F(Restore, ReadBackCatchesABoardThatIgnoresWrites)
{
    save(backupWith(29, {{"mode", "multi-code"}, {"codes", QJsonObject{{"0.5", "B"}}}}, "mid"));
    fx.board().ignoreWrites(true);
    const CtlRun r = ctl({"restore", "b.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "orvanta-ctl: verification failed: A: mode multi-code in the backup, board reports fixed\n"
                     "orvanta-ctl: verification failed: debounce mid in the backup, board reports low\n");
}

TEST_F(Restore, RapidTriggerWithoutRecordedValuesGetsThePanelsStartValuesAndSaysSo)
{
    // The mode asks for rapid trigger but its values are null, which is how a backup marks
    // sensitivities it does not know.
    save(backupWith(30, {{"mode", "rapid-trigger"}, {"rapidTrigger", QJsonValue()}}, "low"));
    fx.clear();
    const CtlRun r = ctl({"restore", "b.json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Key 0x16 is S, and 0x0064 is 100, so press and release are both set to 1.00 mm.
    EXPECT_TRUE(fx.frames().contains("63 16 00 64 00 64"));
    EXPECT_TRUE(fx.frames().contains("70 16 00 64 00 00"));
    EXPECT_TRUE(r.out.contains("S: no rapid-trigger sensitivities recorded; set to 1.00 / 1.00 mm")) << r.out.toStdString();
}

} // namespace

namespace {

// Rapid-trigger sensitivities and lighting come from what the host recorded, so these tests follow
// that record through profile saves, applies and a factory restore.
class ProfileRecord : public CtlTest, public ::testing::WithParamInterface<const char *>
{
protected:
    ProfileRecord() : CtlTest(QString::fromLatin1(GetParam())) {}
    // Makes a new b.json and returns its keys. It also fills lastNotes, so call it before looking
    // there: a backup that succeeds still prints its notes to standard error.
    QJsonArray backedUpKeys()
    {
        const CtlRun b = ctl({"backup", "b.json"});
        EXPECT_EQ(b.code, 0) << b.err.toStdString();
        lastNotes = b.err;
        QFile f(fx.dir() + "/b.json");
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())["keys"].toArray() : QJsonArray();
    }
    // A key that is not found gives Undefined, which isNull() does not accept. A wrong legend
    // therefore cannot pass for a value recorded as unknown.
    static QJsonValue rtOf(const QJsonArray &keys, const QString &legend)
    {
        for (const QJsonValue &k : keys)
            if (k["legend"] == legend)
                return k["rapidTrigger"];
        return QJsonValue(QJsonValue::Undefined);
    }
    QString lastNotes;
};

TEST_P(ProfileRecord, AnApplyBringsBackWhatTheSlotHeldAndABackupNamesWhatIsUnknown)
{
    // Slot 2 is saved with 0.20 / 0.30 for S and D, then S alone is changed to 0.50 / 0.40. The
    // apply has to bring back the record of the slot as well as the board's settings.
    ASSERT_EQ(ctl({"set", "rt", "S,D", "0.20", "0.30"}).code, 0);
    ASSERT_EQ(ctl({"profile", "save", "2"}).code, 0);
    ASSERT_EQ(ctl({"set", "rt", "S", "0.50", "0.40"}).code, 0);
    ASSERT_EQ(ctl({"profile", "apply", "2"}).code, 0);

    QJsonArray keys = backedUpKeys();
    EXPECT_EQ(rtOf(keys, "S")["press"].toString(), "0.20") << "the slot's value, not the one set after the save";
    EXPECT_EQ(rtOf(keys, "D")["release"].toString(), "0.30");

    // A slot never saved from here: its values are unknown, and the backup says so.
    ASSERT_EQ(ctl({"profile", "save", "3"}).code, 0);
    // Deletes the host record for this model, which lies in the fixture's folder because
    // XDG_STATE_HOME points there. The board still has S and D in rapid-trigger mode, hence the 2
    // keys in the note.
    QFile::remove(fx.dir() + QStringLiteral("/orvanta/last-set-%1.json").arg(GetParam()));
    keys = backedUpKeys();
    EXPECT_TRUE(rtOf(keys, "S").isNull());
    EXPECT_TRUE(lastNotes.startsWith("orvanta-ctl: note: rapid-trigger sensitivities unknown for 2 key(s)")) << lastNotes.toStdString();
    // The note about lighting must appear for the model that has it and stay away for the other.
    EXPECT_EQ(lastNotes.contains("lighting unknown"), models::byName(QString::fromLatin1(GetParam()))->lighting);
}

// What a factory restore leaves on a real board is not known here: after it a backup says the
// lighting is unknown rather than hold a guess, in every slot as well.
TEST_P(ProfileRecord, AFactoryRestoreLeavesTheLightingUnknown)
{
    const bool lighting = models::byName(QString::fromLatin1(GetParam()))->lighting;
    // The command must succeed exactly when the model has lighting, so one line covers both
    // models.
    ASSERT_EQ(ctl({"set", "light", "static", "--colour", "#102030", "--brightness", "5"}).code == 0, lighting);
    ASSERT_EQ(ctl({"factory-restore", "--yes"}).code, 0);
    // Applying another slot must not bring back a lighting record from before the factory restore.
    ASSERT_EQ(ctl({"profile", "apply", "3"}).code, 0);
    // Called for the new b.json and for lastNotes; the keys it returns are not needed.
    backedUpKeys();
    QFile f(fx.dir() + "/b.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Null for both models, but the note checked next is due only where there is lighting to be
    // unknown.
    EXPECT_TRUE(QJsonDocument::fromJson(f.readAll())["lighting"].isNull());
    EXPECT_EQ(lastNotes.contains("lighting unknown"), lighting) << lastNotes.toStdString();
}

// The same pair as for the backup tests, since the notes on lighting differ between the two
// models.
INSTANTIATE_TEST_SUITE_P(Models, ProfileRecord, ::testing::Values("TX11A", "NR22A"));

} // namespace
