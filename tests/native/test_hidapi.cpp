// SPDX-License-Identifier: GPL-3.0-or-later
// The hidapi backend on the fake HID bus: the reports on the wire, interface choice, discovery
// order, nesting, and every way a device can fail to answer properly.
#include "device/transport/hidapiboard.h"
#include "device/protocol/models.h"
#include "device/simulator/simulatedboard.h"
#include "tests/support/boardfixture.h"
#include "tests/support/fakehidapi.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using fakehid::Fault;
using fakehid::Interface;

// These drive HidapiBoard on a bus of their own; they need no second run on the direct path.
#define SKIP_ON_DIRECT_PATH()                                                  \
    do {                                                                       \
        if (!BoardFixture::throughHidapi())                                    \
            GTEST_SKIP() << "runs once, in the hidapi run";                    \
    } while (false)

// Puts HidapiBoard on a fake HID bus with simulated boards behind it, and checks both the raw
// reports the bus recorded and what the caller gets back. Most tests use Rig, which joins one
// board, its bus and the HidapiBoard: they open, send frames, close, and then look at what was
// written, answered or opened. Tests that need several devices, or an unusual one, attach them to
// a bus of their own. The last test stands apart and compares the packaged udev rule with the
// model table.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Makes a full-size report from its first bytes: a head of six is followed by 253 zeros to fill
// the 259. Comparing whole reports this way also shows stray bytes in the padding.
QByteArray report(std::initializer_list<int> head)
{
    QByteArray r(hidwire::kExchangeReportSize, '\0');
    int i = 0;
    for (int b : head)
        r[i++] = char(b);
    return r;
}

// Answers every frame with 255 bytes 0, 1, 2 … and reports itself under any product id.
class LongReplyBoard final : public UsbAccess
{
public:
    explicit LongReplyBoard(quint32 pid) : m_pid(pid) {}
    void open(quint32, quint32) override { ++opens; }
    bool exchange(const uchar *, quint32, uchar *reply, uchar *replyLength) override
    {
        // A counting pattern makes a shifted or cut reply visible: byte 254 must hold 254.
        for (int i = 0; i < kReplySize; ++i)
            reply[i] = uchar(i);
        *replyLength = uchar(kReplySize);
        return true;
    }
    void close() override { ++closes; }
    // Answers only when its own id is among those asked for, and leaves the name buffer untouched,
    // so a name the caller sees comes from elsewhere.
    qint32 findKeyboard(quint32, const quint32 *ids, quint32 count, char *) override
    {
        for (quint32 i = 0; i < count; ++i)
            if (ids[i] == m_pid)
                return qint32(m_pid);
        return 0;
    }
    void getFirmwareVersion(char *) override {}
    int opens = 0;
    int closes = 0;

private:
    quint32 m_pid;
};

// One simulated board on its own fake bus, under a HidapiBoard.
struct Rig
{
    // The bus gets a pointer to the board, not a copy, so the test can unplug the board or read
    // its state while it is attached.
    explicit Rig(const QString &model = QStringLiteral("TX11A"),
                 std::vector<Interface> interfaces = fakehid::boardInterfaces())
        : board(model, dir.filePath(QStringLiteral("flash.json")))
    {
        bus.attach(&board, static_cast<unsigned short>(board.pid()), model, std::move(interfaces));
    }
    // Clears the reply and its length first, so an exchange that fails cannot pass on the answer
    // of the one before. It does not open the device: an exchange without an open is itself one of
    // the cases.
    bool send(const QByteArray &frame)
    {
        reply.fill(0);
        replyLength = 0;
        return hid.exchange(reinterpret_cast<const uchar *>(frame.constData()), quint32(frame.size()),
                            reply.data(), &replyLength);
    }
    // Only the bytes the reply length covers, without the zeros behind them.
    QByteArray replyBytes() const { return QByteArray(reinterpret_cast<const char *>(reply.data()), replyLength); }

    // The order of the members matters: they are destroyed from the last up, so the HidapiBoard
    // goes before the bus it uses, and the bus before the board it points to.
    QTemporaryDir dir;
    SimulatedBoard board;
    fakehid::Bus bus;
    HidapiBoard hid;
    std::array<uchar, UsbAccess::kReplySize> reply{};
    uchar replyLength = 0;
};

TEST(HidapiWire, OneOutputReportPerFrameOneInputReportPerReply)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    rig.hid.open(models::kVendorId, 0x0D68);
    // 59 00 reads the anti-shake level, here 1, in the reply's last byte; 59 22 sets it to 2,
    // which the board's state confirms at the end.
    ASSERT_TRUE(rig.send(QByteArray::fromHex("5900")));
    EXPECT_EQ(rig.replyBytes(), QByteArray::fromHex("000001"));
    ASSERT_TRUE(rig.send(QByteArray::fromHex("5922")));
    ASSERT_EQ(rig.bus.written.size(), 2u);
    // ID 1, sequence, 0, frame length, frame, zeros to 259 bytes
    EXPECT_EQ(hex(rig.bus.written[0]), hex(report({0x01, 0x01, 0x00, 0x02, 0x59, 0x00})));
    // The sequence number has gone from 1 to 2, which lets a late answer be told from the one
    // awaited.
    EXPECT_EQ(hex(rig.bus.written[1]), hex(report({0x01, 0x02, 0x00, 0x02, 0x59, 0x22})));
    // ID 1, the sequence answered, status 0, reply length, reply
    EXPECT_EQ(hex(rig.bus.answered[0]), hex(report({0x01, 0x01, 0x00, 0x03, 0x00, 0x00, 0x01})));
    rig.hid.close();
    EXPECT_EQ(rig.board.state().current.antiShake, 2);
}

TEST(HidapiWire, LargestFrameGoesWholeAndLongestReplyComesBackWithItsLength)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig(QStringLiteral("NR22A"));
    QByteArray travels(1, char(0x57));
    for (int i = 0; i < 104; ++i)
        travels.append(char(0x00)).append(char(i % 2 ? 150 : 250));
    ASSERT_EQ(travels.size(), 209);
    rig.hid.open(models::kVendorId, 0x0C08);
    ASSERT_TRUE(rig.send(travels));
    rig.hid.close();
    // Read as unsigned, since 209 would be negative in a signed char.
    EXPECT_EQ(uchar(rig.bus.written[0][hidwire::kLengthOffset]), 209);
    EXPECT_EQ(rig.bus.written[0].mid(hidwire::kPayloadOffset, 209), travels);
    // Key 1 is odd, so its value is 150; a frame shifted by one byte would give something else.
    EXPECT_EQ(rig.board.state().current.travels[1], 150);

    fakehid::Bus bus;
    LongReplyBoard echo(0x0D68);
    bus.attach(&echo, 0x0D68);
    HidapiBoard hid;
    hid.open(models::kVendorId, 0x0D68);
    std::array<uchar, UsbAccess::kReplySize> reply{};
    uchar length = 0;
    const QByteArray full(255, char(0x42));
    ASSERT_TRUE(hid.exchange(reinterpret_cast<const uchar *>(full.constData()), 255, reply.data(), &length));
    EXPECT_EQ(length, 255);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply[254], 254);
    // nothing longer fits the length byte: refused before anything is written
    const QByteArray tooLong(256, char(0x42));
    EXPECT_FALSE(hid.exchange(reinterpret_cast<const uchar *>(tooLong.constData()), 256, reply.data(), &length));
    EXPECT_FALSE(hid.exchange(reinterpret_cast<const uchar *>(full.constData()), 0, reply.data(), &length));
    // Just the one full frame reached the bus; neither the 256-byte frame nor the empty one left a
    // report.
    EXPECT_EQ(bus.written.size(), 1u);
    hid.close();
}

TEST(HidapiWire, VersionIsReadAsFeatureReportTwoWhileOpen)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    // Zeroed, so a call that writes nothing leaves an empty string.
    char version[UsbAccess::kVersionSize] = {};
    rig.hid.getFirmwareVersion(version);
    EXPECT_STREQ(version, "") << "not open";
    rig.hid.open(models::kVendorId, 0x0D68);
    rig.hid.getFirmwareVersion(version);
    EXPECT_STREQ(version, "V1.0.3");
    // A fresh buffer, so that the version read before cannot hide a failed read.
    char again[UsbAccess::kVersionSize] = {};
    rig.bus.setVersionFails(true);
    rig.hid.getFirmwareVersion(again);
    EXPECT_STREQ(again, "");
    rig.hid.close();
}

// The name becomes part of the test's name, so it has to be made of letters and digits; succeeds
// tells whether the exchange should still get its answer despite the fault.
struct FaultCase
{
    const char *name;
    Fault fault;
    bool succeeds;
};

class HidapiFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HidapiFaults, BadAnswersFailTheExchangeWithinTheTimeout)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    rig.hid.open(models::kVendorId, 0x0D68);
    // Sets the level to 3 before the fault is switched on. A right answer is then 00 00 03, which
    // differs from the fresh board's 00 00 01.
    ASSERT_TRUE(rig.send(QByteArray::fromHex("5923")));
    rig.bus.setFault(GetParam().fault);
    EXPECT_EQ(rig.send(QByteArray::fromHex("5900")), GetParam().succeeds);
    if (GetParam().succeeds) {
        EXPECT_EQ(rig.replyBytes(), QByteArray::fromHex("000003"));
    }
    // hidapi takes a negative timeout as waiting without end, so each read made so far must have a
    // positive one no longer than the reply timeout.
    for (int ms : rig.bus.readTimeouts) {
        EXPECT_GT(ms, 0) << "a read without a timeout can hang";
        EXPECT_LE(ms, hidwire::kReplyTimeoutMs);
    }
    // the next exchange is not disturbed by what went wrong before
    rig.bus.setFault(Fault::None);
    ASSERT_TRUE(rig.send(QByteArray::fromHex("5900")));
    EXPECT_EQ(rig.replyBytes(), QByteArray::fromHex("000003"));
    rig.hid.close();
}

// In the last two cases a report that is not the answer comes first, and the exchange has to pass
// over it and read on. The others must end in failure.
INSTANTIATE_TEST_SUITE_P(Answers, HidapiFaults, ::testing::Values(
    FaultCase{"neverAnswers", Fault::Silent, false},
    FaultCase{"shortReport", Fault::ShortReport, false},
    FaultCase{"lengthBeyondReport", Fault::LengthOverrun, false},
    FaultCase{"refused", Fault::Refused, false},
    FaultCase{"writeError", Fault::WriteError, false},
    FaultCase{"readError", Fault::ReadError, false},
    FaultCase{"lateAnswerFirst", Fault::LateAnswerFirst, true},
    FaultCase{"otherReportFirst", Fault::OtherReportFirst, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HidapiFaultsOnBoard, FrameTheBoardRejectsFailsLikeOnTheDirectPath)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    rig.hid.open(models::kVendorId, 0x0D68);
    EXPECT_FALSE(rig.send(QByteArray::fromHex("5924")));
    // The board did answer, with the same sequence but status 1 and no reply bytes, so the failure
    // comes from the status and not from a timeout.
    EXPECT_EQ(hex(rig.bus.answered[0].left(4)), "01 01 01 00");
    rig.hid.close();
}

// The chosen number is the index in the list, counted from 0, which the fake bus puts at the end
// of the device path.
struct InterfaceCase
{
    const char *name;
    std::vector<Interface> interfaces;
    int chosen;
};

class HidapiInterfaces : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(HidapiInterfaces, TheVendorDefinedInterfaceIsPreferred)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig(QStringLiteral("TX11A"), GetParam().interfaces);
    rig.hid.open(models::kVendorId, 0x0D68);
    // A single open: the choice is made from the listing, without trying one interface after
    // another.
    ASSERT_EQ(rig.bus.openedPaths.size(), 1u);
    EXPECT_TRUE(rig.bus.openedPaths[0].endsWith("/" + QByteArray::number(GetParam().chosen)))
        << rig.bus.openedPaths[0].constData();
    EXPECT_TRUE(rig.send(QByteArray::fromHex("5900")));
    rig.hid.close();
}

// Usage pages from FF00 up are vendor-defined, so both FF60 and FF00 count, wherever they stand in
// the list; pages 0001 and 000C do not.
INSTANTIATE_TEST_SUITE_P(Lists, HidapiInterfaces, ::testing::Values(
    InterfaceCase{"keyboardFirst", {{0x0001, 0x06, false}, {0xFF60, 0x61, true}}, 1},
    InterfaceCase{"vendorFirst", {{0xFF60, 0x61, true}, {0x0001, 0x06, false}}, 0},
    InterfaceCase{"threeInterfaces", {{0x0001, 0x06, false}, {0x000C, 0x01, false}, {0xFF00, 0x01, true}}, 2},
    // usage page unknown (an old hidapi): the only interface is taken
    InterfaceCase{"onlyOneUnknown", {{0x0000, 0x00, true}}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HidapiFind, FirstProductInTheCallersOrderWins)
{
    SKIP_ON_DIRECT_PATH();
    QTemporaryDir dir;
    SimulatedBoard tx(QStringLiteral("TX11A"), dir.filePath(QStringLiteral("tx.json")));
    SimulatedBoard nr(QStringLiteral("NR22A"), dir.filePath(QStringLiteral("nr.json")));
    fakehid::Bus bus;
    // The NR22A is attached first and yet found second, so the order on the bus has no say.
    bus.attach(&nr, 0x0C08, QStringLiteral("NR22A"));
    bus.attach(&tx, 0x0D68, QStringLiteral("TX11A"));
    HidapiBoard hid;
    const quint32 order[] = {0x0D68, 0x2201, 0x0C68, 0x0C08};
    const quint32 reversed[] = {0x0C08, 0x0C68, 0x2201, 0x0D68};
    char name[UsbAccess::kNameSize] = {};
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, order, 4, name), 0x0D68);
    EXPECT_STREQ(name, "TX11A");
    char name2[UsbAccess::kNameSize] = {};
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, reversed, 4, name2), 0x0C08);
    EXPECT_STREQ(name2, "NR22A");
    tx.setPlugged(false);
    char name3[UsbAccess::kNameSize] = {};
    // With the first choice unplugged the search goes on past two absent ids to the fourth, 0C08.
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, order, 4, name3), 0x0C08);
    nr.setPlugged(false);
    char none[UsbAccess::kNameSize] = {};
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, order, 4, none), 0);
    EXPECT_STREQ(none, "");
    // Plugged in again, so that only the other vendor id, and then the empty list, can explain
    // finding nothing.
    nr.setPlugged(true);
    EXPECT_EQ(hid.findKeyboard(0x1234, order, 4, none), 0) << "another vendor";
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, order, 0, none), 0);
}

TEST(HidapiFind, ProductOutsideTheModelTableIsNamedByItsProductString)
{
    SKIP_ON_DIRECT_PATH();
    fakehid::Bus bus;
    LongReplyBoard other(0x1234);
    bus.attach(&other, 0x1234, QStringLiteral("A rather long product name beyond thirty-one bytes"));
    HidapiBoard hid;
    const quint32 ids[] = {0x0D68, 0x1234};
    char name[UsbAccess::kNameSize];
    // Filled with x so that a missing terminator would show as extra characters after the name.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(hid.findKeyboard(models::kVendorId, ids, 2, name), 0x1234);
    // Cut to 31 characters, which leaves the last byte of the buffer for the terminating zero.
    EXPECT_STREQ(name, "A rather long product name beyo");
}

TEST(HidapiOpen, OnlyTheOutermostOpenAndCloseReachTheDevice)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    rig.hid.open(models::kVendorId, 0x0D68);
    // The second open only deepens the nesting: the bus still sees one open, and the first close
    // leaves the device usable.
    rig.hid.open(models::kVendorId, 0x0D68);
    EXPECT_EQ(rig.bus.openedPaths.size(), 1u);
    EXPECT_EQ(rig.board.openDepth(), 1);
    rig.hid.close();
    EXPECT_TRUE(rig.send(QByteArray::fromHex("5900"))) << "still held by the outer open";
    rig.hid.close();
    EXPECT_EQ(rig.bus.closes, 1);
    EXPECT_EQ(rig.board.openDepth(), 0);
    EXPECT_FALSE(rig.send(QByteArray::fromHex("5900")));
    rig.hid.close();  // one close too many is harmless
    EXPECT_EQ(rig.bus.closes, 1);
    // Opening again must work at once; had the surplus close driven the depth below zero, this
    // open would not count as the outermost.
    rig.hid.open(models::kVendorId, 0x0D68);
    EXPECT_TRUE(rig.send(QByteArray::fromHex("5900")));
    rig.hid.close();
}

TEST(HidapiOpen, DeviceThatCannotBeOpenedFailsItsExchanges)
{
    SKIP_ON_DIRECT_PATH();
    Rig rig;
    rig.bus.setOpenFails(true);
    // The open returns nothing, so a failure shows only in the exchanges and the version read that
    // follow. It is still paired with a close, which keeps the nesting even for the next attempt.
    rig.hid.open(models::kVendorId, 0x0D68);
    EXPECT_FALSE(rig.send(QByteArray::fromHex("5900")));
    char version[UsbAccess::kVersionSize] = {};
    rig.hid.getFirmwareVersion(version);
    EXPECT_STREQ(version, "");
    rig.hid.close();
    rig.bus.setOpenFails(false);
    // an absent board, or another product than the one attached, opens nothing
    rig.board.setPlugged(false);
    rig.hid.open(models::kVendorId, 0x0D68);
    EXPECT_FALSE(rig.send(QByteArray::fromHex("5900")));
    rig.hid.close();
    rig.board.setPlugged(true);
    // The board is back, but another product is asked for: the one attached must not be taken in
    // its place.
    rig.hid.open(models::kVendorId, 0x0C08);
    EXPECT_FALSE(rig.send(QByteArray::fromHex("5900")));
    rig.hid.close();
    EXPECT_TRUE(rig.bus.openedPaths.empty());
}

TEST(HidapiOpen, ClosesTheDeviceWhenDestroyedWhileOpen)
{
    SKIP_ON_DIRECT_PATH();
    QTemporaryDir dir;
    SimulatedBoard board(QStringLiteral("TX11A"), dir.filePath(QStringLiteral("flash.json")));
    fakehid::Bus bus;
    bus.attach(&board, 0x0D68);
    {
        // The inner scope ends without a close, so the destructor has to release both the bus
        // handle and the board.
        HidapiBoard hid;
        hid.open(models::kVendorId, 0x0D68);
        EXPECT_EQ(bus.openHandles, 1);
    }
    EXPECT_EQ(bus.openHandles, 0);
    EXPECT_EQ(board.openDepth(), 0);
}

TEST(HidapiLibrary, InitialisedOnceForAllBoardsAndReleasedAfterTheLast)
{
    SKIP_ON_DIRECT_PATH();
    // The counters belong to the whole process and earlier tests may have raised them, so only the
    // differences are compared.
    const int inits = fakehid::initCalls();
    const int exits = fakehid::exitCalls();
    fakehid::Bus bus;
    {
        auto first = std::make_unique<HidapiBoard>();
        HidapiBoard second;
        const quint32 ids[] = {0x0D68};
        char name[UsbAccess::kNameSize] = {};
        // A search is enough to make this board use the library; no device has to be attached.
        second.findKeyboard(models::kVendorId, ids, 1, name);
        first.reset();
        EXPECT_EQ(fakehid::exitCalls(), exits) << "another board still uses the library";
    }
    EXPECT_EQ(fakehid::initCalls(), inits + 1);
    EXPECT_EQ(fakehid::exitCalls(), exits + 1);
    EXPECT_FALSE(fakehid::calledWhileUninitialised());
}

// hidraw nodes of every supported board go to the seat user, and nothing else: the program never
// opens the raw USB device, which would allow detaching the kernel driver.
TEST(UdevRule, GrantsTheHidrawNodesOfEverySupportedBoardOnly)
{
    SKIP_ON_DIRECT_PATH();
    QFile file(QStringLiteral(ORVANTA_SOURCE_DIR "/packaging/udev/70-orvanta.rules"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> hidraw;
    // Takes exactly four lowercase hex digits, so an id written in capitals captures nothing and
    // fails the assertion below.
    const QRegularExpression product(QStringLiteral("ATTRS\\{idProduct\\}==\"([0-9a-f]{4})\""));
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        EXPECT_TRUE(line.startsWith(QLatin1String("SUBSYSTEM==\"hidraw\", KERNEL==\"hidraw*\", "))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String("ATTRS{idVendor}==\"0f39\""))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1String(", TAG+=\"uaccess\""))) << line.toStdString();
        // Access comes through the uaccess tag alone; a mode or group would open the node to
        // others than the seat's user.
        EXPECT_FALSE(line.contains(QLatin1String("MODE")) || line.contains(QLatin1String("GROUP"))
                     || line.contains(QLatin1String("usb"))) << line.toStdString();
        const QString pid = product.match(line).captured(1);
        ASSERT_FALSE(pid.isEmpty()) << line.toStdString();
        // The set's insert reports false for an id it already holds, which is how a repeated rule
        // is found.
        EXPECT_TRUE(hidraw.insert(pid).second) << "twice: " << line.toStdString();
    }
    std::set<QString> expected;
    for (const models::BoardModel &m : models::kModels)
        expected.insert(QStringLiteral("%1").arg(m.pid, 4, 16, QLatin1Char('0')));
    // Equal sets catch both a board without a rule and a rule without a board.
    EXPECT_EQ(hidraw, expected);
}

} // namespace
