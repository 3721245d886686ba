// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration summary: travel entries from the key objects, multi-code entries read from
// the board inside one open bracket.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the map that getConfigurationInfo() builds from two sources: the travel texts held by the
// key objects, under which legends are joined, and the bindings read from the board for keys in
// mode 3, stored under the key's legend. A test gives the Keyboard a short key list, writes modes
// and bindings into the simulated board, then compares the whole map. Modes go by list position
// but bindings by scan code, so both must point at the same row. The recorded frames show which
// reads took place.
struct KeyRow
{
    const char *legend;
    uchar scanCode;
    const char *deep;
};

// A board whose key list is exactly the given keys; the board answers for its first positions.
class Summary : public ::testing::Test
{
protected:
    void useKeys(std::initializer_list<KeyRow> rows)
    {
        QList<SingleKey *> keys;
        for (const KeyRow &r : rows) {
            auto *key = new SingleKey(&owner);
            key->setLegend(QString::fromUtf8(r.legend));
            key->setScanCode(r.scanCode);
            key->setDeep(QString::fromLatin1(r.deep));
            keys << key;
        }
        kb.setUsKeyList(keys);
    }
    // Key modes by position and bindings by scan code, straight into the board's flash.
    void boardHas(std::map<int, uchar> modes, std::map<uchar, std::array<uchar, 7>> bindings)
    {
        // The whole state is copied, changed and put back, so settings not named here survive. A
        // position indexes keyModes directly and must lie within the board's own list, which may
        // be longer than the one given to useKeys().
        SimulatedBoard::State st = fx.board().state();
        for (const auto &[position, mode] : modes)
            st.current.keyModes[size_t(position)] = mode;
        for (const auto &[code, b] : bindings)
            st.current.multiCodes[code] = b;
        fx.board().setState(st);
    }
    QVariantMap summary()
    {
        const QVariantList result = kb.getConfigurationInfo();
        // EXPECT rather than ASSERT, because a fatal check cannot return from a function with a
        // result; value(0) keeps an empty list from crashing the test.
        EXPECT_EQ(result.size(), 1);
        EXPECT_EQ(result.value(0).userType(), QMetaType::QVariantMap);
        return result.value(0).toMap();
    }

    // Declared before kb, so the board is in place when Keyboard's constructor looks for one.
    BoardFixture fx;
    Keyboard kb;
    QObject owner;
};

TEST_F(Summary, TheExampleConfiguration)
{
    // On the 68-key board position 4 is the key "4"; here it stands for A.
    useKeys({{"Esc", 0x29, "1.50"}, {"1", 0x1E, "1.50"}, {"2", 0x1F, "1.50"}, {"Q", 0x14, "2.00"}, {"A", 0x04, "2.00"}});
    // Slot n stands for n times 0.5 mm: 0x05 in slot 1 becomes 0.5mm（B）, 0x06 in slot 3 becomes
    // 1.5mm（C）, and zero slots are skipped.
    boardHas({{4, 3}}, {{0x04, {0x05, 0x00, 0x06, 0, 0, 0, 0}}});
    fx.clear();
    EXPECT_EQ(summary(), QVariantMap({{"1.50", "Esc，1，2"}, {"2.00", "Q，A"}, {"A", "0.5mm（B）1.5mm（C）"}}));
    // The binding is read while the summary still holds the board open.
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    // After "ok" comes the reply length: 70 is two leading bytes plus 68 modes. The modes start at
    // the third byte, so the 03 is position 4.
    EXPECT_TRUE(lines[1].startsWith("xfer 66 -> ok 70 00 00 01 01 01 01 03 01"));
    EXPECT_EQ(lines[2], "open 0f39 0d68");
    EXPECT_TRUE(lines[3].startsWith("xfer 68 04 -> ok 24 "));
    EXPECT_EQ(lines[4], "close");
    EXPECT_EQ(lines[5], "close");
}

TEST_F(Summary, PositionsPastFiveAndEmptyPositionsAreLeftOut)
{
    // Counted from 0, index 5 is still listed: Esc's 0x29 there gives (5 + 1) * 0.5 = 3.0 mm. Mode
    // 3 alone creates an entry, so "2" gets an empty one.
    useKeys({{"Esc", 0x29, "1.00"}, {"1", 0x1E, "1.00"}, {"2", 0x1F, "1.00"}});
    boardHas({{0, 3}, {1, 3}, {2, 3}}, {
        {0x29, {0x00, 0x00, 0x00, 0x00, 0x00, 0x29, 0x04}},  // slot 7 holds a code: never listed
        {0x1E, {0x74, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // a code without a name
        // 0x1F has no binding at all
    });
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc，1，2"}, {"Esc", "3.0mm（Escape）"}, {"1", "0.5mm（）"}, {"2", ""}}));
}

// Both keys write their binding under "X", so the second one's text is what remains, while the
// travel groups keep both.
TEST_F(Summary, LaterKeyWithTheSameLegendReplacesTheEarlier)
{
    useKeys({{"X", 0x29, "1.00"}, {"X", 0x1E, "2.00"}});
    boardHas({{0, 3}, {1, 3}}, {{0x29, {0x04, 0, 0, 0, 0, 0, 0}}, {0x1E, {0, 0x05, 0, 0, 0, 0, 0}}});
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "X"}, {"2.00", "X"}, {"X", "1.0mm（B）"}}));
}

// Exchange 1 reads the modes, 2 Esc's binding and 3 that of "1". The failure costs Esc its text
// but does not stop the loop.
TEST_F(Summary, FailedBindingReadLeavesAnEmptyEntry)
{
    useKeys({{"Esc", 0x29, "1.00"}, {"1", 0x1E, "1.00"}});
    boardHas({{0, 3}, {1, 3}}, {{0x29, {0x04, 0, 0, 0, 0, 0, 0}}, {0x1E, {0x05, 0, 0, 0, 0, 0, 0}}});
    fx.board().failExchange(2);  // the first binding read
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc，1"}, {"Esc", ""}, {"1", "0.5mm（B）"}}));
}

TEST_F(Summary, WithoutTheKeyModesOnlyTravelEntries)
{
    // Keys with no travel text still form a group, under the empty string.
    useKeys({{"Esc", 0x29, "1.00"}, {"1", 0x1E, ""}, {"2", 0x1F, ""}});
    boardHas({{0, 3}}, {{0x29, {0x04, 0, 0, 0, 0, 0, 0}}});
    fx.board().failExchange(1);
    fx.clear();
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc"}, {"", "1，2"}}));
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "xfer 66 -> fail", "close"}));

    // Travel entries need no board, so an unplugged one gives the same map as a failed mode read.
    fx.board().setPlugged(false);
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc"}, {"", "1，2"}}));
}

TEST_F(Summary, ShortModeReplyAndKeysPastTheListAreIgnored)
{
    useKeys({{"Esc", 0x29, "1.00"}, {"1", 0x1E, "1.00"}});
    // Position 5 has mode 3 on the board but no key in this two-key list, so it must cause no 68
    // frame.
    boardHas({{0, 3}, {1, 3}, {5, 3}}, {{0x29, {0x04, 0, 0, 0, 0, 0, 0}}, {0x1E, {0x05, 0, 0, 0, 0, 0, 0}}});
    fx.board().truncateReplies(3);  // the mode of key 0 only
    fx.clear();
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc，1"}, {"Esc", ""}}))
        << "the binding reply is cut too, so Esc's entry is empty";
    EXPECT_EQ(fx.frames(), QStringList({"66", "68 29"}));

    fx.board().truncateReplies(-1);
    fx.clear();
    EXPECT_EQ(summary(), QVariantMap({{"1.00", "Esc，1"}, {"Esc", "0.5mm（A）"}, {"1", "0.5mm（B）"}}));
    EXPECT_EQ(fx.frames(), QStringList({"66", "68 29", "68 1e"}));
}

TEST(SummaryEmptyList, SendsTheQueryAndGivesAnEmptyMap)
{
    BoardFixture fx;
    Keyboard kb;
    fx.clear();
    const QVariantList result = kb.getConfigurationInfo();
    ASSERT_EQ(result.size(), 1);
    EXPECT_TRUE(result[0].toMap().isEmpty());
    EXPECT_EQ(fx.frames(), QStringList({"66"}));
}

TEST(SummaryFullBoard, EveryKeyBoundThroughTheCommands)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    const auto keys = kb.usKeyList();
    keys[0]->setAllowTouchConfig(true);  // Esc
    // 41 is 0x29, Esc's scan code, and "0" leaves a slot empty. Esc has to be addressed for the
    // command to put it in mode 3.
    ASSERT_TRUE(kb.multiCodeCommand({{"aimKey", 41}, {"key1", "A"}, {"key2", "0"}, {"key3", "0"},
                                     {"key4", "0"}, {"key5", "0"}, {"key6", "Escape"}}));
    keys[0]->setAllowTouchConfig(false);
    kb.getKeyDepthValue();
    const QVariantMap map = kb.getConfigurationInfo().value(0).toMap();
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(map.value("Esc"), "0.5mm（A）3.0mm（Escape）");
    // Split at the full-width comma that joins the legends, so a legend holding an ordinary comma
    // stays whole.
    const QStringList all = map.value("2.00").toString().split("，");
    ASSERT_EQ(all.size(), 104);
    EXPECT_EQ(all.first(), "Esc");
    EXPECT_EQ(all.last(), "Num .");
}

} // namespace
