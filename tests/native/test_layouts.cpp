// SPDX-License-Identifier: GPL-3.0-or-later
// Both key layouts against their tables, and what building them twice does.
#include "device/keyboard.h"
#include "keys/layouts.h"
#include "tests/support/boardfixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

namespace {

// Builds a key list through Keyboard and compares its size and a sample of legends and scan codes
// with fixed values. The samples include the last entry, so a dropped or shifted table row shows
// up. The raw tables are also checked for repeated codes. A last test builds the same layout twice
// on one keyboard, which grows the list instead of replacing it.
TEST(Layouts, SixtyEightKeys)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    const auto keys = kb.usKeyList();
    ASSERT_EQ(keys.size(), 68);
    EXPECT_EQ(keys[0]->legend(), "Esc");
    EXPECT_EQ(keys[0]->scanCode(), 41);
    EXPECT_EQ(keys[27]->legend(), "\\");
    EXPECT_EQ(keys[61]->legend(), "Fn");
    EXPECT_EQ(keys[61]->scanCode(), 1);
    EXPECT_EQ(keys[66]->legend(), "Ins");
    EXPECT_EQ(keys[66]->scanCode(), Keyboard::KEY_INS);
    EXPECT_EQ(keys[67]->legend(), "Del");
    EXPECT_EQ(keys[67]->scanCode(), Keyboard::KEY_DEL);
    for (SingleKey *k : keys) {
        EXPECT_FALSE(k->allowTouchConfig());
        EXPECT_TRUE(k->deep().isEmpty());
    }
}

TEST(Layouts, HundredAndFourKeys)
{
    BoardFixture fx(QStringLiteral("NR22A"));
    Keyboard kb;
    kb.createNR22AKeys();
    const auto keys = kb.usKeyList();
    ASSERT_EQ(keys.size(), 104);
    EXPECT_EQ(keys[16]->legend(), "`");
    EXPECT_EQ(keys[16]->scanCode(), Keyboard::KEY_TILDE);
    EXPECT_EQ(keys[97]->legend(), "Fn");
    EXPECT_EQ(keys[97]->scanCode(), 240);
    EXPECT_EQ(keys[103]->legend(), "Num .");
    EXPECT_EQ(keys[103]->scanCode(), 99);
}

TEST(Layouts, ScanCodesAreUniqueWithinALayout)
{
    // The tables are read directly, without a Keyboard, so a repeated code is reported with the
    // legend of its second holder.
    for (const auto *table : {&layouts::keys68(), &layouts::keys104()}) {
        std::set<int> seen;
        for (const auto &k : *table)
            EXPECT_TRUE(seen.insert(k.scanCode).second) << k.legend;
    }
}

TEST(Layouts, SecondBuildAppendsBlankKeysAndSignalsNothingAgain)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    SingleKey *first = kb.usKeyList()[0];
    // The spy goes on after the first build, so a count of 0 speaks for the second build alone.
    QSignalSpy spy(first, &SingleKey::legendChanged);
    kb.createPL33Keys();
    const auto keys = kb.usKeyList();
    ASSERT_EQ(keys.size(), 136);
    EXPECT_EQ(keys[0], first);
    EXPECT_EQ(spy.count(), 0);
    // 68 + 68 = 136 keys, so index 68 is the first appended one.
    EXPECT_TRUE(keys[68]->legend().isEmpty());
    EXPECT_EQ(keys[68]->scanCode(), 0);
}

} // namespace
