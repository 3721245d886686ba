// SPDX-License-Identifier: GPL-3.0-or-later
// Multi-code keys: the binding frame slot by slot, the key-mode rule, and reading a binding
// back as names.
#include "device/keyboard.h"
#include "tests/support/boardfixture.h"
#include "tests/support/wirebytes.h"

#include <gtest/gtest.h>

namespace {

// Drives multi-code bindings from a map of key names down to the bytes on the wire, then back from
// the board's reply to names. A binding goes out as two exchanges in one open cycle: the modes of
// the whole key list, then the binding frame. Reading back asks by scan code but takes a list
// position, hence these constants. The tests look at the fixture's log of opens, transfers and
// pauses, usually cleared just before the call so that setup leaves no lines in it.
constexpr int kEsc = 0, kQ = 15, kA = 29;  // positions in the 68-key list

// Builds the map multiCodeCommand takes. Slots left out of codes stay absent from the map, which
// is different from passing "0": an absent slot still sends its default depth.
QVariantMap binding(int aimKey, std::initializer_list<std::pair<const char *, const char *>> codes)
{
    QVariantMap map{{"aimKey", aimKey}};
    for (const auto &[key, value] : codes)
        map.insert(QString::fromLatin1(key), QString::fromUtf8(value));
    return map;
}

// The frame the editor sends for one code in slot 1 and the rest emptied, "key7" missing.
TEST(MultiCodeFrame, EditorBindingWithoutKey7)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // Marks Esc as the key to switch to multi-code mode. The aim key 41 in the map addresses the
    // binding frame and does not select anything by itself.
    kb.usKeyList()[kEsc]->setAllowTouchConfig(true);
    fx.clear();
    EXPECT_TRUE(kb.multiCodeCommand(binding(41, {{"key1", "A"}, {"key2", "0"}, {"key3", "0"}, {"key4", "0"},
                                                 {"key5", "0"}, {"key6", "0"}, {"key1Deep", "50"}})));
    // Byte 0 is the command, so the key at position n has its mode at byte n + 1. Unselected keys
    // send 0xFF here.
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[1 + kEsc] = 3;
    // After the command and aim key come seven slots of three bytes: code, depth high byte, depth
    // low byte. Slot 1 is A (0x04) at 0x0032 = 50, the 15 zeros are slots 2 to 6 emptied by "0",
    // and the absent slot 7 has code 0 at 0x015E = 350.
    const QByteArray frame = wire::bytes({0x58, 0x29, 0x04, 0x00, 0x32}) + QByteArray(15, '\0')
        + wire::bytes({0x00, 0x01, 0x5E});
    const QStringList lines = fx.lines();
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "open 0f39 0d68");
    EXPECT_TRUE(lines[1].startsWith("xfer " + wire::hex(modes) + " -> ok"));
    EXPECT_EQ(lines[2], "pause 100");
    EXPECT_TRUE(lines[3].startsWith("xfer " + wire::hex(frame) + " -> ok")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "close");
}

TEST(MultiCodeFrame, SlotCodesAndDepths)
{
    const struct { const char *value; int code; int high; int low; } cases[] = {
        {"Escape", 0x29, 0x00, 0x96},
        {"NotAName", 0x00, 0x00, 0x96},  // unknown names still carry the slot's depth
        {"", 0x00, 0x00, 0x96},
        {"0", 0x00, 0x00, 0x00},         // only "0" empties a slot
        {"KeyboardPower", 0x66, 0x00, 0x96},
        {"'\"", 0x34, 0x00, 0x96},
    };
    for (const auto &c : cases) {
        BoardFixture fx;
        Keyboard kb;
        kb.createPL33Keys();
        fx.clear();
        ASSERT_TRUE(kb.multiCodeCommand(binding(4, {{"key3", c.value}}))) << c.value;
        // Slot n defaults to a depth of 50 * n, so the slots around the tested one read 50, 100,
        // 200, 250, 300 and 350. Slot 3 gets 150 = 0x0096 unless its value is "0", which zeroes
        // the depth too.
        const QByteArray expected = wire::bytes({0x58, 0x04, 0x00, 0x00, 0x32, 0x00, 0x00, 0x64, c.code, c.high, c.low,
                                                 0x00, 0x00, 0xC8, 0x00, 0x00, 0xFA, 0x00, 0x01, 0x2C, 0x00, 0x01, 0x5E});
        EXPECT_EQ(fx.frames().value(1), wire::hex(expected)) << c.value;
    }
}

TEST(MultiCodeFrame, AimKeyUsesTheLowEightBits)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.clear();
    // 0x104 is 260, and one byte holds 260 - 256 = 4, so the frame aims at scan code 0x04.
    kb.multiCodeCommand(binding(0x104, {}));
    EXPECT_TRUE(fx.frames().value(1).startsWith("58 04 00 00 32"));
}

TEST(MultiCodeKeyModes, KeysAlreadyInModeThreeStayThere)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // With the other keys in mode 1, the expected 0xFF shows that a mode outside the binding is
    // not sent as its own number.
    for (SingleKey *k : kb.usKeyList())
        k->setKeyMode(1);
    // Key 5 is in mode 3 but not selected, key 10 is selected but in mode 1. Both must go out as
    // 3, at bytes 6 and 11.
    kb.usKeyList()[5]->setKeyMode(3);
    kb.usKeyList()[10]->setAllowTouchConfig(true);
    DebugLines debug;
    fx.clear();
    ASSERT_TRUE(kb.multiCodeCommand(binding(39, {{"key1", "B"}})));
    QByteArray modes = wire::filled(0x56, 68, 0xFF);
    modes[6] = 3;
    modes[11] = 3;
    EXPECT_EQ(fx.frames().value(0), wire::hex(modes));
    // B is written as code 5, slots without a name as 0, and 3432 is the product id 0x0D68 in
    // decimal.
    EXPECT_EQ(debug.lines(), QStringList({"key: \"5\"", "key: \"0\"", "m_pid: 3432"}));
}

TEST(MultiCodeFrame, FailedBindingFrameGivesFalse)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    // Exchange 1 carries the modes and exchange 2 the binding, so the failure comes after the
    // modes were accepted. The board must still be closed.
    fx.board().failExchange(2);
    fx.clear();
    EXPECT_FALSE(kb.multiCodeCommand(binding(4, {{"key1", "A"}})));
    EXPECT_EQ(fx.lines().last(), "close");
}

TEST(MultiCodeReadBack, WrittenBindingComesBackAsNames)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    kb.usKeyList()[kQ]->setAllowTouchConfig(true);
    ASSERT_TRUE(kb.multiCodeCommand(binding(20, {{"key1", "A"}, {"key2", "0"}, {"key3", "→"}, {"key4", "F24"},
                                                 {"key5", "0"}, {"key6", "カタカナひらがな"}, {"key7", "Escape"}})));
    fx.clear();
    // Takes the list position 15, while the frame below carries that key's scan code 20 = 0x14.
    // Slots emptied with "0" come back as "NoEvent".
    EXPECT_EQ(kb.getMultiCodeValue(kQ),
              QVariantList({"A", "NoEvent", "→", "F24", "NoEvent", "カタカナひらがな", "Escape"}));
    EXPECT_EQ(fx.frames(), QStringList({"68 14"}));
    EXPECT_EQ(fx.lines().last(), "close");
    // Fetches the modes from the board, so the 3 checked next is what the board stored for the
    // selected key.
    kb.getPressKeyModel();
    EXPECT_EQ(kb.usKeyList()[kQ]->keyMode(), 3);

    // A key never bound reads seven empty slots.
    EXPECT_EQ(kb.getMultiCodeValue(kA),
              QVariantList({"NoEvent", "NoEvent", "NoEvent", "NoEvent", "NoEvent", "NoEvent", "NoEvent"}));
}

TEST(MultiCodeReadBack, ReplyLengthDecidesHowManyNames)
{
    // The code of slot n sits at reply byte 3 * n, so a name needs a length above that: length 6
    // reaches byte 3 only and gives one name, length 7 reaches byte 6 and gives two. Byte 21 is
    // the last code, so 24 gives no eighth name.
    const struct { int length; int names; } cases[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {22, 7}, {24, 7}};
    for (const auto &c : cases) {
        BoardFixture fx;
        Keyboard kb;
        kb.createPL33Keys();
        ASSERT_TRUE(kb.multiCodeCommand(binding(4, {{"key1", "B"}, {"key2", "C"}, {"key3", "D"}, {"key4", "E"},
                                                    {"key5", "F"}, {"key6", "G"}, {"key7", "H"}})));
        fx.board().truncateReplies(c.length);
        const QVariantList names = kb.getMultiCodeValue(kA);
        EXPECT_EQ(names, QVariantList({"B", "C", "D", "E", "F", "G", "H"}).mid(0, c.names)) << "length " << c.length;
    }
}

TEST(MultiCodeReadBack, FailuresGiveAnEmptyList)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    fx.clear();
    EXPECT_TRUE(kb.getMultiCodeValue(-1).isEmpty());
    EXPECT_TRUE(kb.getMultiCodeValue(68).isEmpty());
    EXPECT_TRUE(fx.lines().isEmpty()) << "a bad index opens nothing";
    fx.board().failExchange(1);
    EXPECT_TRUE(kb.getMultiCodeValue(0).isEmpty());
    EXPECT_EQ(fx.lines(), QStringList({"open 0f39 0d68", "xfer 68 29 -> fail", "close"}));
}

TEST(MultiCodeReadBack, CodeWithoutNameGivesEmptyText)
{
    BoardFixture fx;
    Keyboard kb;
    kb.createPL33Keys();
    SimulatedBoard::State st = fx.board().state();
    // Put straight into the board's state, because these codes need not be ones a name can write.
    // KeyboardPower is written as 0x66 but 0xF1 also reads back under that name, so the two
    // directions are not exact inverses.
    st.current.multiCodes[0x04] = {0x74, 0x05, 0, 0, 0, 0, 0xF1};
    fx.board().setState(st);
    EXPECT_EQ(kb.getMultiCodeValue(kA), QVariantList({"", "B", "NoEvent", "NoEvent", "NoEvent", "NoEvent", "KeyboardPower"}));
}

// Records the reply length each exchange goes in with.
class PresetRecorder final : public UsbAccess
{
public:
    explicit PresetRecorder(UsbAccess *inner) : m_inner(inner) {}
    void open(quint32 v, quint32 p) override { m_inner->open(v, p); }
    bool exchange(const uchar *frame, quint32 length, uchar *reply, uchar *replyLength) override
    {
        // Noted before forwarding, since the inner exchange may overwrite the length with that of
        // the reply.
        presets << QStringLiteral("%1:%2").arg(frame[0], 2, 16, QLatin1Char('0')).arg(*replyLength);
        return m_inner->exchange(frame, length, reply, replyLength);
    }
    void close() override { m_inner->close(); }
    qint32 findKeyboard(quint32 v, const quint32 *p, quint32 c, char *n) override { return m_inner->findKeyboard(v, p, c, n); }
    void getFirmwareVersion(char *v) override { m_inner->getFirmwareVersion(v); }

    QStringList presets;

private:
    UsbAccess *m_inner;
};

TEST(ReplyLengthPreset, OnlyTheBindingQueryGoesInWithZero)
{
    BoardFixture fx;
    // The current access is taken before the recorder replaces it. Taken afterwards, the recorder
    // would forward to itself without end.
    PresetRecorder recorder(UsbAccess::current());
    UsbAccess::setCurrent(&recorder);
    {
        Keyboard kb;
        kb.createPL33Keys();
        kb.multiCodeCommand(binding(4, {{"key1", "B"}}));
        kb.getMultiCodeValue(kA);
        kb.getKeyDepthValue();
        kb.getPressKeyModel();
    }
    // Uninstalled once the keyboard is gone and before the recorder is destroyed, so no pointer to
    // a dead object stays behind.
    UsbAccess::setCurrent(nullptr);
    EXPECT_EQ(recorder.presets, QStringList({"56:255", "58:255", "68:0", "67:255", "66:255"}));
}

} // namespace
