// SPDX-License-Identifier: GPL-3.0-or-later
// Discovery, the Keyboard properties and their signal rules, and the key objects.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Checks what discovery leaves in mode and pid when the board is present, absent or back again,
// and then which setters emit signals. Discovery runs in the Keyboard constructor and again when
// pid is read or getCurrentKeyboard is called, so the order of these calls affects what mode
// returns. The SingleKey tests use no board and set values by name through Qt's property system,
// as QML would.
class Discovery : public ::testing::TestWithParam<std::pair<const char *, int>> {};

TEST_P(Discovery, ConstructorFindsTheModel)
{
    const auto [model, pid] = GetParam();
    BoardFixture fx(QString::fromLatin1(model));
    Keyboard kb;
    EXPECT_EQ(kb.mode(), QString::fromLatin1(model));
    // A single find line shows that the constructor searches once and opens nothing. The pid is
    // logged in decimal, so 0x0D68 appears as 3432. The log is compared before getCurrentKeyboard
    // starts another discovery.
    EXPECT_EQ(fx.lines(), QStringList({QStringLiteral("find -> %1 %2").arg(pid).arg(model)}));
    EXPECT_TRUE(kb.getCurrentKeyboard());
}

// The lambda names each case after its model; googletest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Models, Discovery, ::testing::Values(
    std::make_pair("TX11A", 0x0D68), std::make_pair("PL33", 0x2201),
    std::make_pair("TX11B", 0x0C68), std::make_pair("NR22A", 0x0C08)),
    [](const auto &info) { return std::string(info.param.first); });

TEST(DiscoveryNoBoard, ModeEmptyPidAsTheLibraryGaveIt)
{
    BoardFixture fx;
    // Unplugged before the Keyboard exists, so there is no earlier pid to keep.
    fx.board().setPlugged(false);
    Keyboard kb;
    EXPECT_FALSE(kb.getCurrentKeyboard());
    EXPECT_TRUE(kb.mode().isEmpty());
    EXPECT_LE(kb.pid(), 0);
}

// Each way a discovery runs, while the board is away: the identifier of the board found before
// stays, so once it is back the next command reaches it without a new discovery.
TEST(DiscoveryNoBoard, KeepsTheBoardFoundBeforeWithoutSignals)
{
    // Each entry starts a discovery and checks its answer: the pid still reads 0x0C08, while
    // getCurrentKeyboard says false.
    const struct { const char *name; std::function<void(Keyboard &)> discover; } ways[] = {
        {"reading pid", [](Keyboard &kb) { EXPECT_EQ(kb.pid(), 0x0C08); }},
        {"property", [](Keyboard &kb) { EXPECT_EQ(kb.property("pid").toInt(), 0x0C08); }},
        {"getCurrentKeyboard", [](Keyboard &kb) { EXPECT_FALSE(kb.getCurrentKeyboard()); }},
    };
    for (const auto &way : ways) {
        BoardFixture fx(QStringLiteral("NR22A"));
        Keyboard kb;
        kb.createNR22AKeys();
        QSignalSpy pidSpy(&kb, &Keyboard::pidChanged);
        QSignalSpy modeSpy(&kb, &Keyboard::modeChanged);
        fx.board().setPlugged(false);
        way.discover(kb);
        // An empty mode is what shows the board is away, since the pid stays.
        EXPECT_TRUE(kb.mode().isEmpty()) << way.name;

        fx.board().setPlugged(true);
        // Empties the log so that its first line below belongs to the depth command.
        fx.clear();
        kb.usKeyList()[0]->setAllowTouchConfig(true);
        kb.usKeyList()[0]->setDeep(QStringLiteral("1.20"));
        EXPECT_TRUE(kb.triggleDepthCommand()) << way.name;
        ASSERT_FALSE(fx.lines().isEmpty());
        // An open with the kept identifiers, not a find, comes first: the command went out without
        // a discovery.
        EXPECT_EQ(fx.lines().first(), "open 0f39 0c08") << way.name;
        // The text "1.20" reaches the board as 120, in hundredths.
        EXPECT_EQ(fx.board().state().current.travels[0], 120) << way.name;

        // Reading pid runs the discovery that fills mode again, so it comes before the check of
        // mode.
        EXPECT_EQ(kb.pid(), 0x0C08);
        EXPECT_EQ(kb.mode(), "NR22A") << way.name;
        // Mode went from NR22A to empty and back, yet discovery emitted neither signal; a listener
        // cannot rely on them to notice a lost board.
        EXPECT_EQ(pidSpy.count(), 0) << way.name;
        EXPECT_EQ(modeSpy.count(), 0) << way.name;
    }
}

TEST(KeyboardProperties, SettersSignalOnlyRealChanges)
{
    BoardFixture fx;
    Keyboard kb;
    QSignalSpy modeSpy(&kb, &Keyboard::modeChanged);
    QSignalSpy pidSpy(&kb, &Keyboard::pidChanged);
    // The constructor has already found this model, so setting it again is no change.
    kb.setMode(QStringLiteral("TX11A"));
    EXPECT_EQ(modeSpy.count(), 0);
    kb.setMode(QStringLiteral("PL33"));
    EXPECT_EQ(modeSpy.count(), 1);
    // Changing the mode to PL33 left the pid alone, so 0x0D68 is still the current value.
    kb.setPid(0x0D68);
    EXPECT_EQ(pidSpy.count(), 0);
    kb.setPid(7);
    EXPECT_EQ(pidSpy.count(), 1);
}

TEST(KeyboardProperties, KeyListReplacedOnlyByAnotherListAndNeverSignalled)
{
    BoardFixture fx;
    Keyboard kb;
    QSignalSpy spy(&kb, &Keyboard::usKeyListChanged);
    kb.createPL33Keys();
    const QList<SingleKey*> held = kb.usKeyList();
    kb.setUsKeyList(held);
    // Setting an equal list keeps the storage shared with held.
    EXPECT_TRUE(kb.usKeyList().isSharedWith(held));
    QList<SingleKey*> other = held;
    other.detach();
    other.removeLast();
    kb.setUsKeyList(other);
    // A list one key shorter, 67 instead of 68, does replace the old one, still without a signal.
    EXPECT_EQ(kb.usKeyList().size(), 67);
    EXPECT_EQ(spy.count(), 0);
}

TEST(SingleKeyProperties, EachSetterSignalsOnceOnChangeAndNeverOnSameValue)
{
    SingleKey key;
    // Value a must differ from what a new SingleKey holds, or the first set would emit nothing; b
    // must differ from a.
    struct Prop { const char *name; QVariant a; QVariant b; };
    const Prop props[] = {
        {"index", QVariant::fromValue<uchar>(1), QVariant::fromValue<uchar>(2)},
        {"slot", QVariant::fromValue<uchar>(1), QVariant::fromValue<uchar>(2)},
        {"scanCode", QVariant::fromValue<uchar>(4), QVariant::fromValue<uchar>(5)},
        {"deep", "1.50", "1.5"},   // texts compare exactly: 1.5 differs from 1.50
        {"rtDownDeep", "0.50", "0.60"},
        {"rtUpDeep", "0.50", "0.60"},
        {"allowMacro", true, false},
        {"legend", "Esc", "esc"},
        {"allowTouchConfig", true, false},
        {"keyMode", 3, 4},
    };
    for (const Prop &p : props) {
        // Looks up the property's own notify signal, so one loop serves all rows and also checks
        // that each property is wired to its signal.
        const QMetaProperty mp = key.metaObject()->property(key.metaObject()->indexOfProperty(p.name));
        QSignalSpy spy(&key, mp.notifySignal());
        ASSERT_TRUE(key.setProperty(p.name, p.a)) << p.name;
        EXPECT_EQ(spy.count(), 1) << p.name;
        key.setProperty(p.name, p.a);
        EXPECT_EQ(spy.count(), 1) << p.name << " same value";
        key.setProperty(p.name, p.b);
        EXPECT_EQ(spy.count(), 2) << p.name;
    }
}

TEST(SingleKeyProperties, NumbersCompareAfterNarrowing)
{
    SingleKey key;
    key.setScanCode(44);
    // Created after the first set, so only the narrowed value could be counted: 300 - 256 = 44.
    QSignalSpy spy(&key, &SingleKey::scanCodeChanged);
    key.setProperty("scanCode", 300);  // 300 narrows to 44
    EXPECT_EQ(spy.count(), 0);
}

TEST(KeyCodes, DoubleNamesAreEqualAndRunsEndWhereExpected)
{
    EXPECT_EQ(Keyboard::KEY_F25, Keyboard::KEY_KEXE);
    EXPECT_EQ(Keyboard::KEY_F26, Keyboard::KEY_KHELP);
    EXPECT_EQ(Keyboard::KEY_LALT, Keyboard::KEY_LOPT);
    EXPECT_EQ(Keyboard::KEY_LWIN, Keyboard::KEY_LCMD);
    EXPECT_EQ(Keyboard::KEY_RALT, Keyboard::KEY_ROPT);
    EXPECT_EQ(Keyboard::KEY_RWIN, Keyboard::KEY_RCMD);
    // The values follow the USB HID usage numbers, 41 being 0x29. F1 to F24 is not one run: F12 is
    // 69 and F13 is 104.
    EXPECT_EQ(Keyboard::KEY_ESC, 41);
    EXPECT_EQ(Keyboard::KEY_F1, 58);
    EXPECT_EQ(Keyboard::KEY_F24, 115);
    EXPECT_EQ(Keyboard::KEY_KEXSEL, 164);
    EXPECT_EQ(Keyboard::KEY_WINLK, 175);
    EXPECT_EQ(Keyboard::KEY_FN, 240);
    EXPECT_EQ(Keyboard::KEY_W3FAV, 215);
    const QMetaEnum e = QMetaEnum::fromType<Keyboard::KeyCode>();
    // Counts names, not values, so both names of a pair such as KEY_LALT and KEY_LOPT are
    // included. Adding a name changes this number.
    EXPECT_EQ(e.keyCount(), 211);
}

} // namespace
