// SPDX-License-Identifier: GPL-3.0-or-later
// Switch calibration: the start frame in key-list order, the state query, and the worker that
// waits for the board to finish.
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "tests/support/boardfixture.h"
#include "tests/support/wirebytes.h"
#include "workers/adjustaxoplastworker.h"

#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Drives Keyboard's calibration calls against a simulated board and compares the recorded traffic
// with exact lines. A test marks keys through setAllowTouchConfig, clears the fixture's record so
// that earlier traffic is not counted, and then makes the call it is about. The state query fails
// while the board calibrates and succeeds once it has finished, and the worker test relies on that
// to watch a poll loop run and stop.
TEST(Calibration, StartFrameNamesTheMarkedKeysInListOrder)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // Marked in another order than the list's: Enter, then "3", then Q.
    for (int position : {40, 3, 15})
        kb.usKeyList()[position]->setAllowTouchConfig(true);
    fx.clear();
    EXPECT_TRUE(kb.setAdjustAxoplast());
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 3);
    // An exchange is bracketed by its own open and close. The frame is opcode 64 and then one scan
    // code per marked key: list positions 3, 15 and 40 give 20, 14 and 28, whatever order they
    // were marked in.
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    EXPECT_EQ(lines[1], "xfer 64 20 14 28 -> ok 2 00 00");
    EXPECT_EQ(lines[2], "close");
    EXPECT_EQ(fx.board().state().calibrationKeys, (std::vector<uchar>{0x20, 0x14, 0x28}));
}

TEST(Calibration, EveryKeyOfTheFullBoard)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    QByteArray expected(1, char(0x64));
    for (SingleKey *k : kb.usKeyList()) {
        k->setAllowTouchConfig(true);
        expected.append(char(k->scanCode()));
    }
    fx.clear();
    EXPECT_TRUE(kb.setAdjustAxoplast());
    // One opcode byte and 104 scan codes; asserted first so that a wrong key list shows up as a
    // count and not as a long hex difference.
    ASSERT_EQ(expected.size(), 105);
    EXPECT_EQ(fx.frames(), QStringList({wire::hex(expected)}));
}

TEST(Calibration, StateQueryIsTrueExactlyWhenItsExchangeSucceeds)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.clear();
    EXPECT_TRUE(kb.getAdjustAxoplastState()) << "a board not calibrating answers";
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "xfer 71 00 -> ok 2 00 00", "close"}));

    kb.usKeyList()[0]->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.setAdjustAxoplast());
    fx.clear();
    EXPECT_FALSE(kb.getAdjustAxoplastState());
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "xfer 71 00 -> fail", "close"}));

    // An absent board gives false as well, so false alone does not tell a running calibration from
    // a lost board.
    fx.board().setPlugged(false);
    EXPECT_FALSE(kb.getAdjustAxoplastState());
}

TEST(Calibration, NothingMarkedSendsTheBareOpcode)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.clear();
    EXPECT_FALSE(kb.setAdjustAxoplast()) << "the board refuses a calibration of no key";
    EXPECT_EQ(fx.frames(), QStringList({"64"}));
}

// The worker runs on a thread of its own; its pauses are recorded, and the board ends its
// calibration during the third one-second wait.
TEST(CalibrationWorker, PollsEverySecondUntilTheBoardFinishes)
{
    BoardFixture fx;
    {
        // This Keyboard starts the calibration and is gone before the worker makes its own.
        Keyboard kb;
        kb.createPL33Keys();
        kb.usKeyList()[29]->setAllowTouchConfig(true);
        ASSERT_TRUE(kb.setAdjustAxoplast());
    }
    fx.clear();
    QStringList pauses;
    // Called on the worker's thread. The third 1000 ms pause ends the calibration by changing the
    // board's state, so no real time has to pass.
    device::setSleeper([&](int ms) {
        pauses << QString::number(ms);
        if (pauses.count("1000") == 3) {
            SimulatedBoard::State st = fx.board().state();
            st.calibrationEndsAt = 1;  // long past
            fx.board().setState(st);
        }
    });

    DebugLines debug;
    QThread thread;
    AdjustAxoplastWorker worker;
    worker.moveToThread(&thread);
    QSignalSpy finished(&worker, &AdjustAxoplastWorker::finished);
    thread.start();
    // Queued, so doWork runs in the new thread's event loop and not in this one.
    QMetaObject::invokeMethod(&worker, "doWork", Qt::QueuedConnection, Q_ARG(QString, QString()));
    EXPECT_TRUE(finished.wait(5000));
    thread.quit();
    // The lists filled on the worker's thread are compared only after that thread has ended.
    thread.wait();
    worker.moveToThread(QThread::currentThread());

    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(pauses, QStringList({"20", "1000", "1000", "1000"}));
    // Three queries fail, each followed by a one-second pause, and the fourth, sent after the
    // board has finished, succeeds and ends the loop.
    EXPECT_EQ(fx.frames(), QStringList({"71 00", "71 00", "71 00", "71 00"}));
    EXPECT_TRUE(fx.lines().first().startsWith("find -> 3432 TX11A")) << "its own Keyboard runs a discovery";
    EXPECT_TRUE(fx.lines().last() == "close");
    const QStringList lines = debug.lines();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("working on thread: QThread(0x"));
    EXPECT_EQ(lines.mid(1), QStringList({"setAdjustAxoplast::true", "while::", "while::", "while::"}));
}

} // namespace
