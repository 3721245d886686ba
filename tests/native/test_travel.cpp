// SPDX-License-Identifier: GPL-3.0-or-later
// Per-key travel, rapid trigger and key modes: exact frames and pauses, reply handling, and
// what the board keeps.
#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "keys/traveltext.h"
#include "tests/support/boardfixture.h"
#include "tests/support/wirebytes.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs the Keyboard's travel, rapid trigger, shake and key mode commands against a simulated board
// and compares the recorded lines with frames built by hand. A key takes part in a write once
// setAllowTouchConfig(true) is set on it. Writes start with a 0x56 frame holding one mode byte per
// list position, where FF leaves a key as it is; travels or per-key values follow only if that
// frame succeeds. The fixture must exist before the Keyboard, which looks for its board when
// constructed, and fx.clear() then drops earlier traffic from the trace.
constexpr int kEsc = 0, kQ = 15, kA = 29, kEnter = 40;  // positions in the 68-key list

// Matches a traced line only after withoutReplies() has cut it, since the reply's length and bytes
// are missing here.
QString okLine(const QByteArray &frame)
{
    return QStringLiteral("xfer %1 -> ok").arg(wire::hex(frame));
}

// The lines of one command, with each reply cut off after "ok", so they compare exactly.
QStringList withoutReplies(const QStringList &lines)
{
    QStringList out;
    for (QString l : lines) {
        const int ok = l.indexOf(QLatin1String(" -> ok"));
        // The 6 is the length of " -> ok", which is kept. Open, close, pause and failed lines lack
        // the marker and pass unchanged.
        if (ok >= 0)
            l.truncate(ok + 6);
        out << l;
    }
    return out;
}

TEST(TravelText, ConvertsBothWays)
{
    // Counts are hundredths: the dots are removed and the digits read as one number, so "1.50"
    // gives 150 but "1.5" gives 15. "999.99" would be 99999, above the 65535 a quint16 can hold,
    // and gives 0.
    const struct { const char *text; quint16 count; } toCount[] = {
        {"1.50", 150}, {"0.05", 5}, {"3.80", 380}, {"4.00", 400}, {"0.00", 0},
        {"1.5", 15},      // relies on two decimals
        {"1..50", 150},   // every dot goes
        {"abc", 0}, {"", 0}, {"1.5x", 0},
        {"-1.00", 0}, {"999.99", 0},  // no 16-bit count
    };
    for (const auto &c : toCount)
        EXPECT_EQ(travel::toCount(QString::fromLatin1(c.text)), c.count) << c.text;

    // Two padded decimals are what makes the way back work: 50 must become "0.50", as "0.5" would
    // be read as 5.
    const struct { int count; const char *text; } toText[] = {
        {5, "0.05"}, {50, "0.50"}, {150, "1.50"}, {380, "3.80"}, {0, "0.00"}, {65535, "655.35"},
    };
    for (const auto &c : toText) {
        EXPECT_EQ(travel::toText(c.count), QString::fromLatin1(c.text)) << c.count;
        EXPECT_EQ(travel::toCount(travel::toText(c.count)), c.count);
    }
}

TEST(TriggleDepth, NoKeyAddressedSendsAllFFThenAllZeros)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[kEsc]->setDeep(QStringLiteral("1.50"));  // ignored: not addressed
    fx.clear();
    EXPECT_TRUE(kb.triggleDepthCommand());
    // The travel frame goes out even with nothing addressed. It holds two bytes per key, so 68
    // keys need 136.
    EXPECT_EQ(withoutReplies(fx.lines()), QStringList({
        "open 0f39 0d68",
        okLine(wire::filled(0x56, 68, 0xFF)),
        "pause 100",
        okLine(wire::filled(0x57, 136, 0x00)),
        "close"}));
}

TEST(TriggleDepth, AddressedKeysCarryModeOneAndTheirCount)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    const auto keys = kb.usKeyList();
    keys[kQ]->setAllowTouchConfig(true);
    keys[kQ]->setDeep(QStringLiteral("3.80"));
    keys[kEnter]->setAllowTouchConfig(true);
    keys[kEnter]->setDeep(QStringLiteral("0.05"));
    keys[kA]->setDeep(QStringLiteral("2.50"));
    fx.clear();
    ASSERT_TRUE(kb.triggleDepthCommand());

    // Byte 0 is the command, so the mode of position p sits at 1 + p.
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + kQ] = 1;
    modes[1 + kEnter] = 1;
    // A travel is stored high byte first at 1 + 2p. 3.80 is 380 or 0x017C, so Q at position 15
    // fills bytes 31 and 32. Enter's 5 fits in the low byte, and its high byte stays 0.
    QByteArray travels = wire::filled(0x57, 136, 0x00);
    travels[1 + 2 * kQ] = char(0x01);
    travels[2 + 2 * kQ] = char(0x7C);
    travels[2 + 2 * kEnter] = char(0x05);
    EXPECT_EQ(fx.frames(), QStringList({wire::hex(modes), wire::hex(travels)}));

    // Read back through the board: the two keys changed, the others kept the fresh 2.00.
    for (SingleKey *k : keys)
        k->setDeep(QString());
    // The texts were blanked just before, so the values below come from the board's reply. A's
    // 2.50 was never sent because A was not addressed, and its zero travel did not overwrite the
    // stored 2.00.
    kb.getKeyDepthValue();
    EXPECT_EQ(keys[kQ]->deep(), "3.80");
    EXPECT_EQ(keys[kEnter]->deep(), "0.05");
    EXPECT_EQ(keys[kA]->deep(), "2.00");
    kb.getPressKeyModel();
    EXPECT_EQ(keys[kQ]->keyMode(), 1);
}

TEST(TriggleDepth, FailedTravelFrameGivesFalse)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // Exchange 1 is the mode frame, which succeeds; exchange 2 is the travel frame. The board must
    // be closed on this path too.
    fx.board().failExchange(2);
    EXPECT_FALSE(kb.triggleDepthCommand());
    EXPECT_EQ(fx.lines().last(), "close");
}

TEST(TriggleDepth, NR22AFramesCoverAllKeys)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    // Position 103 is the last of 104, so its values end both frames and a frame cut short would
    // show.
    kb.usKeyList()[103]->setAllowTouchConfig(true);
    kb.usKeyList()[103]->setDeep(QStringLiteral("1.00"));
    fx.clear();
    ASSERT_TRUE(kb.triggleDepthCommand());
    const QStringList frames = fx.frames();
    ASSERT_EQ(frames.size(), 2);
    // Hex text takes three characters per byte less the final space: 1 + 104 bytes for the modes,
    // 1 + 208 for the travels.
    EXPECT_EQ(frames[0].size(), 105 * 3 - 1);
    EXPECT_TRUE(frames[0].endsWith("ff ff 01"));
    EXPECT_EQ(frames[1].size(), 209 * 3 - 1);
    EXPECT_TRUE(frames[1].endsWith("00 00 00 64"));
}

TEST(RapidTrigger, OneKeySendsSensitivityThenDeadZoneWithPauses)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[kA]->setAllowTouchConfig(true);  // scan code 0x04
    fx.clear();
    // The arguments become 100, 50 and 100. The first two travel together in frame 63 as 00 64 00
    // 32, the third alone in frame 70. Both frames name the key by its scan code 04, while the
    // mode frame goes by position.
    EXPECT_TRUE(kb.setRtModeCommand(QStringLiteral("1.00"), QStringLiteral("0.50"), QStringLiteral("1.00")));
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + kA] = 4;
    EXPECT_EQ(withoutReplies(fx.lines()), QStringList({
        "open 0f39 0d68",
        okLine(modes),
        "pause 100",
        "xfer 63 04 00 64 00 32 -> ok",
        "pause 10",
        "xfer 70 04 00 64 00 00 -> ok",
        "pause 10",
        "close"}));

    const SimulatedBoard::Settings s = fx.board().state().current;
    EXPECT_EQ(s.keyModes[kA], 4);
    EXPECT_EQ(s.rapidTrigger.at(0x04), (std::array<quint16, 2>{100, 50}));
    EXPECT_EQ(s.deadZones.at(0x04), 100);
}

// The record is saved with a sync: never while the board is open, between its frames, but
// still for every command the board accepted.
TEST(RapidTrigger, TheHostRecordIsWrittenOnlyOnceTheBoardIsClosed)
{
    // Sits between the Keyboard and the simulated board and looks for the record file around each
    // call. The check comes after the inner open and before the inner close, so it runs while the
    // board is open.
    class RecordWatch final : public UsbAccess
    {
    public:
        RecordWatch(UsbAccess *inner, QString path) : m_inner(inner), m_path(std::move(path)) {}
        void open(quint32 v, quint32 p) override { m_inner->open(v, p); check(); }
        bool exchange(const uchar *f, quint32 n, uchar *r, uchar *len) override
        {
            check();
            return m_inner->exchange(f, n, r, len);
        }
        void close() override { check(); m_inner->close(); }
        qint32 findKeyboard(quint32 v, const quint32 *p, quint32 c, char *n) override { return m_inner->findKeyboard(v, p, c, n); }
        void getFirmwareVersion(char *v) override { m_inner->getFirmwareVersion(v); }
        // Goes up by one for each check that finds the file, so a single early write is counted at
        // every later check and 0 means there was none.
        int writtenWhileOpen = 0;

    private:
        void check()
        {
            HostRecord::waitForNotes();  // a note already given would be in the file now
            writtenWhileOpen += QFile::exists(m_path);
        }
        UsbAccess *m_inner;
        QString m_path;
    };

    BoardFixture fx;
    const HostRecord record(fx.dir());
    // The file is named after the model, so this has to be the one the fixture simulates by
    // default.
    RecordWatch watch(UsbAccess::current(), record.filePath(QStringLiteral("TX11A")));
    // Installed before the Keyboard is made, so its calls go through the watch from the start.
    UsbAccess::setCurrent(&watch);
    Keyboard kb;
    kb.createPL33Keys();
    kb.setHostRecord(&record);
    kb.usKeyList()[kA]->setAllowTouchConfig(true);
    kb.usKeyList()[kQ]->setAllowTouchConfig(true);
    const bool ok = kb.setRtModeCommand(QStringLiteral("0.25"), QStringLiteral("0.35"), QStringLiteral("1.00"));
    // Done before the ASSERT, which can leave the function, so that no pointer to the local watch
    // outlives it.
    UsbAccess::setCurrent(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(watch.writtenWhileOpen, 0);
    const HostRecord::Values v = record.load(QStringLiteral("TX11A"));
    ASSERT_EQ(v.rapidTrigger.size(), 2u);
    // The record keeps the three arguments as hundredths under the scan code: 0.25, 0.35 and 1.00
    // become 25, 35 and 100.
    EXPECT_EQ(v.rapidTrigger.at(0x04), (HostRecord::RapidTrigger{25, 35, 100}));
}

TEST(RapidTrigger, NoKeyAddressedSendsOnlyTheKeyModeFrame)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.clear();
    EXPECT_TRUE(kb.setRtModeCommand(QStringLiteral("1.00"), QStringLiteral("0.50"), QStringLiteral("0.20")));
    EXPECT_EQ(fx.frames(), QStringList({wire::hex(wire::filled(0x56, 68, 0xFF))}));
    // The pause of 100 follows the mode frame even when no per-key frame comes after it.
    EXPECT_EQ(fx.lines().size(), 4);  // open, xfer, pause 100, close
}

// Frames of two addressed keys: 56, 63 Q, 70 Q, 63 A, 70 A. Any failed frame gives false, and
// the frames after it are still sent.
TEST(RapidTrigger, AnyFailedFrameGivesFalse)
{
    // 0 stands for no failure. Exchange 1 is absent because a failed mode frame ends the command,
    // which FailedKeyModeFrame covers.
    const struct { int failing; bool result; } cases[] = {{0, true}, {2, false}, {3, false}, {4, false}, {5, false}};
    for (const auto &c : cases) {
        BoardFixture fx;
        Keyboard kb;
        kb.createPL33Keys();
        kb.usKeyList()[kQ]->setAllowTouchConfig(true);
        kb.usKeyList()[kA]->setAllowTouchConfig(true);
        fx.board().failExchange(c.failing);
        fx.clear();
        EXPECT_EQ(kb.setRtModeCommand(QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("0.10")), c.result)
            << "failing frame " << c.failing;
        EXPECT_EQ(fx.frames().size(), 5) << "failing frame " << c.failing;
    }
}

// A pulled cable ends the command at the failing frame, on either path, and the keyboard
// tells how many keys got their values; a refused frame (above) does not.
TEST(RapidTrigger, PulledCableStopsAtTheFirstFailedFrame)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    for (SingleKey *k : kb.usKeyList())
        k->setAllowTouchConfig(true);
    std::vector<std::pair<int, int>> steps;
    kb.setProgressSink([&steps](int done, int total) { steps.emplace_back(done, total); });
    // The pauses count the frames: 100 after the modes, then 10 after each per-key frame. The
    // cable goes after the 42nd key's dead zone.
    int pauses = 0;
    // setSleeper() hands back the sleeper it replaces, so installing an empty one is how the
    // fixture's recording sleeper is fetched. The new one calls it first to keep the pauses in the
    // trace.
    const device::Sleeper recording = device::setSleeper({});
    device::setSleeper([&](int ms) {
        recording(ms);
        // Pause 1 follows the modes and two more follow each key, so pause 85 ends the 42nd key.
        // The cable goes between frames, and the next one sent is the 43rd key's 63.
        if (++pauses == 1 + 2 * 42)
            fx.board().setPlugged(false);
    });
    fx.clear();
    EXPECT_FALSE(kb.setRtModeCommand(QStringLiteral("0.30"), QStringLiteral("0.30"), QStringLiteral("1.00")));
    // The counting sleeper refers to locals of this test, so it must be replaced before they go.
    device::setSleeper(recording);

    const QStringList lines = fx.lines();
    // One mode frame, 84 for the finished keys and the one that failed: 86.
    EXPECT_EQ(fx.frames().size(), 1 + 2 * 42 + 1);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("xfer 63 ")) << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].endsWith("-> fail"));
    EXPECT_EQ(lines.last(), "close");
    EXPECT_EQ(fx.board().openDepth(), 0);
    // A key counts as done once both its frames got through, so the failed 63 leaves the count at
    // 42.
    EXPECT_EQ(kb.lastProgress(), QVariantMap({{"done", 42}, {"total", 104}, {"boardGone", true}}));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(0, 104));
    EXPECT_EQ(steps.back(), std::make_pair(42, 104));
    // The sink is called once with 0 before the first key, then once per finished key.
    EXPECT_EQ(int(steps.size()), 1 + 42);

    // Plugged in again, a refused frame sends the rest as before and is not taken for a cable.
    fx.board().setPlugged(true);
    // Exchange 3 is the first key's dead zone, after the modes and its 63. That key is not
    // counted, which leaves 103 of 104, though all 209 frames are sent.
    fx.board().failExchange(3);
    fx.clear();
    EXPECT_FALSE(kb.setRtModeCommand(QStringLiteral("0.30"), QStringLiteral("0.30"), QStringLiteral("1.00")));
    EXPECT_EQ(fx.frames().size(), 1 + 2 * 104);
    EXPECT_EQ(kb.lastProgress(), QVariantMap({{"done", 103}, {"total", 104}, {"boardGone", false}}));
}

TEST(TriggleDepth, PulledCableIsToldFromARefusal)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.board().failExchange(2);
    EXPECT_FALSE(kb.triggleDepthCommand());
    // For this command progress counts its two frames, not keys: the modes got through and the
    // travels were refused.
    EXPECT_EQ(kb.lastProgress(), QVariantMap({{"done", 1}, {"total", 2}, {"boardGone", false}}));
    fx.board().setPlugged(false);
    EXPECT_FALSE(kb.triggleDepthCommand());
    // With the cable out the mode frame itself fails, so nothing is done and boardGone tells it
    // from the refusal above.
    EXPECT_EQ(kb.lastProgress(), QVariantMap({{"done", 0}, {"total", 2}, {"boardGone", true}}));
}

TEST(RapidTrigger, EveryKeyOfEachLayout)
{
    for (const char *model : {"TX11A", "NR22A"}) {
        BoardFixture fx(QString::fromLatin1(model));
        Keyboard kb;
        // The Keyboard takes its model from the board it found, and the key list must fit that
        // model or the frames would have the wrong length.
        if (kb.mode() == "NR22A")
            kb.createNR22AKeys();
        else
            kb.createPL33Keys();
        for (SingleKey *k : kb.usKeyList())
            k->setAllowTouchConfig(true);
        fx.clear();
        EXPECT_TRUE(kb.setRtModeCommand(QStringLiteral("0.30"), QStringLiteral("0.30"), QStringLiteral("0.10")));
        const int n = kb.usKeyList().size();
        EXPECT_EQ(fx.frames().size(), 1 + 2 * n) << model;
        int paused = 0;
        for (const QString &l : fx.lines())
            if (l.startsWith("pause "))
                paused += l.mid(6).toInt();
        // 100 after the modes and 10 after each of a key's two frames: 1460 for 68 keys, 2180 for
        // 104.
        EXPECT_EQ(paused, 100 + 20 * n) << model;
        for (uchar mode : fx.board().state().current.keyModes)
            ASSERT_EQ(mode, 4) << model;
    }
}

TEST(Shake, OneKeyModeFrameWithModeTwo)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[kEnter]->setAllowTouchConfig(true);
    fx.clear();
    EXPECT_TRUE(kb.shakeCommand());
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + kEnter] = 2;
    // Unlike the travel and rapid trigger commands, this one has no pause, as nothing follows its
    // single frame.
    EXPECT_EQ(withoutReplies(fx.lines()), QStringList({"open 0f39 0d68", okLine(modes), "close"}));
    EXPECT_EQ(fx.board().state().current.keyModes[kEnter], 2);
}

// One write command for the parameterised test below; the name becomes part of the test's name, so
// it may hold only characters gtest accepts there.
struct WriteCommand
{
    const char *name;
    std::function<bool(Keyboard &)> call;
};

class FailedKeyModeFrame : public ::testing::TestWithParam<WriteCommand> {};

// Exactly three lines are expected, so a failed mode frame must also skip the pause of 100 that
// would follow a good one.
TEST_P(FailedKeyModeFrame, EndsTheCommandWithNothingMoreSent)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[kA]->setAllowTouchConfig(true);
    kb.usKeyList()[kA]->setDeep(QStringLiteral("1.00"));
    fx.board().failExchange(1);
    fx.clear();
    EXPECT_FALSE(GetParam().call(kb));
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    EXPECT_TRUE(lines[1].startsWith("xfer 56 ") && lines[1].endsWith("-> fail"));
    EXPECT_EQ(lines[2], "close");
}

// The last argument names each case after its command, so a failure shows the command rather than
// an index.
INSTANTIATE_TEST_SUITE_P(Commands, FailedKeyModeFrame, ::testing::Values(
    WriteCommand{"triggleDepth", [](Keyboard &k) { return k.triggleDepthCommand(); }},
    WriteCommand{"rapidTrigger", [](Keyboard &k) { return k.setRtModeCommand("1.00", "0.50", "0.10"); }},
    WriteCommand{"shake", [](Keyboard &k) { return k.shakeCommand(); }},
    WriteCommand{"multiCode", [](Keyboard &k) {
        // Scan code 4 is key A, the one the test addressed.
        return k.multiCodeCommand({{"aimKey", 4}, {"key1", "B"}});
    }}),
    [](const auto &info) { return std::string(info.param.name); });

// The key view shows the modes the board took, without reading them back; a key moved out of
// multi-code is then not put back into it by the next multi-code binding.
TEST(KeyModes, AnAcceptedModeFrameIsWhatTheKeysShow)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    const auto keys = kb.usKeyList();
    // Clears the flag on the whole list first, because a key left addressed from an earlier step
    // would be written again by the next command.
    const auto only = [&](int pos) {
        for (SingleKey *k : keys)
            k->setAllowTouchConfig(false);
        keys[pos]->setAllowTouchConfig(true);
    };
    only(kA);
    ASSERT_TRUE(kb.multiCodeCommand({{"aimKey", keys[kA]->scanCode()}, {"key1", "B"}}));
    EXPECT_EQ(keys[kA]->keyMode(), 3);
    only(kQ);
    ASSERT_TRUE(kb.setRtModeCommand("1.00", "1.00", "0.10"));
    EXPECT_EQ(keys[kQ]->keyMode(), 4);
    // Q's command sent FF for A, so A goes on showing multi-code.
    EXPECT_EQ(keys[kA]->keyMode(), 3);
    only(kA);
    keys[kA]->setDeep(QStringLiteral("2.00"));
    ASSERT_TRUE(kb.triggleDepthCommand());
    EXPECT_EQ(keys[kA]->keyMode(), 1);
    only(kEnter);
    ASSERT_TRUE(kb.shakeCommand());
    EXPECT_EQ(keys[kEnter]->keyMode(), 2);

    only(kEsc);
    fx.clear();
    ASSERT_TRUE(kb.multiCodeCommand({{"aimKey", keys[kEsc]->scanCode()}, {"key1", "C"}}));
    // A went from mode 3 to 1 above. Its byte must therefore be FF here, with Esc's the only 3.
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + kEsc] = 3;
    EXPECT_EQ(fx.frames().value(0), wire::hex(modes));
    EXPECT_EQ(fx.board().state().current.keyModes[kA], 1);

    fx.board().failExchange(1);
    only(kQ);
    EXPECT_FALSE(kb.triggleDepthCommand());
    // A refused frame must not change what is shown: Q keeps 4 instead of taking the 1 that was
    // sent.
    EXPECT_EQ(keys[kQ]->keyMode(), 4);
}

class TravelQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kb.createPL33Keys();
        SimulatedBoard::State st = fx.board().state();
        st.current.travels = std::vector<quint16>(68, 150);
        // Both bytes of 380 are non-zero, so a reply that ends between them gives a value
        // different from both 380 and the neighbours' 150. The text "old" set below marks keys
        // that a query did not touch.
        st.current.travels[2] = 380;  // 0x01 0x7C
        fx.board().setState(st);
        for (SingleKey *k : kb.usKeyList())
            k->setDeep(QStringLiteral("old"));
    }
    QStringList deeps(int count) const
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << kb.usKeyList()[i]->deep();
        return out;
    }

    BoardFixture fx;
    Keyboard kb;
};

TEST_F(TravelQuery, FullReplyFillsEveryKeyAndLogsItsLength)
{
    DebugLines debug;
    fx.clear();
    kb.getKeyDepthValue();
    EXPECT_EQ(fx.frames(), QStringList({"67"}));
    EXPECT_EQ(fx.lines().last(), "close");
    EXPECT_EQ(deeps(4), QStringList({"1.50", "1.50", "3.80", "1.50"}));
    EXPECT_EQ(kb.usKeyList()[67]->deep(), "1.50");
    // 138 is two leading bytes plus two for each of the 68 keys.
    EXPECT_EQ(debug.startingWith("len:"), QStringList({"len: 138"}));
}

TEST_F(TravelQuery, ShortRepliesChangeOnlyTheKeysTheyCover)
{
    // Key k's high byte lies at 2 + 2k, and the key is filled when that index is below the reply
    // length. Length 4 thus covers key 0 alone, as key 1 starts at 4; length 8 covers keys 0 to 2.
    const struct { int length; QStringList expected; } cases[] = {
        {2, {"old", "old", "old", "old"}},
        {0, {"old", "old", "old", "old"}},
        {4, {"1.50", "old", "old", "old"}},
        // Key 2's low byte lies at the reply length and reads 0 from the buffer: 0x0100.
        {7, {"1.50", "1.50", "2.56", "old"}},
        {8, {"1.50", "1.50", "3.80", "old"}},
    };
    // The texts are reset on each pass, or values from the case before would look like values of
    // this one.
    for (const auto &c : cases) {
        for (SingleKey *k : kb.usKeyList())
            k->setDeep(QStringLiteral("old"));
        fx.board().truncateReplies(c.length);
        kb.getKeyDepthValue();
        EXPECT_EQ(deeps(4), c.expected) << "reply length " << c.length;
        EXPECT_EQ(kb.usKeyList()[67]->deep(), "old");
    }
}

// A query that fails must leave the texts alone rather than fill in zeros from an unanswered
// reply.
TEST_F(TravelQuery, FailedQueryChangesNothing)
{
    fx.board().failExchange(1);
    kb.getKeyDepthValue();
    EXPECT_EQ(deeps(4), QStringList({"old", "old", "old", "old"}));
    EXPECT_EQ(fx.lines().last(), "close");
}

TEST(KeyModeQuery, ReadsEveryModeBackAndOnlyWhatTheReplyCovers)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    const auto keys = kb.usKeyList();
    keys[kQ]->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.setRtModeCommand("1.00", "1.00", "0.10"));
    // Q is released before the shake command, which would otherwise move it from mode 4 to 2.
    keys[kQ]->setAllowTouchConfig(false);
    keys[kEsc]->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.shakeCommand());
    for (SingleKey *k : keys)
        k->setKeyMode(-1);

    fx.clear();
    // Accepted writes already update the shown modes, so they were set to -1 above; what appears
    // now was read from the board. Keys never written report 1.
    kb.getPressKeyModel();
    EXPECT_EQ(fx.frames(), QStringList({"66"}));
    EXPECT_EQ(keys[kEsc]->keyMode(), 2);
    EXPECT_EQ(keys[kQ]->keyMode(), 4);
    EXPECT_EQ(keys[kA]->keyMode(), 1);
    EXPECT_EQ(keys[67]->keyMode(), 1);

    for (SingleKey *k : keys)
        k->setKeyMode(-1);
    fx.board().truncateReplies(3);  // the mode of key 0 only
    kb.getPressKeyModel();
    EXPECT_EQ(keys[kEsc]->keyMode(), 2);
    EXPECT_EQ(keys[1]->keyMode(), -1);

    // Full replies are restored so that the failed exchange alone explains the modes staying at
    // -1.
    fx.board().truncateReplies(-1);
    fx.board().failExchange(1);
    kb.getPressKeyModel();
    EXPECT_EQ(keys[1]->keyMode(), -1);
    EXPECT_EQ(keys[kQ]->keyMode(), -1);
}

TEST(TravelDebugLines, AddressedLegendsThenPid)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // Enter is addressed before Esc, yet the lines come in list order.
    kb.usKeyList()[kEnter]->setAllowTouchConfig(true);
    kb.usKeyList()[kEsc]->setAllowTouchConfig(true);
    DebugLines debug;
    kb.triggleDepthCommand();
    // The pid is logged in decimal: 3432 is the 0d68 seen in the open lines.
    EXPECT_EQ(debug.lines(), QStringList({"key: \"Esc\"", "key: \"Enter\"", "m_pid: 3432"}));
    DebugLines rt;
    kb.setRtModeCommand("1.00", "1.00", "0.10");
    // The rapid trigger command logs the pid but no legends, though the same two keys are still
    // addressed.
    EXPECT_EQ(rt.lines(), QStringList({"m_pid: 3432"}));
}

} // namespace
