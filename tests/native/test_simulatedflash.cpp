// The simulated board's flash file as other processes see it: every field survives the text
// form, and a command's changes are there once the command has closed the board.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SimulatedFlashText, EveryFieldSurvivesTheFile)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    SimulatedBoard::State st = fx.board().state();
    st.plugged = false;
    st.version = QStringLiteral("V2.0 \"beta\"\\版\n");
    st.activeProfile = 3;
    st.calibrationMs = 1234;
    st.calibrationKeys = {0x29, 0x04};
    st.calibrationEndsAt = 1'900'000'000'123;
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
    for (SingleKey *k : kb.usKeyList())
        k->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.setRtModeCommand("0.30", "0.40", "0.10"));
    SimulatedBoard other(QStringLiteral("TX11A"), fx.board().flashPath());
    const SimulatedBoard::Settings s = other.state().current;
    EXPECT_EQ(s.rapidTrigger.size(), 68u);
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
        ASSERT_TRUE(board.exchange(rate, 2, reply, &length));
    }
    EXPECT_EQ(SimulatedBoard(QStringLiteral("TX11A"), path).state().current.reportRate, 8);
}

} // namespace
