// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated board's flash file as other processes see it: every field survives the text
// form, and a command's changes are there once the command has closed the board.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Checks the flash file as the one thing that separate board objects share. First come the text
// form and the moment a change reaches the file, then odd contents, then several writers at once,
// then a file that cannot be written. A command takes the board at open, collects changes by
// exchange and has them in the file after close, and other writers wait in between. Tests with
// threads therefore close the board before they join a thread that waits for it.
TEST(SimulatedFlashText, EveryFieldSurvivesTheFile)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    SimulatedBoard::State st = fx.board().state();
    st.plugged = false;
    // Quotes, a backslash, a line break and a non-ASCII character, each of which the text form has
    // to escape or encode properly.
    st.version = QStringLiteral("V2.0 \"beta\"\\版\n");
    st.activeProfile = 3;
    st.calibrationMs = 1234;
    st.calibrationKeys = {0x29, 0x04};
    // 1000 ms ahead lies within the 1234 ms set above. A later end would be pulled in when the
    // file is read and the comparison would fail.
    st.calibrationEndsAt = QDateTime::currentMSecsSinceEpoch() + 1000;
    // The last of the 104 keys, so a mode list cut short on its way through the file is noticed.
    st.current.keyModes[103] = 3;
    st.current.travels[0] = 400;
    st.current.rapidTrigger[0x04] = {30, 40};
    st.current.deadZones[0x29] = 10;
    st.current.multiCodes[0x63] = {0x04, 0, 0xF1, 0, 0, 0, 0xFF};
    st.current.colour = {1, 2, 3};
    st.profiles[2].antiShake = 3;
    st.profiles[3].multiCodes[0x1E] = {1, 2, 3, 4, 5, 6, 7};
    fx.board().setState(st);

    SimulatedBoard other(QStringLiteral("NR22A"), fx.board().flashPath());
    const SimulatedBoard::State back = other.state();
    // Covers what toJson writes. A field missing from toJson would be missing on both sides and
    // still compare equal, so the lines below also compare fields directly.
    EXPECT_EQ(SimulatedBoard::toJson(back), SimulatedBoard::toJson(st));
    EXPECT_EQ(back.version, st.version);
    EXPECT_EQ(back.calibrationEndsAt, st.calibrationEndsAt);
    EXPECT_TRUE(back.current == st.current);
    EXPECT_TRUE(back.profiles == st.profiles);
    EXPECT_FALSE(back.plugged);
}

TEST(SimulatedFlashText, ChangesAreInTheFileWhenTheCommandCloses)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // The command acts on selected keys, so selecting the whole list gives 68 entries to look for
    // in the file.
    for (SingleKey *k : kb.usKeyList())
        k->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.setRtModeCommand("0.30", "0.40", "0.10"));
    SimulatedBoard other(QStringLiteral("TX11A"), fx.board().flashPath());
    const SimulatedBoard::Settings s = other.state().current;
    EXPECT_EQ(s.rapidTrigger.size(), 68u);
    // The third argument is the dead zone, stored in hundredths: "0.10" becomes 10.
    EXPECT_EQ(s.deadZones.at(0x29), 10);
    EXPECT_EQ(s.keyModes, std::vector<uchar>(68, 4));

    // While a command holds the board open, state() already shows its changes.
    fx.board().open(0x0F39, 0x0D68);
    uchar reply[255] = {};
    uchar length = 255;
    const uchar level[] = {0x59, 0x23};
    ASSERT_TRUE(fx.board().exchange(level, 2, reply, &length));
    EXPECT_EQ(fx.board().state().current.antiShake, 3);
    fx.board().close();
    // The other object is asked after the close, which is when the file is bound to hold the
    // change.
    EXPECT_EQ(other.state().current.antiShake, 3);
}

TEST(SimulatedFlashText, ABoardDroppedWhileOpenKeepsWhatItWasTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("flash.json");
    {
        SimulatedBoard board(QStringLiteral("TX11A"), path);
        board.open(0x0F39, 0x0D68);
        uchar reply[255] = {};
        uchar length = 255;
        const uchar rate[] = {0x60, 0x28};
        // No close follows: the end of this scope destroys the open board, and that has to save
        // the rate.
        ASSERT_TRUE(board.exchange(rate, 2, reply, &length));
    }
    EXPECT_EQ(SimulatedBoard(QStringLiteral("TX11A"), path).state().current.reportRate, 8);
}

TEST(SimulatedFlashText, ACalibrationEndOutOfRangeIsClamped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("flash.json");
    SimulatedBoard board(QStringLiteral("TX11A"), path);
    QJsonObject json = SimulatedBoard::toJson(board.state());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // 1e300 and 9.3e18 are both beyond the largest qint64, about 9.22e18, so a plain conversion
    // from double would be undefined. Far ends count as calibrating, negative ones as ended.
    struct { double endsAt; bool calibrating; } cases[] = {{1e300, true}, {9.3e18, true}, {-5, false}, {-1e300, false}};
    for (const auto &c : cases) {
        // toObject gives a copy, so the changed object has to be put back into json.
        QJsonObject calibration = json["calibration"].toObject();
        calibration["endsAt"] = c.endsAt;
        json["calibration"] = calibration;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(json).toJson());
        // Closing flushes the text, otherwise state() could read an incomplete file.
        f.close();
        const qint64 endsAt = board.state().calibrationEndsAt;
        if (c.calibrating) {
            // never later than a calibration started now would end
            EXPECT_GE(endsAt, before) << c.endsAt;
            EXPECT_LE(endsAt, QDateTime::currentMSecsSinceEpoch() + SimulatedBoard::kDefaultCalibrationMs) << c.endsAt;
        } else {
            EXPECT_EQ(endsAt, 0) << c.endsAt;
        }
        board.open(0x0F39, 0x0D68);
        // The state query fails while calibration runs, so its result is the opposite of the flag.
        EXPECT_EQ(exchangeFrame(board, {0x71, 0x00}), !c.calibrating) << c.endsAt;
        board.close();
    }
}

TEST(SimulatedFlashSharing, AChangeFromAnotherProgramWaitsForTheCommandAndIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("flash.json");
    SimulatedBoard board(QStringLiteral("TX11A"), path);
    board.open(0x0F39, 0x0D68);
    // The board is held and has an unsaved change before the flasher starts, so the flasher cannot
    // get in first.
    ASSERT_TRUE(exchangeFrame(board, {0x59, 0x23}));

    std::atomic<bool> flashed{false};
    std::thread flasher([&] {
        SimulatedBoard other(QStringLiteral("TX11A"), path);
        flashed = other.writeFirmware(QStringLiteral("V2.0.0"));
    });
    // Gives the flasher time to reach the point where it waits. On a slow machine it may not have
    // got there, but the check below still holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(flashed) << "the flasher waits while a command holds the board";
    ASSERT_TRUE(exchangeFrame(board, {0x60, 0x28}));
    // The close has to come before the join, since the flasher waits for it and the join waits for
    // the flasher.
    board.close();
    flasher.join();
    EXPECT_TRUE(flashed);

    // The new version beside levels 3 and 8 shows that the flasher started from the file as the
    // command left it. A copy read earlier would have undone both levels.
    const SimulatedBoard::State st = SimulatedBoard(QStringLiteral("TX11A"), path).state();
    EXPECT_EQ(st.version, "V2.0.0");
    EXPECT_EQ(st.current.antiShake, 3);
    EXPECT_EQ(st.current.reportRate, 8);
}

TEST(SimulatedFlashSharing, ConcurrentCommandsNeverShowAFreshBoardNorLoseAChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("flash.json");
    const QString marked = QStringLiteral("V9.9.9");  // tells the board from a fresh one
    {
        SimulatedBoard board(QStringLiteral("TX11A"), path);
        SimulatedBoard::State st = board.state();
        st.version = marked;
        board.setState(st);
    }
    // Each writer sets the dead zone of its own key to 1, 2, 3 ... in commands of its own.
    constexpr int kWriters = 6;
    constexpr int kCommands = 50;
    const uchar keys[kWriters] = {0x29, 0x04, 0x05, 0x06, 0x07, 0x08};
    std::atomic<bool> done{false};
    std::atomic<int> fresh{0};
    // Reads without pause while the writers run. Any other version than the marked one means it
    // caught the file missing or incomplete.
    std::thread reader([&] {
        SimulatedBoard board(QStringLiteral("TX11A"), path);
        while (!done)
            if (board.state().version != marked)
                ++fresh;
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value, because the loop changes it while the threads are already
        // running.
        writers.emplace_back([&, w] {
            // One board object per thread, so the writers share the file and nothing in memory, as
            // separate programs would.
            SimulatedBoard board(QStringLiteral("TX11A"), path);
            for (int i = 1; i <= kCommands; ++i) {
                board.open(0x0F39, 0x0D68);
                // The count goes in the fourth byte, and 50 fits in it.
                exchangeFrame(board, {0x70, keys[w], 0, uchar(i), 0, 0});
                board.close();
            }
        });
    }
    for (std::thread &t : writers)
        t.join();
    // Set after the writers are done, so the reader covers their whole run, and before its join,
    // which would otherwise never return.
    done = true;
    reader.join();

    EXPECT_EQ(fresh, 0) << "reads that found a fresh or half-written board";
    const SimulatedBoard::State st = SimulatedBoard(QStringLiteral("TX11A"), path).state();
    // Each key has one writer whose last value is 50. A command that wrote back an old copy of the
    // file could return another key to an earlier count. A key without an entry is taken as 0,
    // because at() would throw.
    for (uchar key : keys)
        EXPECT_EQ(st.current.deadZones.count(key) ? st.current.deadZones.at(key) : 0, kCommands) << int(key);
}

TEST(SimulatedFlashFaults, AFlashThatCannotBeWrittenRefusesTheFrameThatWouldChangeIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("state");
    SimulatedBoard board(QStringLiteral("TX11A"), folder + "/flash.json");
    // Writes the fresh state once so that the folder and the file exist before the board is
    // opened.
    board.setState(board.state());
    board.open(0x0F39, 0x0D68);
    // The folder goes and a plain file takes its name: nothing can be written there (even by root).
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_TRUE(exchangeFrame(board, {0x59, 0x00})) << "a query writes nothing";
    EXPECT_FALSE(exchangeFrame(board, {0x59, 0x23}));
    // The refused level 3 must not linger in the open board either: state() still shows the fresh
    // 1.
    EXPECT_EQ(board.state().current.antiShake, 1);
    EXPECT_TRUE(exchangeFrame(board, {0x59, 0x21})) << "a frame that changes nothing needs no flash";
    board.close();
}

} // namespace
