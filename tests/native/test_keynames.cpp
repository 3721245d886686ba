// SPDX-License-Identifier: GPL-3.0-or-later
// The key-name table: every entry both ways, the escaped names, exact comparison, and the
// resource file's own form.
#include "keys/keynames.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Runs keyCodeToName and keyNameToCode against each other over the byte range, then against fixed
// samples and misses, and finally reads the ini resource as raw text. A miss raises no error: an
// unknown code gives an empty name, and an unknown name gives 0, which is also the code of
// NoEvent. The 164 entries are counted both through the lookup and in the resource, so a new entry
// changes both counts.
TEST(KeyNames, EveryNameGivesItsCodeBack)
{
    int entries = 0;
    QSet<QString> seen;
    for (int code = 0; code <= 255; ++code) {
        const QString name = keyCodeToName(code);
        if (name.isEmpty())
            continue;
        ++entries;
        // The one name of two codes gives the lower one.
        const int expected = code == 0xF1 ? 0x66 : code;
        EXPECT_EQ(keyNameToCode(name), expected) << code << " " << name.toStdString();
        // Only KeyboardPower may appear twice, for 0x66 and 0xF1. Any other repeated name would
        // leave one of its codes out of reach by name.
        EXPECT_TRUE(!seen.contains(name) || name == "KeyboardPower") << name.toStdString();
        seen.insert(name);
    }
    // Codes without a name are skipped above, so an empty table would pass the loop; this count
    // catches it.
    EXPECT_EQ(entries, 164);
}

TEST(KeyNames, NamesOfEachRangeOfTheTable)
{
    // Spelling and spacing are uneven and must match exactly, as in "Keypad." beside "Keypad ,",
    // or "Europe 1" beside "Europe2".
    const struct { int code; const char *name; } cases[] = {
        {0x00, "NoEvent"}, {0x01, "OverrunError"}, {0x02, "POSTFail"}, {0x03, "ErrorUndefined"},
        {0x04, "A"}, {0x1D, "Z"}, {0x1E, "1!"}, {0x20, "3#"}, {0x27, "0)"},
        {0x28, "Enter"}, {0x29, "Escape"}, {0x2C, "Space"}, {0x2D, "-_"}, {0x2E, "=+"}, {0x2F, "[{"}, {0x30, "]}"},
        {0x31, "\\|"}, {0x32, "Europe 1"}, {0x33, ";:"}, {0x34, "'\""}, {0x35, "`~"},
        {0x36, ",<"}, {0x37, ".>"}, {0x38, "/?"}, {0x39, "CapsLock"}, {0x3A, "F1"}, {0x45, "F12"},
        {0x46, "PrintScreen"}, {0x4E, "PgDn"}, {0x4F, "→"}, {0x50, "←"}, {0x51, "↓"}, {0x52, "↑"},
        {0x53, "NumLock"}, {0x54, "NumberPad/"}, {0x58, "NumberPadEnter"},
        {0x59, "NumberPad1"}, {0x61, "NumberPad9"}, {0x62, "NumberPad0"}, {0x63, "Keypad."},
        {0x64, "Europe2"}, {0x65, "App"}, {0x66, "KeyboardPower"}, {0x67, "Keypad="},
        {0x68, "F13"}, {0x73, "F24"}, {0x76, "Menu"}, {0x85, "Keypad ,"}, {0x87, "KeyboardInt'l1"},
        {0x88, "カタカナひらがな"}, {0x89, "¥ |"}, {0x8A, "変換"}, {0x8B, "無変換"}, {0x8C, "KeyboardInt'l 6"},
        {0x90, "KeyboardLang 1"}, {0x94, "KeyboardLang 5"},
        {0xC0, "NextTrack"}, {0xC3, "Play/Pause"}, {0xC8, "VolumeDown"}, {0xC9, "BassUp"}, {0xCF, "Calculator"},
        {0xD0, "MyComputer"}, {0xD7, "WWW Favorites"}, {0xE0, "LCtrl"}, {0xE3, "Win(Left)"}, {0xE7, "Win(Right)"},
        {0xF1, "KeyboardPower"}, {0xF2, "KeyboardSleep"}, {0xF4, "KeyboardWakeUp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyCodeToName(c.code), QString::fromUtf8(c.name)) << c.code;
}

TEST(KeyNames, CodesWithoutEntryAndNamesNotInTheTable)
{
    // The last three lie outside a byte and must not wrap: 0x104 cut to eight bits would be 0x04,
    // the code of A.
    for (int code : {0x74, 0x75, 0x77, 0x84, 0x86, 0x8D, 0x95, 0xBF, 0xD8, 0xE8, 0xF0, 0xF3, 0xF5, 0xFF, 256, 0x104, -1})
        EXPECT_TRUE(keyCodeToName(code).isEmpty()) << code;
    // Near misses: another case, a leading space, part of a name, and names still in the quotes or
    // escapes of the file.
    for (const char *name : {"Esc", "", "escape", "ESCAPE", " Escape", "\"Keypad ,\"", "\\\\|", "NumberPad"})
        EXPECT_EQ(keyNameToCode(QString::fromUtf8(name)), 0) << name;
    EXPECT_EQ(keyNameToCode("A"), 0x04);
    EXPECT_EQ(keyNameToCode("→"), 0x4F);
    EXPECT_EQ(keyNameToCode("Escape"), 0x29);
    // The same 0 as for an unknown name, so the code alone does not tell the two apart.
    EXPECT_EQ(keyNameToCode("NoEvent"), 0);
}

TEST(KeyNames, ResourceIsUtf8WithTheTableEscaping)
{
    QFile file(":/ini/KeyName_US.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // A byte order mark would stand in front of the section header on the first line.
    EXPECT_FALSE(text.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_EQ(lines.first(), "[KeyNameUs]");
    // Two layers of escaping: the C++ literal stands for two backslashes in the file, which the
    // lookup returns as one.
    EXPECT_TRUE(lines.contains("H31=\\\\|"));
    // The quotes belong to the file and not to the name: H33 is stored with them, while
    // keyCodeToName(0x33) gives ;: alone.
    EXPECT_TRUE(lines.contains("H33=\";:\""));
    EXPECT_TRUE(lines.contains("H34=\"'\\\"\""));
    EXPECT_TRUE(lines.contains("H36=\",<\""));
    EXPECT_TRUE(lines.contains("H59=\"NumberPad1\""));
    EXPECT_TRUE(lines.contains("H85=\"Keypad ,\""));
    // The name of 0x88 as plain UTF-8 bytes, so the file must hold the characters themselves and
    // not an escaped form.
    EXPECT_TRUE(lines.contains("H88=\xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA"));
    // Keys in code order, "H" and two upper-case hex digits.
    QByteArrayList keys;
    for (const QByteArray &l : lines)
        if (l.startsWith('H'))
            keys << l.left(l.indexOf('='));
    ASSERT_EQ(keys.size(), 164);
    // Strictly rising values rule out duplicates as well as disorder; mid(1) drops the H before
    // the hex digits are read.
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1].mid(1).toInt(nullptr, 16), keys[i].mid(1).toInt(nullptr, 16));
    EXPECT_EQ(keys.last(), "HF4");
    // The number comparison would also accept "HA" or "H0a"; this pins the leading zero and the
    // upper case.
    EXPECT_TRUE(keys.contains("H0A"));
}

} // namespace
