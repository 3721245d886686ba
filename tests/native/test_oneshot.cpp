// SPDX-License-Identifier: GPL-3.0-or-later
// One-shot commands: exact frames, argument orders, replies, and the failure paths.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Sends single commands through Keyboard and compares the fixture's log with the exact open,
// transfer and close lines. Commands that differ only in their call and frame share one
// parameterised test, fed by a table of these cases. Queries, factory restore and failures have
// tests of their own, because they depend on replies, on a second frame or on faults set up on the
// board. None of them builds a key list, since these commands work without one.
struct OneShotCase
{
    // Becomes the suffix of the generated test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char *name;
    std::function<bool(Keyboard &)> call;
    // Expected bytes as lower-case hex text separated by spaces, the form in which the log prints
    // a frame.
    const char *frame;
};

class OneShot : public ::testing::TestWithParam<OneShotCase> {};

TEST_P(OneShot, SendsExactlyItsFrameInOneCycle)
{
    BoardFixture fx;
    Keyboard kb;
    // Drops what the setup logged, so the three lines counted below belong to the command alone.
    fx.clear();
    EXPECT_TRUE(GetParam().call(kb));
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    // Compared as a prefix, because the log line goes on with the reply, which these cases leave
    // open.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("xfer %1 -> ok").arg(GetParam().frame))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "close");
}

// Arguments are chosen to differ where order matters: with 0x33 and 0 a swap of brightness and
// speed changes the frame, while equal values would hide it.
INSTANTIATE_TEST_SUITE_P(Frames, OneShot, ::testing::Values(
    OneShotCase{"antiShake", [](Keyboard &k) { return k.setAntiShake(0x22); }, "59 22"},
    OneShotCase{"reportRate", [](Keyboard &k) { return k.setReportRate(0x28); }, "60 28"},
    // speed goes before brightness on the wire
    OneShotCase{"brightness", [](Keyboard &k) { return k.setLampBrightnessSpeed(0x33, 0); }, "61 00 33"},
    OneShotCase{"speed", [](Keyboard &k) { return k.setLampBrightnessSpeed(0, 0x22); }, "61 22 00"},
    // the effect goes after the colour
    OneShotCase{"effect", [](Keyboard &k) { return k.setBacklitEffect(0x20, 1, 2, 3); }, "62 01 02 03 20"},
    OneShotCase{"favoriteStore", [](Keyboard &k) { return k.setFavorite(2, 0x11); }, "65 02 11"},
    OneShotCase{"favoriteLoad", [](Keyboard &k) { return k.setFavorite(4, 0x12); }, "65 04 12"},
    OneShotCase{"reset", [](Keyboard &k) { return k.reset(); }, "55"},
    // 0 is the query byte, so setting 0 is the query frame and only its success counts
    OneShotCase{"antiShakeZero", [](Keyboard &k) { return k.setAntiShake(0); }, "59 00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OneShotQueries, ReadByteTwoOfTheReplyWhatTheBoardStores)
{
    BoardFixture fx;
    Keyboard kb;
    ASSERT_TRUE(kb.setAntiShake(0x23));
    ASSERT_TRUE(kb.setReportRate(0x28));
    fx.clear();
    // A set value carries its level in the low half of the byte: 0x23 is stored and read back as
    // 3, 0x28 as 8.
    EXPECT_EQ(kb.getAntiShake(), 3);
    EXPECT_EQ(kb.getReportRate(), 8);
    EXPECT_EQ(fx.frames(), QStringList({"59 00", "60 00"}));
    // The log shows the reply length, then its bytes. The level is the third of three bytes, at
    // index 2.
    EXPECT_EQ(fx.lines()[1], "xfer 59 00 -> ok 3 00 00 03");
}

TEST(OneShotQueries, ShortReplyOrFailedExchangeGivesZero)
{
    BoardFixture fx;
    Keyboard kb;
    ASSERT_TRUE(kb.setAntiShake(0x22));
    // Two bytes leave out index 2, where the level is, so the query gives 0 although the exchange
    // itself succeeds.
    fx.board().truncateReplies(2);
    EXPECT_EQ(kb.getAntiShake(), 0);
    EXPECT_EQ(kb.getReportRate(), 0);
    // -1 lifts the truncation, so the next 0 can only come from the failed exchange.
    fx.board().truncateReplies(-1);
    fx.board().failExchange(1);
    EXPECT_EQ(kb.getAntiShake(), 0);
    // The fault is used up by the query before, and the stored level 2 is still there.
    EXPECT_EQ(kb.getAntiShake(), 2);
}

TEST(OneShotQueries, RejectedValuesFailAndChangeNothing)
{
    BoardFixture fx;
    Keyboard kb;
    // Each frame is well formed but holds a value the board refuses. The 1s read afterwards are
    // the levels of a fresh board.
    EXPECT_FALSE(kb.setReportRate(0x23));
    EXPECT_FALSE(kb.setAntiShake(0x24));
    EXPECT_FALSE(kb.setFavorite(5, 0x11));
    EXPECT_EQ(kb.getReportRate(), 1);
    EXPECT_EQ(kb.getAntiShake(), 1);
}

TEST(FactoryRestore, SendsSlotCommandPausesThenRestoreCode)
{
    BoardFixture fx;
    Keyboard kb;
    // Moves the level away from the fresh board's 1, otherwise the last check would pass without
    // any restore.
    ASSERT_TRUE(kb.setAntiShake(0x23));
    fx.clear();
    EXPECT_TRUE(kb.setFactoryMode());
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    EXPECT_TRUE(lines[1].startsWith("xfer 65 01 13 -> ok"));
    EXPECT_EQ(lines[2], "pause 10");
    // The restore code goes out as two bytes behind the command byte 0x80.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("xfer 80 %1 -> ok").arg(TracingUsbAccess::hex(Keyboard::kFactoryRestoreCode, 2))));
    EXPECT_EQ(lines[4], "close");
    EXPECT_EQ(kb.getAntiShake(), 1) << "restore brings back the fresh board's level";
}

TEST(FactoryRestore, FailedFirstFrameSendsNothingMoreAndDoesNotPause)
{
    BoardFixture fx;
    Keyboard kb;
    // Only the slot command gets as far as the board. The pause belongs between two accepted
    // frames, so it is missing from the log as well.
    fx.board().failExchange(1);
    fx.clear();
    EXPECT_FALSE(kb.setFactoryMode());
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "xfer 65 01 13 -> fail", "close"}));
}

TEST(FactoryRestore, WrongCodeFailsOnTheBoard)
{
    BoardFixture fx;
    Keyboard kb;
    // Talks to the board without Keyboard, which would send the right code. The board has to be
    // open, or the refusal would say nothing about the code.
    fx.board().open(0x0F39, 0x0D68);
    uchar reply[255] = {};
    uchar len = 255;
    const uchar wrong[] = {0x80, 0x00, 0x00};
    EXPECT_FALSE(fx.board().exchange(wrong, 3, reply, &len));
    fx.board().close();
}

TEST(DeadZone, ReturnsFalseWithoutTouchingTheBoard)
{
    BoardFixture fx;
    Keyboard kb;
    fx.clear();
    EXPECT_FALSE(kb.setDeadZone(5));
    EXPECT_TRUE(fx.lines().isEmpty());
}

TEST(NoBoard, EverySetIsFalseAndEveryQueryZero)
{
    BoardFixture fx;
    // Unplugged before the keyboard is built, so it starts without having found a board.
    fx.board().setPlugged(false);
    Keyboard kb;
    EXPECT_FALSE(kb.setAntiShake(0x21));
    EXPECT_FALSE(kb.setReportRate(0x21));
    EXPECT_FALSE(kb.setLampBrightnessSpeed(0x33, 0));
    EXPECT_FALSE(kb.setBacklitEffect(0x20, 0, 0, 0));
    EXPECT_FALSE(kb.setFavorite(1, 0x11));
    EXPECT_FALSE(kb.reset());
    EXPECT_FALSE(kb.setFactoryMode());
    EXPECT_EQ(kb.getAntiShake(), 0);
    EXPECT_EQ(kb.getReportRate(), 0);
}

TEST(Unplugged, MidRunCommandsFailAndReplugRecovers)
{
    BoardFixture fx;
    Keyboard kb;
    ASSERT_TRUE(kb.reset());
    // Here the keyboard has already worked with the board. The same object must recover after
    // replugging, without being built again.
    fx.board().setPlugged(false);
    EXPECT_FALSE(kb.reset());
    fx.board().setPlugged(true);
    EXPECT_TRUE(kb.reset());
}

TEST(DebugHook, MyFunctionSendsNothing)
{
    BoardFixture fx;
    Keyboard kb;
    fx.clear();
    kb.myFunction(QStringLiteral("hello"));
    EXPECT_TRUE(fx.lines().isEmpty());
}

} // namespace
