// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated board as a device: its flash file, its frame checks, plugging and faults.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"
#include "tests/support/wirebytes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Treats the simulated board as a device in its own right, partly through Keyboard and partly by
// raw exchanges. Its settings live in a flash file, so two board objects on one path stand for two
// processes looking at the same device. Raw exchanges need a matching open first, and open itself
// returns nothing, so a wrong id or a missing open shows up as a failed exchange. Faults are
// switched on per board object and leave the flash file's content alone.
TEST(SimulatedBoardFlash, SettingsSurviveANewBoardObjectOnTheSameFile)
{
    BoardFixture fx;
    {
        Keyboard kb;
        ASSERT_TRUE(kb.setAntiShake(0x23));
        ASSERT_TRUE(kb.setBacklitEffect(0x24, 1, 2, 3));
    }
    SimulatedBoard again(QStringLiteral("TX11A"), fx.board().flashPath());
    const SimulatedBoard::State st = again.state();
    EXPECT_EQ(st.current.antiShake, 3);
    EXPECT_EQ(st.current.effect, 0x24);
    EXPECT_EQ(st.current.colour, (std::array<uchar, 3>{1, 2, 3}));
}

TEST(SimulatedBoardFlash, ChangesFromAnotherProcessAreSeenAtTheNextCommand)
{
    BoardFixture fx;
    Keyboard kb;
    // Kept beside the fixture's board, which the keyboard already uses. Reading 4 through the
    // keyboard means the board looks at the file again and does not answer from what it loaded
    // earlier.
    SimulatedBoard other(QStringLiteral("TX11A"), fx.board().flashPath());
    SimulatedBoard::State st = other.state();
    st.current.reportRate = 4;
    other.setState(st);
    EXPECT_EQ(kb.getReportRate(), 4);
}

// The parameter is the complete content of the damaged file.
class DamagedFlash : public ::testing::TestWithParam<QByteArray> {};

TEST_P(DamagedFlash, IsKeptAsideReadsAsAFreshBoardAndIsRepairedOnTheNextChange)
{
    BoardFixture fx;
    const QString path = fx.board().flashPath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam());
    }
    // In place before anything reads the damaged file, because the first read is what warns.
    DebugLines warnings(QtWarningMsg);
    Keyboard kb;
    EXPECT_EQ(kb.mode(), "TX11A");
    EXPECT_EQ(kb.getAntiShake(), 1);
    // Level 2 differs from the fresh 1, so this change makes the board write a new, valid file.
    EXPECT_TRUE(kb.setAntiShake(0x22));
    EXPECT_EQ(fx.board().state().current.antiShake, 2);

    QFile kept(path + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the damaged file is kept before a fresh board replaces it";
    EXPECT_EQ(kept.readAll(), GetParam());
    // One warning for several reads: once the file has been moved aside, later commands find no
    // damage to report.
    ASSERT_EQ(warnings.lines().size(), 1) << warnings.lines().join('\n').toStdString();
    EXPECT_EQ(warnings.lines()[0], "simulated board: " + path + " is not a TX11A flash image; kept it as " + path
                                       + ".damaged and starting from a fresh board");
}

// Four kinds of damage: text that is no JSON, an image of another model, an empty file, and an
// image of the right model whose mode list has one entry instead of 68.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFlash, ::testing::Values(
    QByteArray("not json"), QByteArray("{\"format\":1,\"model\":\"NR22A\"}"), QByteArray(),
    QByteArray("{\"format\":1,\"model\":\"TX11A\",\"version\":\"x\",\"current\":{\"keyModes\":[1]}}")));

TEST(SimulatedBoardFrames, MalformedOrUnknownFramesFailAndChangeNothing)
{
    BoardFixture fx;
    Keyboard kb;
    const SimulatedBoard::State before = fx.board().state();
    // Hex text of raw frames, with spaces removed before decoding. They cover unknown commands,
    // frames too short or too long, and values outside what a command takes.
    struct { const char *hex; } frames[] = {
        {"99"}, {"59"}, {"592100"}, {"6100"}, {"62000000"}, {"6200000031"}, {"5600"},
        {"6304"}, {"63ff0064 0032"}, {"650111"}, {"650511"}, {"650114"}, {"64"}, {"64ff"}, {"7101"},
        {"8000"}, {"68ff"}, {"580400"},
    };
    fx.board().open(0x0F39, 0x0D68);
    for (const auto &f : frames) {
        const QByteArray frame = QByteArray::fromHex(QByteArray(f.hex).replace(' ', ""));
        uchar reply[255] = {};
        uchar len = 255;
        const bool ok = fx.board().exchange(reinterpret_cast<const uchar *>(frame.constData()),
                                            quint32(frame.size()), reply, &len);
        // Shows that the board is open and answering, so the other failures are due to the frames
        // themselves.
        if (QByteArray(f.hex) == "650111")
            EXPECT_TRUE(ok) << "the well-formed control case";
        else
            EXPECT_FALSE(ok) << f.hex;
    }
    fx.board().close();
    const SimulatedBoard::State after = fx.board().state();
    // Comparing the current settings is enough even with the control case, which stores them into
    // profile slot 1 and leaves them unchanged.
    EXPECT_TRUE(after.current == before.current);
}

TEST(SimulatedBoardFrames, WrongProductOrVendorNeverAnswers)
{
    BoardFixture fx;
    uchar reply[255] = {};
    uchar len = 255;
    const uchar reset[] = {0x55};
    // Right vendor with another product, then another vendor with the right product: both ids have
    // to match.
    fx.board().open(0x0F39, 0x0C08);
    EXPECT_FALSE(fx.board().exchange(reset, 1, reply, &len));
    fx.board().close();
    fx.board().open(0x1234, 0x0D68);
    EXPECT_FALSE(fx.board().exchange(reset, 1, reply, &len));
    fx.board().close();
}

TEST(SimulatedBoardFrames, NestedOpenStaysOpenUntilTheOutermostClose)
{
    BoardFixture fx;
    uchar reply[255] = {};
    uchar len = 255;
    const uchar reset[] = {0x55};
    fx.board().open(0x0F39, 0x0D68);
    fx.board().open(0x0F39, 0x0D68);
    // Two opens and one close leave one open outstanding, so the exchange still works. The second
    // close ends it.
    fx.board().close();
    EXPECT_TRUE(fx.board().exchange(reset, 1, reply, &len));
    fx.board().close();
    EXPECT_FALSE(fx.board().exchange(reset, 1, reply, &len));
}

TEST(SimulatedBoardFaults, NthExchangeFailsOnceAndTruncationCutsReplies)
{
    BoardFixture fx;
    Keyboard kb;
    // The count starts here: exchange 1 passes, 2 fails, 3 passes again.
    fx.board().failExchange(2);
    EXPECT_TRUE(kb.reset());
    EXPECT_FALSE(kb.reset());
    EXPECT_TRUE(kb.reset());
    fx.board().truncateReplies(1);
    fx.clear();
    EXPECT_EQ(kb.getReportRate(), 0);
    // The exchange counts as a success with one reply byte. The query gives 0 because the level's
    // byte is cut off.
    EXPECT_EQ(fx.lines()[1], "xfer 60 00 -> ok 1 00");
}

TEST(SimulatedBoardFaults, IgnoringWritesAcceptsSetFramesButKeepsNothing)
{
    BoardFixture fx;
    Keyboard kb;
    fx.board().ignoreWrites(true);
    EXPECT_TRUE(kb.setAntiShake(0x23));
    EXPECT_TRUE(kb.setBacklitEffect(0x24, 1, 2, 3));
    EXPECT_EQ(kb.getAntiShake(), 1) << "queries still answer, with what the board kept";
    EXPECT_EQ(fx.board().state().current.effect, 0x30);
    fx.board().ignoreWrites(false);
    EXPECT_TRUE(kb.setAntiShake(0x23));
    EXPECT_EQ(kb.getAntiShake(), 3);

    // Out of process the switch comes from the environment.
    qputenv("ORVANTA_BOARD_IGNORE_WRITES", "1");
    SimulatedBoard other(QStringLiteral("TX11A"), fx.board().flashPath());
    // The variable is gone before the first exchange, so the board must have read it while being
    // constructed. Unsetting it also keeps later tests in this process unaffected.
    qunsetenv("ORVANTA_BOARD_IGNORE_WRITES");
    const uchar set[] = {0x59, 0x21};
    uchar reply[255] = {};
    uchar len = 255;
    other.open(0x0F39, 0x0D68);
    EXPECT_TRUE(other.exchange(set, 2, reply, &len));
    other.close();
    // 0x21 was accepted but the level is still the 3 set before, not 1.
    EXPECT_EQ(other.state().current.antiShake, 3);
}

TEST(SimulatedBoardProfiles, StoreAndLoadSlots)
{
    BoardFixture fx;
    Keyboard kb;
    ASSERT_TRUE(kb.setAntiShake(0x23));
    // 0x11 stores the current settings in slot 2 and 0x12 loads them. The level goes 3, stored,
    // then 1, then 3 again after loading.
    ASSERT_TRUE(kb.setFavorite(2, 0x11));
    ASSERT_TRUE(kb.setAntiShake(0x21));
    EXPECT_EQ(kb.getAntiShake(), 1);
    ASSERT_TRUE(kb.setFavorite(2, 0x12));
    EXPECT_EQ(kb.getAntiShake(), 3);
}

TEST(SimulatedBoardCalibration, StateQueryFailsUntilTheConfiguredTimeHasPassed)
{
    BoardFixture fx;
    SimulatedBoard::State st = fx.board().state();
    st.calibrationMs = 0;
    fx.board().setState(st);
    fx.board().open(0x0F39, 0x0D68);
    uchar reply[255] = {};
    uchar len = 255;
    // Starts calibration for scan codes 0x29 and 0x04.
    const uchar start[] = {0x64, 0x29, 0x04};
    const uchar query[] = {0x71, 0x00};
    ASSERT_TRUE(fx.board().exchange(start, 3, reply, &len));
    EXPECT_TRUE(fx.board().exchange(query, 2, reply, &len)) << "a zero-length calibration has ended at once";
    fx.board().close();

    st = fx.board().state();
    // One minute is far longer than the test runs, so the query meets a calibration that is still
    // going on.
    st.calibrationMs = 60'000;
    fx.board().setState(st);
    fx.board().open(0x0F39, 0x0D68);
    ASSERT_TRUE(fx.board().exchange(start, 3, reply, &len));
    EXPECT_FALSE(fx.board().exchange(query, 2, reply, &len));
    const uchar reset[] = {0x55};
    ASSERT_TRUE(fx.board().exchange(reset, 1, reply, &len));
    EXPECT_TRUE(fx.board().exchange(query, 2, reply, &len)) << "reset ends calibration";
    fx.board().close();
}

} // namespace
