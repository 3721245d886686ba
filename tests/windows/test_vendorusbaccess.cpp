// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard's own commands through the vendor-library backend, with the stand-in libraries'
// functions linked in: what reaches the libraries is exactly what the commands mean to pass
// (product identifiers in order, zeroed buffers, the preset reply length, the version read
// while the board is open), and the protocol trace reads as for any other backend.
#include "device/boardselection.h"
#include "device/keyboard.h"
#include "device/transport/pause.h"
#include "device/transport/tracingusbaccess.h"
#include "device/transport/vendorusbaccess.h"
#include "standin_board.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

vendor::Functions standIn()
{
    vendor::Functions f;
    f.open = standin_open;
    f.exchange = standin_exchange;
    f.close = standin_close;
    f.find = standin_find;
    f.version = standin_version;
    return f;
}

// Taking the record also empties it, so each call returns just what happened since the last one.
// Skipping empty parts keeps a closing newline from adding a blank entry, and an empty record
// gives an empty list.
QStringList record()
{
    std::vector<char> buffer(1 << 16);
    standin_take_record(buffer.data(), quint32(buffer.size()));
    return QString::fromLatin1(buffer.data()).split('\n', Qt::SkipEmptyParts);
}

class VendorBackend : public ::testing::Test
{
protected:
    // The reset comes first because plugged boards, scripted replies and recorded calls outlive a
    // single test. The do-nothing sleeper removes the real waiting between commands; the previous
    // one is kept for TearDown.
    void SetUp() override
    {
        standin_reset();
        UsbAccess::setCurrent(&m_access);
        m_previousSleeper = device::setSleeper([](int) {});
    }
    // The current backend points at a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override
    {
        device::setSleeper(m_previousSleeper);
        UsbAccess::setCurrent(nullptr);
    }
    void plug(quint32 pid, const char *name)
    {
        standin_plug(pid, name);
    }
    void script(uchar opcode, std::initializer_list<uchar> reply)
    {
        const std::vector<uchar> bytes(reply);
        standin_script(opcode, bytes.data(), quint32(bytes.size()));
    }

    VendorUsbAccess m_access{standIn()};
    device::Sleeper m_previousSleeper;
};

// One search carries the vendor id, all four product ids in this order, and their count. A
// reordered or split search would no longer match this line.
const QString kFind = QStringLiteral("find 0f39 [0d68 2201 0c68 0c08] 4");

// Building a Keyboard is enough to trigger the search. The reset in each round removes the
// previous board, so a name cannot carry over; with nothing plugged in, the mode is empty but the
// same single search is still made.
TEST_F(VendorBackend, DiscoveryFindsEachModelAndNoBoard)
{
    const struct { const char *name; quint32 pid; } models[] = {
        {"TX11A", 0x0D68}, {"PL33", 0x2201}, {"TX11B", 0x0C68}, {"NR22A", 0x0C08}};
    for (const auto &m : models) {
        standin_reset();
        plug(m.pid, m.name);
        Keyboard kb;
        EXPECT_EQ(kb.mode(), m.name);
        EXPECT_EQ(record(), QStringList{kFind}) << m.name;
    }
    standin_reset();
    Keyboard none;
    EXPECT_EQ(none.mode(), QString());
    EXPECT_EQ(record(), QStringList{kFind});
}

TEST_F(VendorBackend, CommandsPassTheirFramesWithZeroedRepliesAndPresetLengths)
{
    plug(0x0D68, "TX11A");
    // The third byte is the setting itself, which is why getAntiShake() is expected to return 2.
    script(0x59, {0x00, 0x00, 0x02});
    script(0x56, {0x00});
    script(0x57, {0x00});
    script(0x68, {0x00, 0x00, 0x00, 0x04, 0x05});
    Keyboard kb;
    kb.createPL33Keys();
    // Throws away the search made by the constructor, so that the next check sees the command
    // alone.
    record();

    EXPECT_EQ(kb.getAntiShake(), 2);
    EXPECT_EQ(record(), QStringList({"open 0f39 0d68", "xfer 59 00 | preset 255", "close"}));

    const auto keys = kb.usKeyList();
    keys[15]->setAllowTouchConfig(true);
    keys[15]->setDeep(QStringLiteral("1.50"));
    ASSERT_TRUE(kb.triggleDepthCommand());
    // Byte 0 is the opcode and each key then has one byte, so key 15 sits at index 16. Keys that
    // were not touched stay 0xFF.
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + 15] = 1;
    QByteArray travels = wire::filled(0x57, 136, 0x00);
    // Travel takes two bytes per key, starting at index 2, so key 15 is at 2 + 2 * 15 = 32. A
    // depth of 1.50 becomes 150 hundredths, which is 0x96. Both frames must go out within a single
    // open and close.
    travels[2 + 2 * 15] = char(0x96);
    EXPECT_EQ(record(), QStringList({"open 0f39 0d68", "xfer " + wire::hex(modes) + " | preset 255",
                                     "xfer " + wire::hex(travels) + " | preset 255", "close"}));

    // The one query that goes in with a reply length of 0.
    EXPECT_EQ(kb.getMultiCodeValue(0).size(), 1);
    EXPECT_EQ(record(), QStringList({"open 0f39 0d68", "xfer 68 29 | preset 0", "close"}));
}

// The version call must fall between open and close, and no exchange may be recorded for it.
TEST_F(VendorBackend, VersionIsReadWhileTheBoardIsOpen)
{
    plug(0x0C08, "NR22A");
    standin_set_version("V2.1.7");
    Keyboard kb;
    record();
    EXPECT_EQ(kb.getFirmwareVer(), "V2.1.7");
    EXPECT_EQ(record(), QStringList({"open 0f39 0c08", "version", "close"}));
}

// The tracer wraps the fixture's backend and takes its place before the Keyboard is made, so the
// search is traced too. The product id is printed in decimal there: 0x0D68 is 3432. No reply is
// scripted for opcode 0x60, so that exchange fails, and the board must still be closed after it.
TEST_F(VendorBackend, TraceReadsAsForEveryBackend)
{
    plug(0x0D68, "TX11A");
    script(0x59, {0x00, 0x00, 0x02});
    QStringList lines;
    TracingUsbAccess trace(&m_access, [&lines](const QString &line) { lines << line; });
    UsbAccess::setCurrent(&trace);
    Keyboard kb;
    kb.getAntiShake();
    kb.setReportRate(0x21);
    kb.getFirmwareVer();
    EXPECT_EQ(lines, QStringList({"find -> 3432 TX11A", "open 0f39 0d68", "xfer 59 00 -> ok 3 00 00 02",
                                  "close", "open 0f39 0d68", "xfer 60 21 -> fail", "close",
                                  "open 0f39 0d68", "version -> V1.0.3", "close"}));
}

// The order on Windows: the maker's libraries when they load, else the program's fallback
// (hidapi), else no board; each choice said in the debug output.
TEST(RealBoards, LibrariesFirstThenFallbackThenNone)
{
    // Tells whether the fallback factory was run at all, since it must not be called when the
    // libraries have loaded.
    bool fallbackMade = false;
    const BoardBackend::RealBoards fallback = [&fallbackMade]() -> std::unique_ptr<UsbAccess> {
        fallbackMade = true;
        return std::make_unique<VendorUsbAccess>(standIn());   // any backend that is not the first
    };

    {
        DebugLines debug;
        auto loaded = std::make_unique<VendorUsbAccess>(standIn());
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        UsbAccess *const expected = loaded.get();
        const std::unique_ptr<UsbAccess> chosen = chooseRealBoards(std::move(loaded), fallback);
        EXPECT_EQ(chosen.get(), expected);
        EXPECT_FALSE(fallbackMade);
        EXPECT_EQ(debug.startingWith("USB backend:"),
                  QStringList{"USB backend: vendor libraries RoUsbProductionApi.dll, VarnUSBDll.dll"});
        // Where orvanta-ctl info says the board is reached.
        EXPECT_EQ(chosen->location(), "vendor libraries RoUsbProductionApi.dll, VarnUSBDll.dll");
    }
    {
        DebugLines debug;
        auto board = chooseRealBoards(std::make_unique<VendorUsbAccess>(), fallback);
        EXPECT_TRUE(board);
        EXPECT_TRUE(fallbackMade);
        // The reason is read from a second unloaded backend, so the expected text follows whatever
        // error the platform gives.
        EXPECT_EQ(debug.lines(), QStringList{"vendor libraries not used: " + VendorUsbAccess().error()});
    }
    {
        DebugLines debug;
        EXPECT_FALSE(chooseRealBoards(std::make_unique<VendorUsbAccess>(), {}));
        EXPECT_EQ(debug.startingWith("USB backend:"), QStringList{"USB backend: none, no board can be reached"});
    }
    {
        // Off Windows the libraries are not tried at all.
        DebugLines debug;
        // An earlier block left the flag true, so without this reset the check below would prove
        // nothing.
        fallbackMade = false;
        EXPECT_TRUE(chooseRealBoards(nullptr, fallback));
        EXPECT_TRUE(fallbackMade);
        // A null first choice is passed over silently, unlike a backend that was handed in but did
        // not load.
        EXPECT_EQ(debug.lines(), QStringList());
    }
}

#ifndef _WIN32
// Without libraries the calls must still return plain failures: no board found, and an exchange
// that reports false.
TEST(VendorLibraries, RefusedOffWindowsAndAnswerAsNoBoard)
{
    VendorUsbAccess access;
    EXPECT_FALSE(access.loaded());
    EXPECT_EQ(access.error(), "the vendor libraries exist only on Windows");
    char name[UsbAccess::kNameSize] = {};
    const quint32 pids[] = {0x0D68};
    EXPECT_LE(access.findKeyboard(0x0F39, pids, 1, name), 0);
    uchar reply[UsbAccess::kReplySize] = {};
    uchar length = 255;
    const uchar frame[] = {0x59, 0x00};
    EXPECT_FALSE(access.exchange(frame, 2, reply, &length));
}
#endif

} // namespace
