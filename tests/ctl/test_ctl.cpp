// SPDX-License-Identifier: GPL-3.0-or-later
// orvanta-ctl's commands over the simulated board: the exact frames of every command, the
// read-back, the refusals that send nothing, and what each failure exits with.
#include "device/hostrecord.h"
#include "device/protocol/models.h"
#include "keys/keyselection.h"
#include "tests/ctl/ctlrun.h"
#include "tests/support/fakehidapi.h"
#include "tests/support/wirebytes.h"

#include <QJsonArray>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <sys/stat.h>

namespace {

// These are indexes into the key order, not scan codes. The 0x56 and 0x57 frames have a slot for
// each key and are indexed by position, while the 0x58, 0x63, 0x64, 0x68 and 0x70 frames name a
// key by its scan code, so A appears below both as 29 and as 0x04.
constexpr int kEsc = 0, kQ = 15, kE = 17, kA = 29, kS = 30;  // positions in the 68-key order

// Builds the key-mode frame a command is expected to send. A listed key gets the mode (1 fixed, 3
// multi-code, 4 rapid-trigger); the others stay at 0xFF, which leaves their mode as it is on the
// board.
QString modeFrame(int mode, std::initializer_list<int> positions, int keys = 68)
{
    QByteArray f = wire::filled(0x56, keys, 0xFF);
    // Byte 0 is the command, so position i is byte 1 + i: A at position 29 lands in byte 30.
    for (int i : positions)
        f[1 + i] = char(mode);
    return wire::hex(f);
}

// Builds the expected travel frame, with count in hundredths of a millimetre as a big-endian pair
// per key. For 3.80 mm, 380 is 0x017C and goes out as 01 7C. Pairs left at zero belong to keys the
// command does not touch, which keep their travel.
QString travelFrame(int count, std::initializer_list<int> positions, int keys = 68)
{
    QByteArray f = wire::filled(0x57, 2 * keys, 0);
    // The command byte comes first and each key takes two bytes, so A's pair is at bytes 59 and
    // 60.
    for (int i : positions) {
        f[1 + 2 * i] = char(count >> 8);
        f[2 + 2 * i] = char(count & 0xFF);
    }
    return wire::hex(f);
}

// Uses the same formatter as the two builders above, so that literal frames and built ones compare
// alike with what the fixture recorded.
QString hex(std::initializer_list<int> bytes)
{
    return wire::hex(wire::bytes(bytes));
}

TEST(KeySelection, ReadsLegendsScanCodesRangesAndAll)
{
    const auto &layout = layouts::keys68();
    // Splitting has to cope with separators that are keys themselves: "," alone is the comma key,
    // and "Z..." is the range from Z at 43 up to the dot key at 51.
    const struct { const char *keys; std::vector<int> positions; } good[] = {
        {"A", {kA}},
        {"a, s", {kA, kS}},
        {"caps lock", {28}},
        {"CapsLock", {28}},
        {"0x29", {kEsc}},
        {"0X04,A", {kA}},                  // twice is once
        {"Q..E", {kQ, 16, kE}},
        {"S,Esc", {kEsc, kS}},              // key order, not typed order
        {",", {50}},                        // the comma key alone
        {"Z...", {43, 44, 45, 46, 47, 48, 49, 50, 51}},  // Z to the dot key
        {"0x36", {50}},
    };
    for (const auto &c : good) {
        const auto sel = keyselection::parse(QString::fromUtf8(c.keys), layout);
        EXPECT_TRUE(sel.ok()) << c.keys << ": " << sel.error.toStdString();
        EXPECT_EQ(sel.positions, c.positions) << c.keys;
    }
    EXPECT_EQ(keyselection::parse(QStringLiteral("all"), layout).positions.size(), 68u);
    // One model's legend names the same key on the others.
    EXPECT_EQ(keyselection::find(QStringLiteral("LWin"), layout), 57);
    // The same name has a different index in each layout, 57 among the 68 keys and 92 among the
    // 104, so a position must not be carried from one model to another.
    EXPECT_EQ(keyselection::find(QStringLiteral("win"), layouts::keys104()), 92);
    // This layout has no such key, and find answers -1 instead of falling back to the 1 key.
    EXPECT_EQ(keyselection::find(QStringLiteral("Num 1"), layout), -1);
    EXPECT_EQ(keyselection::parse(QStringLiteral("ALL"), layouts::keys104()).positions.size(), 104u);

    // The errors quote the input as typed. A range with an unknown end is reported whole, as
    // "A..Foo". A range must run upwards: E is 17 and Q is 15, so "E..Q" is refused, not turned
    // round.
    const struct { const char *keys; const char *error; } bad[] = {
        {"Foo", "unknown key \"Foo\""},
        {"A,,S", "empty key name in \"A,,S\""},
        {"", "empty key name in \"\""},
        {"E..Q", "key range \"E..Q\" runs against the key order"},
        {"0x68", "unknown key \"0x68\""},   // F13: no key of this board
        {"A..Foo", "unknown key \"A..Foo\""},
    };
    for (const auto &c : bad) {
        const auto sel = keyselection::parse(QString::fromUtf8(c.keys), layout);
        EXPECT_EQ(sel.error, QString::fromUtf8(c.error)) << c.keys;
        // A failed parse hands back no positions, not even for the good names beside the bad one,
        // such as A and S in "A,,S". A caller that used the result anyway would touch no key.
        EXPECT_TRUE(sel.positions.empty()) << c.keys;
    }
}

// Runs on the fixture's default board, the 68-key TX11A. The board's settings carry over from one
// ctl call to the next within a test, so rows of a table can depend on the rows before them.
class Ctl : public CtlTest
{
};

// Each command sends what the window's panels send for the same change, then reads back.
TEST_F(Ctl, EveryCommandSendsThePanelsFramesAndItsReadBack)
{
    // The 0x58 frame has the scan code and then seven slots of three bytes, one per half
    // millimetre: the key code, then the depth in hundredths, big-endian. Depth 2.0 is slot 4 and
    // starts at byte 2 + 3 * 3 = 11, where Escape's 0x29 is followed by 00 C8, which is 200. A
    // slot without a code is all zero, except the seventh, which carries its depth 01 5E (350)
    // even then.
    const struct { QStringList args; QStringList frames; } cases[] = {
        {{"set", "travel", "A,S", "1.50"}, {modeFrame(1, {kA, kS}), travelFrame(150, {kA, kS}), "66", "67"}},
        {{"set", "travel", "Esc", "0.1", "--no-verify"}, {modeFrame(1, {kEsc}), travelFrame(10, {kEsc})}},
        {{"set", "rt", "Esc,A", "0.30", "0.4"},
         {modeFrame(4, {kEsc, kA}), hex({0x63, 0x29, 0, 30, 0, 40}), hex({0x70, 0x29, 0, 100, 0, 0}),
          hex({0x63, 0x04, 0, 30, 0, 40}), hex({0x70, 0x04, 0, 100, 0, 0}), "66"}},
        // The editor's map: six fields, no seventh, so slot 7 goes out filled with code 0.
        {{"set", "multicode", "A", "0.5=b", "2.0=Escape"},
         {"66", modeFrame(3, {kA}),
          hex({0x58, 0x04, 0x05, 0x00, 0x32, 0, 0, 0, 0, 0, 0, 0x29, 0x00, 0xC8, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0x5E}),
          "66", "68 04"}},
        // A seventh code at 3.5 mm, as a restore sends it.
        {{"set", "multicode", "A", "1.0=b", "3.5=c"},
         {"66", modeFrame(3, {kA}),
          hex({0x58, 0x04, 0, 0, 0, 0x05, 0x00, 0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x06, 0x01, 0x5E}),
          "66", "68 04"}},
        {{"set", "antishake", "high"}, {"59 23", "59 00"}},
        {{"set", "antishake", "低", "--no-verify"}, {"59 21"}},
        {{"set", "rate", "8K"}, {"60 28", "60 00"}},
        {{"set", "light", "static", "--colour", "#102030", "--brightness", "4", "--speed", "2"},
         {"62 10 20 30 20", "61 00 34", "61 24 00"}},
        {{"set", "light", "off"}, {"62 00 00 00 30"}},
        {{"set", "light", "static", "--color", "#102030"}, {"62 10 20 30 20"}},
        // The colour last set here goes along with a multi-colour effect.
        {{"set", "light", "彩虹", "--speed", "0"}, {"62 10 20 30 24", "61 21 00"}},
        {{"profile", "save", "2"}, {"65 02 11"}},
        {{"profile", "apply", "4"}, {"65 04 12"}},
        {{"calibrate", "A,Esc,Q"}, {"64 29 14 04"}},
        {{"reset"}, {"55"}},
        {{"factory-restore", "--yes"}, {"65 01 13", "80 5a a5"}},
        {{"get", "travel"}, {"67"}},
        {{"get", "modes", "Esc"}, {"66"}},
        {{"get", "rt", "A"}, {"66"}},
        {{"get", "antishake"}, {"59 00"}},
        {{"get", "rate"}, {"60 00"}},
        {{"get", "all"}, {"66", "67", "59 00", "60 00"}},
        {{"info"}, {}},
    };
    // The rows run in order on one board, and some lean on earlier ones. The light row with speed
    // 0 expects the colour 10 20 30 from the static rows above it, and "get all" expects no 0x68
    // query because reset and factory-restore have left no key in multi-code mode.
    for (const auto &c : cases) {
        // Empties the recorded frames but leaves the board's settings as the last row made them.
        fx.clear();
        const CtlRun r = ctl(c.args);
        EXPECT_EQ(r.code, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        // The whole list is compared, so an extra, missing or reordered frame fails. The queries
        // at the end of a set are its read-back and disappear with --no-verify. The light rows
        // have none, and rapid trigger is followed by the mode query alone, since the board does
        // not report the sensitivities.
        EXPECT_EQ(fx.frames(), c.frames) << c.args.join(' ').toStdString();
    }
}

// The window's words and the ones used before name the same setting: the same frames, the
// same answer in the window's words.
TEST_F(Ctl, TheWindowsWordsAndTheEarlierOnesDoTheSame)
{
    // The get rows read what the set rows left behind: debounce high, rate 8k, and 1.50 mm on A,
    // which is still there after A has been put into rapid-trigger and multi-code mode.
    const struct { QString command; QStringList words; QStringList rest; const char *out; } cases[] = {
        {"set", {"actuation", "travel", "actuation-point"}, {"A", "1.50"}, "actuation point 1.50 mm on A (read back)\n"},
        {"set", {"debounce", "antishake", "anti-shake"}, {"high"}, "debounce high (read back)\n"},
        {"set", {"polling-rate", "rate", "report-rate"}, {"8k"}, "polling rate 8k (read back)\n"},
        {"set", {"rt", "rapid-trigger"}, {"A", "0.30", "0.40"}, "rapid trigger 0.30 / 0.40 mm on A (read back)\n"},
        {"set", {"multicode", "multi-code"}, {"A", "0.5=B"}, "A sends 0.5=B (read back)\n"},
        {"set", {"light", "lighting"}, {"off"}, "light off\n"},
        {"get", {"debounce", "antishake", "anti-shake"}, {}, "debounce: high\n"},
        {"get", {"polling-rate", "rate", "report-rate"}, {}, "polling rate: 8k\n"},
        {"get", {"actuation", "travel"}, {"A"}, "Key          Scan Actuation\nA            0x04 1.50\n"},
    };
    for (const auto &c : cases) {
        QStringList first;
        for (const QString &w : c.words) {
            fx.clear();
            const CtlRun r = ctl(QStringList{c.command, w} + c.rest);
            EXPECT_EQ(r.code, 0) << w.toStdString() << ": " << r.err.toStdString();
            EXPECT_EQ(r.out, c.out) << w.toStdString();
            // The first word's frames become the reference for its synonyms. Repeating a change
            // does no harm to the comparison, as a set sends the same frames even when the board
            // already holds the value.
            if (first.isEmpty())
                first = fx.frames();
            EXPECT_EQ(fx.frames(), first) << w.toStdString();
        }
    }
}

// Each command's help starts with its own usage, in the words typed.
TEST_F(Ctl, HelpNamesTheCommandAsTyped)
{
    // Help is answered before the arguments are checked: "set travel --help" gives neither keys
    // nor a value and still exits with 0.
    const struct { QStringList args; const char *usage; const char *says; } cases[] = {
        {{"set", "travel", "--help"}, "Usage: orvanta-ctl set travel KEYS MM", "--no-verify"},
        {{"set", "actuation", "-h"}, "Usage: orvanta-ctl set actuation KEYS MM", "--colour, --color"},
        {{"set", "antishake", "--help"}, "Usage: orvanta-ctl set antishake low|mid|high", ""},
        {{"set", "--help"}, "Usage: orvanta-ctl set actuation|rt|multicode|debounce|polling-rate|light ...", "travel, antishake and rate"},
        {{"get", "rate", "--help"}, "Usage: orvanta-ctl get rate", ""},
        {{"get", "modes", "--help"}, "Usage: orvanta-ctl get modes [KEYS]", ""},
        {{"restore", "--help"}, "Usage: orvanta-ctl restore FILE [--dry-run]", "Restore from file: "},
        {{"factory-restore", "--help"}, "Usage: orvanta-ctl factory-restore --yes", "Factory restore: "},
        {{"profile", "--help"}, "Usage: orvanta-ctl profile save|apply N", ""},
    };
    for (const auto &c : cases) {
        const CtlRun r = ctl(c.args);
        EXPECT_EQ(r.code, 0);
        // The usage line must come first and match in full, while the other text may stand
        // anywhere in the help.
        EXPECT_EQ(r.out.section('\n', 0, 0), QString::fromLatin1(c.usage)) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.says))) << r.out.toStdString();
    }
    const CtlRun overview = ctl({"--help"});
    EXPECT_TRUE(overview.out.contains("  restore FILE [--dry-run]\n      Restore from file: ")) << overview.out.toStdString();
    EXPECT_TRUE(overview.out.contains("  factory-restore --yes\n      Factory restore: "));
}

TEST_F(Ctl, GetShowsWhatTheBoardHoldsPerKey)
{
    // Three keys are put into three different modes, so that one listing has to show each kind of
    // row.
    ASSERT_EQ(ctl({"set", "travel", "Q..E", "1.25"}).code, 0);
    ASSERT_EQ(ctl({"set", "multicode", "Esc", "1.0=A", "3.0=B"}).code, 0);
    ASSERT_EQ(ctl({"set", "rt", "S", "0.20", "0.30"}).code, 0);
    fx.clear();

    const CtlRun all = ctl({"get", "all", "Esc,Q,S"});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    // Modes and travels come in one answer for the whole board, whatever keys were asked for.
    // Codes are queried key by key, and just for keys in multi-code mode: Esc costs a 0x68 query,
    // Q and S cost none.
    EXPECT_EQ(fx.frames(), (QStringList{"66", "67", "68 29", "59 00", "60 00"}));
    // Esc and S still show the 2.00 mm they started with, because setting multi-code or rapid
    // trigger sends no travel. The two board-wide settings follow the table.
    EXPECT_EQ(all.out, "Key          Scan Mode          Actuation Codes\n"
                       "Esc          0x29 multi-code    2.00      1.0=A 3.0=B\n"
                       "Q            0x14 fixed         1.25\n"
                       "S            0x16 rapid-trigger 2.00\n"
                       "debounce: low\n"
                       "polling rate: 1k\n");

    // The keys are typed as S,A and still come back in key order, A first.
    const CtlRun rt = ctl({"--json", "get", "rt", "S,A"});
    ASSERT_EQ(rt.code, 0);
    const QJsonArray keys = QJsonDocument::fromJson(rt.out.toUtf8()).object().value("keys").toArray();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].toObject().value("legend").toString(), "A");
    // isNull holds for an explicit null and not for an absent field, so a key outside
    // rapid-trigger mode must still carry the entry.
    EXPECT_TRUE(keys[0].toObject().value("rapidTrigger").isNull());
    EXPECT_EQ(keys[1].toObject().value("mode").toString(), "rapid-trigger");
    // Depths are strings with two decimals. The board reports the mode but not these values, so
    // they come from this computer's record, and origin says so. The dead zone of 1.00 is the 100
    // that the 0x70 frame carries.
    EXPECT_EQ(keys[1].toObject().value("rapidTrigger").toObject(),
              (QJsonObject{{"press", "0.20"}, {"release", "0.30"}, {"deadZone", "1.00"}, {"origin", "last set here"}}));
}

// Everything wrong in what the user typed is refused before the board is opened.
TEST_F(Ctl, BadKeysAndValuesAreRefusedWithNothingSent)
{
    // Limits are tried just outside their edges, such as 0.09 and 3.6 around 0.10 to 3.50. A value
    // with three decimals is refused as malformed and not rounded into range. "1.0=A" and "1=B"
    // name the same depth and therefore clash.
    const struct { QStringList args; const char *error; } cases[] = {
        {{"set", "travel", "Foo", "1.00"}, "unknown key \"Foo\" on the TX11A"},
        {{"set", "travel", "A", "3.6"}, "actuation point 3.6 mm is outside 0.10 to 3.50 mm on the TX11A"},
        {{"set", "travel", "A", "0.09"}, "actuation point 0.09 mm is outside 0.10 to 3.50 mm on the TX11A"},
        // A negative number is a value, not an option.
        {{"set", "travel", "Q", "-1"}, "actuation point -1 mm is outside 0.10 to 3.50 mm on the TX11A"},
        {{"set", "travel", "Q", "-0.00"}, "actuation point -0.00 mm is outside 0.10 to 3.50 mm on the TX11A"},
        {{"set", "rt", "A", "0.5", "-0.3", "--no-verify"}, "release sensitivity -0.3 mm is outside 0.01 to 1.00 mm on the TX11A"},
        {{"set", "light", "static", "--brightness", "-1"}, "brightness \"-1\" is outside 0 to 6"},
        {{"set", "travel", "A", "1.555"}, "actuation point \"1.555\" is not a number of millimetres with at most two decimals (0.10 to 3.50 mm) on the TX11A"},
        {{"set", "travel", "A"}, "set travel KEYS MM"},
        {{"set", "rt", "A", "1.01", "0.5"}, "press sensitivity 1.01 mm is outside 0.01 to 1.00 mm on the TX11A"},
        {{"set", "rt", "A", "0.5", "0"}, "release sensitivity 0 mm is outside 0.01 to 1.00 mm on the TX11A"},
        {{"set", "multicode", "A,S", "0.5=A"}, "unknown key \"A,S\" on the TX11A (one key)"},
        {{"set", "multicode", "A", "4.0=A"}, "\"4.0=A\": expected DEPTH=NAME with DEPTH 0.5, 1.0, ... 3.5"},
        {{"set", "multicode", "A", "1.0=A", "1=B"}, "depth 1.0 is given twice"},
        {{"set", "multicode", "A", "0.5=Nothing"}, "\"Nothing\" is not a key name of the key-name table"},
        {{"set", "antishake", "max"}, "set antishake low|mid|high"},
        {{"set", "rate", "16k"}, "set rate 1k|2k|4k|8k"},
        {{"set", "light", "disco"}, "set light EFFECT, one of off, static, flash, breathing, cycle, rainbow, raindrops, jitter, carousel, scroll, rain, diagonal, explosion"},
        {{"set", "light", "static", "--colour", "red"}, "colour \"red\" is not #RRGGBB"},
        {{"set", "light", "static", "--brightness", "7"}, "brightness \"7\" is outside 0 to 6"},
        {{"set", "travel", "A", "1.00", "--speed", "1"}, "--colour, --brightness and --speed belong to set light"},
        {{"profile", "save", "5"}, "profile save|apply N, with N from 1 to 4"},
        {{"calibrate", "Q..E,Foo"}, "unknown key \"Foo\" on the TX11A"},
        {{"factory-restore"}, "factory-restore replaces every setting and profile slot of the board; add --yes to go ahead"},
        {{"firmware", "missing.bin"}, "firmware image \"missing.bin\" not found"},
        {{"get", "speed"}, "get what? actuation, modes, rt, multicode, debounce, polling-rate or all"},
        {{"frobnicate"}, "unknown command \"frobnicate\" (see orvanta-ctl --help)"},
        {{"set", "--json", "travel", "A", "1.00"}, "Unknown option 'json'."},
    };
    for (const auto &c : cases) {
        fx.clear();
        const CtlRun r = ctl(c.args);
        // Exit code 2 stands for a mistake in what was typed. Elsewhere in these tests 1 is a
        // failure while the command is carried out, and 3 means that no usable board was found or
        // opened.
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        // The message is compared at the end of the line, from its colon to the newline, so
        // nothing may follow it.
        EXPECT_TRUE(r.err.endsWith(QStringLiteral(": %1\n").arg(QString::fromUtf8(c.error))))
            << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(fx.frames().isEmpty()) << c.args.join(' ').toStdString();
        // Standard output stays empty on a refusal, so a script that reads it does not take an
        // error for an answer.
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The same fixture over the 104-key NR22A, whose limits and frame lengths differ from the TX11A's.
class CtlNR22A : public CtlTest
{
protected:
    CtlNR22A() : CtlTest(QStringLiteral("NR22A")) {}
};

TEST_F(CtlNR22A, LimitsFollowTheModel)
{
    const int esc = 0;
    fx.clear();
    EXPECT_EQ(ctl({"set", "travel", "Esc", "3.8"}).code, 0);
    // Just the two writes are compared; the read-back after them is cut off. 3.80 mm is beyond the
    // TX11A's 3.50 but is this model's upper limit, as the refusal of 3.81 below shows.
    EXPECT_EQ(fx.frames().mid(0, 2), (QStringList{modeFrame(1, {esc}, 104), travelFrame(380, {esc}, 104)}));
    // Cleared once for the two refusals that follow; the check for an empty list after them covers
    // both.
    fx.clear();
    // 0.05 mm would pass on the TX11A, where sensitivities start at 0.01 mm.
    const CtlRun tooFine = ctl({"set", "rt", "Esc", "0.05", "0.5"});
    EXPECT_EQ(tooFine.code, 2);
    EXPECT_EQ(tooFine.err, "orvanta-ctl: press sensitivity 0.05 mm is outside 0.10 to 1.00 mm on the NR22A\n");
    EXPECT_EQ(ctl({"set", "travel", "Esc", "3.81"}).code, 2);
    EXPECT_TRUE(fx.frames().isEmpty());
    // Win, as the 68-key boards name it, is the NR22A's LWin.
    const CtlRun win = ctl({"set", "travel", "Win", "1.00", "--no-verify"});
    EXPECT_EQ(win.code, 0) << win.err.toStdString();
    // The answer uses this board's own legend instead of the typed one, and lacks "(read back)"
    // because the read-back was turned off.
    EXPECT_EQ(win.out, "actuation point 1.00 mm on LWin\n");
    // value(0) gives an empty string when no frame was sent, so that case fails the comparison and
    // does not end the test program.
    EXPECT_EQ(fx.frames().value(0), modeFrame(1, {92}, 104));
}

// A board that takes every frame but keeps nothing is caught by the read-back, key by key.
TEST_F(Ctl, ReadBackCatchesABoardThatIgnoresWrites)
{
    // E has to enter multi-code mode while the board still keeps writes. Without this the first
    // row would find no mode difference on E, and the multicode row no old 1.0=C to report.
    ASSERT_EQ(ctl({"set", "multicode", "E", "1.0=C"}).code, 0);
    fx.board().ignoreWrites(true);
    // Nothing that a row writes sticks, so each row meets the same board state. Mode differences
    // are listed first, then the values. The rapid-trigger row names the mode alone, because the
    // sensitivities cannot be read back.
    const struct { QStringList args; QStringList lines; } cases[] = {
        {{"set", "travel", "Q,E", "1.50"},
         // Q already is in mode 1, so only its travel differs.
         {"E: mode fixed written, board reports multi-code", "Q: actuation point 1.50 mm written, board reports 2.00 mm",
          "E: actuation point 1.50 mm written, board reports 2.00 mm"}},
        {{"set", "rt", "A", "0.5", "0.5"}, {"A: mode rapid-trigger written, board reports fixed"}},
        {{"set", "multicode", "E", "0.5=A"}, {"E: codes 0.5=A written, board reports 1.0=C"}},
        {{"set", "antishake", "mid"}, {"debounce mid written, board reports low"}},
        {{"set", "rate", "2k"}, {"polling rate 2k written, board reports 1k"}},
    };
    for (const auto &c : cases) {
        const CtlRun r = ctl(c.args);
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        QStringList expected;
        for (const QString &l : c.lines)
            expected << "orvanta-ctl: verification failed: " + l;
        EXPECT_EQ(r.err.split('\n', Qt::SkipEmptyParts), expected) << c.args.join(' ').toStdString();

        // The same command without the read-back succeeds, which shows that the board accepted the
        // frames and that the failure above came from the comparison.
        EXPECT_EQ(ctl(c.args + QStringList{"--no-verify"}).code, 0) << c.args.join(' ').toStdString();
    }
}

// Another program that changes the same setting while a set runs waits until the set has read
// its value back: the read-back sees what this command wrote, and the other change lands on top
// once the command is done.
TEST_F(Ctl, AnotherProgramsChangeWaitsUntilTheReadBackIsDone)
{
    // Two bytes for each of the 68 keys. A's pair becomes 0x012C, which is 300 hundredths; the
    // pairs left at zero leave their keys alone.
    QByteArray otherTravel = wire::filled(0x57, 136, 0);
    otherTravel[1 + 2 * kA] = 0x01;   // 3.00 mm
    otherTravel[2 + 2 * kA] = 0x2C;
    const struct { QStringList args; QString written; QByteArray other; } cases[] = {
        {{"set", "antishake", "high"}, "59 23", wire::bytes({0x59, 0x21})},
        {{"set", "rate", "8k"}, "60 28", wire::bytes({0x60, 0x22})},
        {{"set", "travel", "A", "1.50"}, travelFrame(150, {kA}), otherTravel},
    };
    for (const auto &c : cases) {
        const std::string name = c.args.join(' ').toStdString();
        std::thread other;
        // done is atomic because the callback polls it while the other thread sets it. otherOk can
        // be a plain bool, as it is read after join, which orders the two accesses.
        std::atomic<bool> done{false};
        bool otherOk = false;
        // Called for each line the board traces, and holds the command up while it waits. The
        // joinable check keeps it to one thread per row: assigning to a std::thread that is still
        // joinable would end the program.
        fx.onLine([&](const QString &line) {
            // Once the write's own cycle has closed, the other program goes ahead if it can.
            if (other.joinable() || line != "close" || !fx.frames().contains(c.written))
                return;
            other = std::thread([&] {
                // A second board object on the same flash file plays the other program, so the two
                // meet in that file and share no object.
                SimulatedBoard board(QStringLiteral("TX11A"), fx.board().flashPath());
                board.open(models::kVendorId, board.pid());
                uchar reply[255] = {};
                uchar length = 255;
                otherOk = board.exchange(reinterpret_cast<const uchar *>(c.other.constData()), quint32(c.other.size()), reply, &length);
                board.close();
                // Makes sure that the change has reached the flash file before done is set.
                // Otherwise the waiting loop could let the command go on to its read-back too
                // early to notice the change.
                board.waitUntilWritten();
                done = true;
            });
            // Time enough for it when nothing holds it back.
            for (int i = 0; i < 30 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        // The callback looks for the written frame in this list, so frames of an earlier row must
        // be gone before the command starts.
        fx.clear();
        const CtlRun r = ctl(c.args);
        // Without the expected frame no thread was started, and join would throw. Stopping here
        // names the row instead.
        ASSERT_TRUE(other.joinable()) << name;
        // While the command holds the board, the other exchange is still waiting; it goes through
        // once the command lets go. The join is also needed because destroying a joinable thread
        // ends the program.
        other.join();
        // The callback refers to variables of this round of the loop, so it is removed before they
        // go out of scope.
        fx.onLine({});
        EXPECT_EQ(r.code, 0) << name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.endsWith("(read back)\n")) << name;
        EXPECT_TRUE(otherOk) << name;
    }
    // The last word belongs to the other program: 1, 2 and 300, where the commands wrote and read
    // back 3, 8 and 150. Had it got in between, the read-back would have found its value and the
    // command would have failed.
    const SimulatedBoard::Settings now = fx.board().state().current;
    EXPECT_EQ(now.antiShake, 1);
    EXPECT_EQ(now.reportRate, 2);
    EXPECT_EQ(now.travels[kA], 300);
}

// The cable pulled half-way: the failure names it, and lists what the board took before, in
// text and in JSON.
TEST_F(Ctl, APartialSetListsWhatWasWrittenBeforeTheBoardWentAway)
{
    // pullAfter is the last frame that still gets through. In the first row it is A's dead-zone
    // frame: Esc and A have had both of their frames by then and S neither, hence 2 of 3 keys. In
    // the last row the write itself succeeded, so the debounce is listed although its read-back
    // was cut off.
    const struct { QStringList args; QString pullAfter; QString failure; QStringList written; } cases[] = {
        {{"set", "rt", "Esc,A,S", "0.30", "0.40"}, hex({0x70, 0x04, 0, 100, 0, 0}),
         "the board went away (unplugged) during the rapid-trigger setting",
         {"rapid trigger 0.30 / 0.40 mm on Esc, A (2 of 3 keys)"}},
        {{"set", "travel", "A,S", "1.50"}, modeFrame(1, {kA, kS}),
         "the board went away (unplugged) during the travel", {"mode fixed on A, S"}},
        {{"set", "light", "static", "--colour", "#102030", "--brightness", "4", "--speed", "2"}, "62 10 20 30 20",
         "the board went away (unplugged) during the brightness", {"light effect static #102030"}},
        // Written, then gone before the read-back.
        {{"set", "antishake", "high"}, "59 23",
         "the board went away (unplugged) during the debounce query of the read-back", {"debounce high"}},
    };
    for (const auto &c : cases) {
        for (const bool json : {false, true}) {
            const std::string name = c.args.join(' ').toStdString() + (json ? " --json" : "");
            // The run before left the board unplugged.
            fx.board().setPlugged(true);
            // Waiting for "-> ok" puts the pull after the board has taken the frame. That frame
            // counts as written, and the next one meets the missing board.
            fx.onLine([&](const QString &line) {
                if (line.startsWith("xfer " + c.pullAfter + " -> ok"))
                    fx.board().setPlugged(false);
            });
            const CtlRun r = ctl((json ? QStringList{"--json"} : QStringList{}) + c.args);
            fx.onLine({});
            // The code is 1 and not 3, because the board was there when the command opened it and
            // was lost on the way.
            EXPECT_EQ(r.code, 1) << name;
            QStringList lines{"orvanta-ctl: " + c.failure};
            for (const QString &w : c.written)
                lines << "orvanta-ctl: written before the failure: " + w;
            // Standard error reads the same with and without --json. The JSON error object comes
            // in addition, on standard output, and its written list has no prefix.
            EXPECT_EQ(r.err.split('\n', Qt::SkipEmptyParts), lines) << name;
            if (json) {
                const QJsonObject e = QJsonDocument::fromJson(r.out.toUtf8()).object().value("error").toObject();
                EXPECT_EQ(e.value("message").toString(), c.failure) << name;
                EXPECT_EQ(e.value("written").toVariant().toStringList(), c.written) << name;
            } else {
                EXPECT_EQ(r.out, "") << name;
            }
        }
    }
    fx.board().setPlugged(true);
}

// doctor with --simulate looks at the simulated board, not at USB.
TEST_F(Ctl, DoctorLooksAtTheSimulatedBoard)
{
    const QString path = fx.board().flashPath();
    // Points --simulate at the fixture's own flash file, so that doctor reports on the board whose
    // plug the test pulls below.
    qputenv("ORVANTA_BOARD_STATE", path.toUtf8());
    CtlRun r = ctl({"--simulate", "doctor"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("simulated TX11A: " + path + "\n    plugged, answers (firmware V1.0.3)\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("a board can be used\n"));
    EXPECT_EQ(r.err, "");

    ASSERT_TRUE(fx.board().setPlugged(false));
    r = ctl({"--simulate", "--json", "doctor"});
    // doctor exits with 3 like a command that finds no board, yet still prints its report,
    // including a command line that would plug the simulated board in again.
    EXPECT_EQ(r.code, 3);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(o.value("usable").toBool());
    EXPECT_FALSE(o.value("simulated").toObject().value("plugged").toBool());
    EXPECT_EQ(o.value("fixes").toArray().first().toString(), "orvanta-board --model TX11A --state " + path + " plug");
    fx.board().setPlugged(true);
    qunsetenv("ORVANTA_BOARD_STATE");
}

TEST_F(Ctl, FailuresExitWithOneLineEach)
{
    // The argument counts exchanges from this call on: the first one passes and the second fails.
    fx.board().failExchange(2);   // the travel frame after the key-mode frame
    CtlRun r = ctl({"set", "travel", "A", "1.00"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "orvanta-ctl: the board refused the travel\n"
                     "orvanta-ctl: written before the failure: mode fixed on A\n");

    // The write is the first exchange and passes, so the level is listed as written although it
    // could not be confirmed.
    fx.board().failExchange(2);   // the read-back of the anti-shake level
    r = ctl({"set", "antishake", "mid"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "orvanta-ctl: the board refused the debounce query of the read-back\n"
                     "orvanta-ctl: written before the failure: debounce mid\n");

    fx.board().setPlugged(false);
    fx.clear();
    r = ctl({"set", "travel", "A", "1.00"});
    // A board missing from the start gives 3 and no list of written settings, since nothing was
    // sent.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "orvanta-ctl: no supported keyboard found (try orvanta-ctl doctor)\n");
    EXPECT_TRUE(fx.frames().isEmpty());
}

TEST_F(Ctl, ABoardThatCannotBeOpenedExitsWithTheReason)
{
    // Through hidapi the node refuses the open; straight, the simulated board does.
    if (BoardFixture::throughHidapi())
        fakehid::activeBus()->setOpenFails(true);
    else
        fx.board().refuseOpen(EACCES);
    const CtlRun r = ctl({"set", "antishake", "mid"});
    EXPECT_EQ(r.code, 3);
    // Both routes must end in the same words, with the system's text for EACCES; the location in
    // the middle is what differs.
    const QString where = BoardFixture::throughHidapi() ? "fake-hid/" : "simulated " + fx.board().flashPath();
    EXPECT_TRUE(r.err.startsWith("orvanta-ctl: cannot open the board: " + where)) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(": Permission denied (see orvanta-ctl doctor)\n")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
}

// Values that the board has no query for are noted on this computer per model, once the board has
// accepted them, and later commands use them again.
TEST_F(Ctl, AcceptedValuesTheBoardCannotReportAreRecordedHere)
{
    ASSERT_EQ(ctl({"set", "rt", "A,S", "0.25", "0.35"}).code, 0);
    ASSERT_EQ(ctl({"set", "light", "breathing", "--colour", "#0a0b0c", "--brightness", "2"}).code, 0);
    // The next exchange is the effect frame. Its refusal must leave the record alone, or ff ff ff
    // would turn up as the colour below.
    fx.board().failExchange(1);
    EXPECT_EQ(ctl({"set", "light", "flash", "--colour", "#ffffff"}).code, 1);   // refused: not noted
    ASSERT_EQ(ctl({"set", "light", "off"}).code, 0);                             // keeps the colour

    const HostRecord::Values v = HostRecord(fx.dir() + "/orvanta").load("TX11A");
    ASSERT_EQ(v.rapidTrigger.size(), 2u);
    // Keyed by scan code, with press, release and dead zone in hundredths of a millimetre: 0.25,
    // 0.35 and 1.00.
    EXPECT_EQ(v.rapidTrigger.at(0x04), (HostRecord::RapidTrigger{25, 35, 100}));
    EXPECT_EQ(v.rapidTrigger.at(0x16), (HostRecord::RapidTrigger{25, 35, 100}));
    EXPECT_EQ(v.lighting.effect, 0x30);
    EXPECT_EQ(v.lighting.colour, (std::array<uchar, 3>{{0x0a, 0x0b, 0x0c}}));
    // The byte is kept as it was sent: 0x30 | 2 for brightness 2.
    EXPECT_EQ(v.lighting.brightness, 0x32);
    // None of the commands gave a speed, so it stays unset, which is not the same as speed 0.
    EXPECT_FALSE(v.lighting.speed);

    // The next colour-taking effect without --colour uses the colour last set here.
    fx.clear();
    ASSERT_EQ(ctl({"set", "light", "static"}).code, 0);
    EXPECT_EQ(fx.frames(), QStringList{"62 0a 0b 0c 20"});
}

// firmware runs the flasher beside this program, which finds the simulated board through the
// environment; only the version is read, before and after.
TEST_F(Ctl, FirmwareRunsTheFlasherAndTellsBothVersions)
{
    // The flasher is a program of its own and cannot be handed the fixture's board object. It
    // inherits these two variables and works on the same flash file, which is how its new version
    // becomes visible here.
    qputenv("ORVANTA_SIMULATE", "TX11A");
    qputenv("ORVANTA_BOARD_STATE", fx.board().flashPath().toUtf8());
    fx.clear();
    const CtlRun good = ctl({"firmware", QStringLiteral(ORVANTA_FIRMWARE_DIR "/TX11A-V1.0.4.bin")});
    EXPECT_EQ(good.code, 0) << good.err.toStdString();
    EXPECT_EQ(good.out, "firmware updated: V1.0.3 -> V1.0.4\n");
    // Reading the version takes no frame, just as info sends none, so the list stays empty.
    EXPECT_EQ(fx.frames(), QStringList{});

    // The flasher's own reason, whatever it is.
    const QString missing = fx.dir() + "/absent/RO_USB_FD";
    // The rows fail at different places: the payload check, the product check and the start of the
    // flasher. The first reason is cut before the checksum values, which is why the beginning of
    // the message is compared.
    const struct { QString image; QByteArray flasher; QString reason; } failures[] = {
        {ORVANTA_FIRMWARE_DIR "/corrupt.bin", {}, "payload is corrupt: CRC-32 "},
        {ORVANTA_FIRMWARE_DIR "/NR22A-V1.0.4.bin", {}, "image is for product 0x0c08 (NR22A), not 0x0d68 (TX11A)"},
        {ORVANTA_FIRMWARE_DIR "/TX11A-V1.0.4.bin", missing.toUtf8(), "the flashing program " + missing + " is missing"},
    };
    for (const auto &f : failures) {
        if (!f.flasher.isEmpty())
            qputenv("ORVANTA_FLASHER", f.flasher);
        const CtlRun r = ctl({"firmware", f.image});
        // Removed right after the run, so that a later row gets the regular flasher again.
        qunsetenv("ORVANTA_FLASHER");
        EXPECT_EQ(r.code, 1) << f.image.toStdString();
        EXPECT_TRUE(r.err.startsWith("orvanta-ctl: the firmware update failed: " + f.reason)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // Still the version from the successful run; none of the failed ones changed it.
    EXPECT_EQ(fx.board().state().version, "V1.0.4");

    // What is no image is refused before the flasher runs.
    const QString fifo = fx.dir() + "/image.fifo";
    // Opening a FIFO for reading blocks until somebody writes to it, so the kind of file has to be
    // settled before the image is opened. The directory in the loop is the other case of a path
    // that exists but is no regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &notFile : {fifo, fx.dir()}) {
        const CtlRun r = ctl({"firmware", notFile});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "orvanta-ctl: firmware image \"" + notFile + "\" is not a regular file\n");
    }
    qunsetenv("ORVANTA_SIMULATE");
    qunsetenv("ORVANTA_BOARD_STATE");
}

} // namespace
