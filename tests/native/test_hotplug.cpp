// SPDX-License-Identifier: GPL-3.0-or-later
// Boards coming and going: which udev events concern a board, the simulated board's cable as
// the window watches it, the key list of a board attached again, whether a read got its answer
// (through the command runner too), and the lighting the host record gives the window.
#include "device/hostrecord.h"
#include "device/keyboard.h"
#include "device/protocol/models.h"
#include "device/simulator/cablemonitor.h"
#include "device/transport/udevevent.h"
#include "tests/support/boardfixture.h"
#include "tests/support/fakeudevmonitor.h"
#ifdef ORVANTA_HAVE_UDEV
#include "device/transport/udevmonitor.h"
#endif
#include "workers/commandrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the simulated board, the device monitors and Keyboard with no hardware attached.
// BoardFixture provides the board that Keyboard talks to, and it is declared ahead of Keyboard
// because the constructor already looks for a board. The tests alter the board through the
// fixture, call Keyboard and then look at the values and signals it gives. Cable changes come from
// a state file and runner results through the event loop, so those tests must let events run
// before they count or compare.
struct UdevCase
{
    const char *name;
    const char *action;
    const char *subsystem;
    // Bus, vendor and product in hex with colons between them, as in the kernel's HID_ID; empty
    // when the node gives none.
    const char *hidId;
    bool concerns;
};

TEST(UdevEvents, OnlyHidrawNodesThatMayBeABoard)
{
    // An add is refused only when the id can be read and names no known model: product 1234 is
    // refused, but the unreadable "zz" passes. A remove needs just the hidraw subsystem. Other
    // actions are refused even for a known board.
    const UdevCase cases[] = {
        {"a TX11A added", "add", "hidraw", "0003:00000F39:00000D68", true},
        {"an NR22A added", "add", "hidraw", "0003:00000F39:00000C08", true},
        {"a PL33 added, lower case", "add", "hidraw", "0003:00000f39:00002201", true},
        {"the maker's unknown product", "add", "hidraw", "0003:00000F39:00001234", false},
        {"another maker's device", "add", "hidraw", "0003:0000046D:0000C52B", false},
        {"a node whose board cannot be told", "add", "hidraw", "", true},
        {"a garbled HID_ID", "add", "hidraw", "0003:zz:00000D68", true},
        {"any hidraw node removed", "remove", "hidraw", "", true},
        {"a change", "change", "hidraw", "0003:00000F39:00000D68", false},
        {"a bind", "bind", "hidraw", "0003:00000F39:00000D68", false},
        {"not a hidraw node", "add", "input", "0003:00000F39:00000D68", false},
        {"an input node removed", "remove", "usb", "", false},
    };
    for (const UdevCase &c : cases)
        EXPECT_EQ(udevevent::concernsBoard({c.action, c.subsystem, c.hidId}), c.concerns) << c.name;
    // Ties the filter to the model table, so a model added there is covered here too. The product
    // is padded to four digits: 0x0D68 prints as "d68", becomes "0d68" and ends up as "00000d68".
    for (const models::BoardModel &m : models::kModels)
        EXPECT_TRUE(udevevent::concernsBoard({"add", "hidraw", QByteArray("0003:00000F39:0000")
                                              + QByteArray::number(m.pid, 16).rightJustified(4, '0')}))
            << m.name;

    // The same filter seen through a monitor. The counts are read straight after send, so the
    // signal has to be emitted before send returns.
    FakeUdevMonitor fake;
    QSignalSpy spy(&fake, &DeviceMonitor::devicesChanged);
    fake.send("add", "hidraw", "0003:0000046D:0000C52B");
    fake.send("change", "hidraw");
    EXPECT_EQ(spy.count(), 0);
    fake.send("remove", "hidraw");
    EXPECT_EQ(spy.count(), 1);
}

#ifdef ORVANTA_HAVE_UDEV
// This machine has no hidraw devices to plug: the monitor reaches udev's socket (or says it
// cannot) and reports nothing by itself.
TEST(UdevMonitor, WatchesWithoutReportingAnythingUnasked)
{
    UdevMonitor monitor;
    QSignalSpy spy(&monitor, &DeviceMonitor::devicesChanged);
    EXPECT_FALSE(monitor.pollsOnBootPage());
    // Gives a stray signal 200 ms of running event loop to arrive. The wait is meant to time out,
    // so its result is not used.
    spy.wait(200);
    EXPECT_EQ(spy.count(), 0);
}
#endif

// Waits with the event loop running for the spy to reach count.
bool waitFor(QSignalSpy &spy, int count, int ms = 2000)
{
    QElapsedTimer clock;
    clock.start();
    // The count is tested before each wait, so a signal that came earlier is not waited for again.
    // Waiting in 50 ms slices lets the loop go on after a first signal when count is higher, and
    // may overrun ms by about one slice.
    while (spy.count() < count && clock.elapsed() < ms)
        spy.wait(50);
    // Extra signals pass too; a caller that needs an exact number compares spy.count() itself.
    return spy.count() >= count;
}

TEST(CableMonitor, ReportsTheFlagFlippedFromOutsideAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/TX11A.json"));
    // The board and the monitor are given nothing in common but this path, so what the monitor
    // reports comes from the file.
    SimulatedBoard board(QStringLiteral("TX11A"), path);
    CableMonitor monitor(path);
    QSignalSpy spy(&monitor, &DeviceMonitor::devicesChanged);

    // Another process's board, as orvanta-board unplug is.
    ASSERT_TRUE(SimulatedBoard(QStringLiteral("TX11A"), path).setPlugged(false));
    EXPECT_TRUE(waitFor(spy, 1)) << "the cable pulled";
    EXPECT_FALSE(CableMonitor::pluggedIn(path));

    // Writes that leave the cable as it is are no change of board.
    SimulatedBoard::State st = board.state();
    st.current.travels[3] = 150;
    ASSERT_TRUE(board.setState(st));
    ASSERT_TRUE(board.setPlugged(false));
    // Both writes above leave the flag false. A signal for either would end this wait early and
    // raise the count to 2.
    spy.wait(300);
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(board.setPlugged(true));
    EXPECT_TRUE(waitFor(spy, 2)) << "plugged in again";
    // waitFor stops at the second signal; this wait leaves room for a duplicate report of the same
    // replug, which would make the count 3.
    spy.wait(100);
    EXPECT_EQ(spy.count(), 2);
}

TEST(CableMonitor, AFreshOrDamagedFileIsAPluggedBoard)
{
    QTemporaryDir dir;
    EXPECT_TRUE(CableMonitor::pluggedIn(dir.filePath(QStringLiteral("none.json"))));
    QFile damaged(dir.filePath(QStringLiteral("damaged.json")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Cut off inside the word false: incomplete JSON counts as plugged in, whatever its beginning
    // suggests.
    damaged.write("{\"plugged\": fal");
    // Closing flushes the buffered bytes, so pluggedIn finds them on disk.
    damaged.close();
    EXPECT_TRUE(CableMonitor::pluggedIn(damaged.fileName()));
}

TEST(KeyList, ABoardAttachedAgainGetsBlankKeysOfItsLayout)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // A copy of the pointers that outlives releaseKeys, kept to show below that the same key
    // objects are handed out again.
    const QList<SingleKey *> first = kb.usKeyList();
    first[5]->setDeep(QStringLiteral("1.50"));
    first[5]->setKeyMode(4);
    first[5]->setAllowTouchConfig(true);

    kb.releaseKeys();
    EXPECT_TRUE(kb.usKeyList().isEmpty());
    kb.createNR22AKeys();
    const QList<SingleKey *> keys = kb.usKeyList();
    // The layouts differ in size: after the 68 keys of the PL33, this one needs 36 more.
    ASSERT_EQ(keys.size(), 104);
    // The objects QML held come back, blank, with the new layout's legends.
    EXPECT_EQ(keys[0], first[0]);
    EXPECT_EQ(keys[5]->deep(), QString());
    EXPECT_EQ(keys[5]->keyMode(), 0);
    EXPECT_FALSE(keys[5]->allowTouchConfig());
    EXPECT_EQ(keys[103]->legend(), kb.usKeyList()[103]->legend());
    EXPECT_FALSE(keys[16]->legend().isEmpty());

    // Going back to the smaller layout must leave 68 keys in the list, with no surplus from the
    // 104.
    kb.releaseKeys();
    kb.createPL33Keys();
    ASSERT_EQ(kb.usKeyList().size(), 68);
    EXPECT_EQ(kb.usKeyList()[0]->legend(), QStringLiteral("Esc"));
}

TEST(LastRead, SaysWhetherTheKeysWereReadInFull)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    QSignalSpy spy(&kb, &Keyboard::lastReadOkChanged);
    EXPECT_TRUE(kb.lastReadOk());

    // Only the next exchange fails, so the second read succeeds. The flag goes true, false, true,
    // which makes two signals.
    fx.board().failExchange(1);
    kb.getKeyDepthValue();
    EXPECT_FALSE(kb.lastReadOk());
    kb.getPressKeyModel();
    EXPECT_TRUE(kb.lastReadOk());
    EXPECT_EQ(spy.count(), 2);

    // A summary whose binding read failed is not whole.
    SimulatedBoard::State st = fx.board().state();
    st.current.keyModes[4] = 3;
    fx.board().setState(st);
    // Key 4 in mode 3 gives the summary a binding to read, and failing the second exchange lets
    // the first through. The list has one entry either way, so only lastReadOk tells the partial
    // summary from the whole one.
    fx.board().failExchange(2);
    EXPECT_EQ(kb.getConfigurationInfo().size(), 1);
    EXPECT_FALSE(kb.lastReadOk());
    EXPECT_EQ(kb.getConfigurationInfo().size(), 1);
    EXPECT_TRUE(kb.lastReadOk());

    fx.board().setPlugged(false);
    kb.getConfigurationInfo();
    EXPECT_FALSE(kb.lastReadOk());
}

TEST(LastRead, ComesBackFromTheRunner)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    CommandRunner runner(&kb);
    fx.board().setPlugged(false);
    // Starts as the opposite of the expected value, so a callback that never ran would fail the
    // test. The second run relies on the same, starting from false.
    bool seen = true;
    runner.run(QStringLiteral("getKeyDepthValue"), {}, [&](const QVariant &) { seen = kb.lastReadOk(); });
    QElapsedTimer clock;
    clock.start();
    // The result arrives through the event loop, so events are processed until the runner is idle.
    // The five second limit keeps a stuck command from hanging the test.
    while (runner.busy() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(seen) << "the callback sees the failed read";
    fx.board().setPlugged(true);
    runner.run(QStringLiteral("getKeyDepthValue"), {}, [&](const QVariant &) { seen = kb.lastReadOk(); });
    clock.restart();
    while (runner.busy() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(seen);
}

TEST(RecordedLighting, WhatThisComputerLastSet)
{
    BoardFixture fx;
    HostRecord record(fx.dir());
    Keyboard kb;
    kb.setHostRecord(&record);
    EXPECT_TRUE(kb.recordedLighting().isEmpty()) << "no record yet";

    // The record shows 5 for 0x35, its low hex digit, and further down 2 for 0x24, its high one. A
    // zero argument records nothing: speed is missing after this call, and brightness is still 5
    // after the next.
    ASSERT_TRUE(kb.setLampBrightnessSpeed(0x35, 0));
    EXPECT_EQ(kb.recordedLighting(), QVariantMap({{"brightness", 5}}));
    ASSERT_TRUE(kb.setLampBrightnessSpeed(0, 0x24));
    // The effect is recorded whole, and the three colour parts are joined as decimal text.
    ASSERT_TRUE(kb.setBacklitEffect(0x20, 255, 0, 128));
    EXPECT_EQ(kb.recordedLighting(),
              QVariantMap({{"brightness", 5}, {"speed", 2}, {"effect", 0x20}, {"colour", "255,0,128"}}));

    // Forgotten with the factory settings; none for a board without lighting.
    ASSERT_TRUE(kb.setFactoryMode());
    EXPECT_TRUE(kb.recordedLighting().isEmpty());
    kb.setMode(QStringLiteral("NR22A"));
    EXPECT_TRUE(kb.recordedLighting().isEmpty());
}

} // namespace
