// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys/layouts.h"

#include "keys/keycode.h"

namespace layouts {

namespace {
using K = KeyCodes;
// The compact boards' own code for Fn; the full-size board uses K::KEY_FN.
constexpr uchar kFnCompact = 1;
} // namespace

// An entry's index is the key's position, the number that keyselection::find() returns and that
// ranges run along, so the order of the lines carries meaning. "Q..P" covers 15 to 24 here;
// inserting or moving a line shifts the positions after it, changes what ranges select and puts
// the numbers at the line ends out of step. Because Ins and Del stand last, a range such as
// "Backspace..Tab" is just 13 and 14, although Ins sits at the right of the board. Fn is found by
// its legend or as 0x01, its code on these boards.
const std::vector<KeyDef> &keys68()
{
    // Rows 1 to 5 left to right, except Ins and Del, the right-hand keys of rows 1 and 2,
    // which come last. Fn carries 1 here and 240 on the full-size board.
    static const std::vector<KeyDef> keys{
        {"Esc", K::KEY_ESC}, // 0
        {"1", K::KEY_1}, // 1
        {"2", K::KEY_2}, // 2
        {"3", K::KEY_3}, // 3
        {"4", K::KEY_4}, // 4
        {"5", K::KEY_5}, // 5
        {"6", K::KEY_6}, // 6
        {"7", K::KEY_7}, // 7
        {"8", K::KEY_8}, // 8
        {"9", K::KEY_9}, // 9
        {"0", K::KEY_0}, // 10
        {"-", K::KEY_MINUS}, // 11
        {"=", K::KEY_EQUAL}, // 12
        {"Backspace", K::KEY_BSP}, // 13
        {"Tab", K::KEY_TAB}, // 14
        {"Q", K::KEY_Q}, // 15
        {"W", K::KEY_W}, // 16
        {"E", K::KEY_E}, // 17
        {"R", K::KEY_R}, // 18
        {"T", K::KEY_T}, // 19
        {"Y", K::KEY_Y}, // 20
        {"U", K::KEY_U}, // 21
        {"I", K::KEY_I}, // 22
        {"O", K::KEY_O}, // 23
        {"P", K::KEY_P}, // 24
        {"[", K::KEY_LBKT}, // 25
        {"]", K::KEY_RBKT}, // 26
        {"\\", K::KEY_STROKE}, // 27
        {"Caps Lock", K::KEY_CAP}, // 28
        {"A", K::KEY_A}, // 29
        {"S", K::KEY_S}, // 30
        {"D", K::KEY_D}, // 31
        {"F", K::KEY_F}, // 32
        {"G", K::KEY_G}, // 33
        {"H", K::KEY_H}, // 34
        {"J", K::KEY_J}, // 35
        {"K", K::KEY_K}, // 36
        {"L", K::KEY_L}, // 37
        {";", K::KEY_COLON}, // 38
        {"'", K::KEY_QUOTE}, // 39
        {"Enter", K::KEY_ENTER}, // 40
        {"PgUp", K::KEY_PGUP}, // 41
        {"LShift", K::KEY_LSHIFT}, // 42
        {"Z", K::KEY_Z}, // 43
        {"X", K::KEY_X}, // 44
        {"C", K::KEY_C}, // 45
        {"V", K::KEY_V}, // 46
        {"B", K::KEY_B}, // 47
        {"N", K::KEY_N}, // 48
        {"M", K::KEY_M}, // 49
        {",", K::KEY_COMMA}, // 50
        {".", K::KEY_DOT}, // 51
        {"/", K::KEY_SLASH}, // 52
        {"RShift", K::KEY_RSHIFT}, // 53
        {"Up Arrow", K::KEY_UP}, // 54
        {"PgDn", K::KEY_PGDOWN}, // 55
        {"LCtrl", K::KEY_LCTRL}, // 56
        {"Win", K::KEY_LWIN}, // 57
        {"LAlt", K::KEY_LALT}, // 58
        {"Space", K::KEY_SPACE}, // 59
        {"RAlt", K::KEY_RALT}, // 60
        {"Fn", kFnCompact}, // 61
        {"RCtrl", K::KEY_RCTRL}, // 62
        {"Left Arrow", K::KEY_LEFT}, // 63
        {"Down Arrow", K::KEY_DOWN}, // 64
        {"Right Arrow", K::KEY_RIGHT}, // 65
        {"Ins", K::KEY_INS}, // 66
        {"Del", K::KEY_DEL}, // 67
    };
    // The table is built on the first call, which C++ makes safe between threads, and lives until
    // the program ends, so callers may keep the reference. Each call returns the same object, and
    // find() relies on that when it compares table addresses. Returning a copy would defeat that
    // comparison.
    return keys;
}

// Rows run across all three blocks, so a range can leave the main block: "P..Num 7" covers 47 to
// 54 and takes in Del, End and PgDn on the way. Keypad legends carry "Num" to stay distinct from
// the main keys, as "1" at 17 and "Num 1" at 87; find() takes the first match, so of two equal
// legends the later one could be reached only by its scan code. A legend that differs from the
// 68-key table still works there as long as both entries share the scan code.
const std::vector<KeyDef> &keys104()
{
    // Rows 1 to 6 left to right, main block, navigation block, keypad.
    static const std::vector<KeyDef> keys{
        {"Esc", K::KEY_ESC}, // 0
        {"F1", K::KEY_F1}, // 1
        {"F2", K::KEY_F2}, // 2
        {"F3", K::KEY_F3}, // 3
        {"F4", K::KEY_F4}, // 4
        {"F5", K::KEY_F5}, // 5
        {"F6", K::KEY_F6}, // 6
        {"F7", K::KEY_F7}, // 7
        {"F8", K::KEY_F8}, // 8
        {"F9", K::KEY_F9}, // 9
        {"F10", K::KEY_F10}, // 10
        {"F11", K::KEY_F11}, // 11
        {"F12", K::KEY_F12}, // 12
        {"PrtSc", K::KEY_PRTSCR}, // 13
        {"ScrLk", K::KEY_SCROLL}, // 14
        {"Pause", K::KEY_PAUSE}, // 15
        {"`", K::KEY_TILDE}, // 16
        {"1", K::KEY_1}, // 17
        {"2", K::KEY_2}, // 18
        {"3", K::KEY_3}, // 19
        {"4", K::KEY_4}, // 20
        {"5", K::KEY_5}, // 21
        {"6", K::KEY_6}, // 22
        {"7", K::KEY_7}, // 23
        {"8", K::KEY_8}, // 24
        {"9", K::KEY_9}, // 25
        {"0", K::KEY_0}, // 26
        {"-", K::KEY_MINUS}, // 27
        {"=", K::KEY_EQUAL}, // 28
        {"Backspace", K::KEY_BSP}, // 29
        {"Ins", K::KEY_INS}, // 30
        {"Home", K::KEY_HOME}, // 31
        {"PgUp", K::KEY_PGUP}, // 32
        {"Num", K::KEY_NUM}, // 33
        {"Num /", K::KEY_KSLASH}, // 34
        {"Num *", K::KEY_KSTAR}, // 35
        {"Num -", K::KEY_KMINUS}, // 36
        {"Tab", K::KEY_TAB}, // 37
        {"Q", K::KEY_Q}, // 38
        {"W", K::KEY_W}, // 39
        {"E", K::KEY_E}, // 40
        {"R", K::KEY_R}, // 41
        {"T", K::KEY_T}, // 42
        {"Y", K::KEY_Y}, // 43
        {"U", K::KEY_U}, // 44
        {"I", K::KEY_I}, // 45
        {"O", K::KEY_O}, // 46
        {"P", K::KEY_P}, // 47
        {"[", K::KEY_LBKT}, // 48
        {"]", K::KEY_RBKT}, // 49
        {"\\", K::KEY_STROKE}, // 50
        {"Del", K::KEY_DEL}, // 51
        {"End", K::KEY_END}, // 52
        {"PgDn", K::KEY_PGDOWN}, // 53
        {"Num 7", K::KEY_K7}, // 54
        {"Num 8", K::KEY_K8}, // 55
        {"Num 9", K::KEY_K9}, // 56
        {"Num +", K::KEY_KPLUS}, // 57
        {"Caps Lock", K::KEY_CAP}, // 58
        {"A", K::KEY_A}, // 59
        {"S", K::KEY_S}, // 60
        {"D", K::KEY_D}, // 61
        {"F", K::KEY_F}, // 62
        {"G", K::KEY_G}, // 63
        {"H", K::KEY_H}, // 64
        {"J", K::KEY_J}, // 65
        {"K", K::KEY_K}, // 66
        {"L", K::KEY_L}, // 67
        {";", K::KEY_COLON}, // 68
        {"'", K::KEY_QUOTE}, // 69
        {"Enter", K::KEY_ENTER}, // 70
        {"Num 4", K::KEY_K4}, // 71
        {"Num 5", K::KEY_K5}, // 72
        {"Num 6", K::KEY_K6}, // 73
        {"LShift", K::KEY_LSHIFT}, // 74
        {"Z", K::KEY_Z}, // 75
        {"X", K::KEY_X}, // 76
        {"C", K::KEY_C}, // 77
        {"V", K::KEY_V}, // 78
        {"B", K::KEY_B}, // 79
        {"N", K::KEY_N}, // 80
        {"M", K::KEY_M}, // 81
        {",", K::KEY_COMMA}, // 82
        {".", K::KEY_DOT}, // 83
        {"/", K::KEY_SLASH}, // 84
        {"RShift", K::KEY_RSHIFT}, // 85
        {"Up Arrow", K::KEY_UP}, // 86
        {"Num 1", K::KEY_K1}, // 87
        {"Num 2", K::KEY_K2}, // 88
        {"Num 3", K::KEY_K3}, // 89
        {"Num Enter", K::KEY_KENTER}, // 90
        {"LCtrl", K::KEY_LCTRL}, // 91
        {"LWin", K::KEY_LWIN}, // 92
        {"LAlt", K::KEY_LALT}, // 93
        {"Space", K::KEY_SPACE}, // 94
        {"RAlt", K::KEY_RALT}, // 95
        {"Menu", K::KEY_APP}, // 96
        {"Fn", K::KEY_FN}, // 97
        {"RCtrl", K::KEY_RCTRL}, // 98
        {"Left Arrow", K::KEY_LEFT}, // 99
        {"Down Arrow", K::KEY_DOWN}, // 100
        {"Right Arrow", K::KEY_RIGHT}, // 101
        {"Num 0", K::KEY_K0}, // 102
        {"Num .", K::KEY_KDOT}, // 103
    };
    // Shared and long-lived like the 68-key table. A position means something only together with
    // the table it came from: 61 is D here but Fn on the compact boards, and "Q..P" is 38 to 47
    // here. To carry a key from one model to another, go through its scan code, as find() does,
    // and remember that Fn has a different code on each.
    return keys;
}

// The model must match exactly, including case. Any other text, empty or unknown names included,
// gets the 68-key table without an error, so a further full-size model has to be added to this
// test; otherwise its keys would be looked up in a table that ends at position 67.
const std::vector<KeyDef> &forModel(const QString &model)
{
    // Both branches are references to the static tables, so the result is one of those objects
    // itself and not a temporary copy that would be gone after the return.
    return model == QLatin1String("NR22A") ? keys104() : keys68();
}

} // namespace layouts
