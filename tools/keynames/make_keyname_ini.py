#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes ini/KeyName_US.ini, the table pairing key codes with the names the multi-code editor
shows. Run it after changing a name here and commit its output:

    python3 tools/keynames/make_keyname_ini.py > ini/KeyName_US.ini

The file is read by QSettings (INI format, UTF-8). Values holding a semicolon, a comma or a
double quote are written between double quotes, with a backslash before an inner double quote;
a backslash is always doubled. The entry for 0x59 is quoted as well, as the table has always had
it.
"""
import sys


def names():
    table = {
        0x00: "NoEvent",
        0x01: "OverrunError",
        0x02: "POSTFail",
        0x03: "ErrorUndefined",
    }

    def run(first, values):
        for i, v in enumerate(values):
            table[first + i] = v

    run(0x04, [chr(ord("A") + i) for i in range(26)])
    run(0x1E, ["1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)"])
    run(0x28, ["Enter", "Escape", "Backspace", "Tab", "Space"])
    run(0x2D, ["-_", "=+", "[{", "]}"])
    table[0x31] = "\\|"
    table[0x32] = "Europe 1"
    table[0x33] = ";:"
    table[0x34] = "'\""
    table[0x35] = "`~"
    run(0x36, [",<", ".>", "/?"])
    table[0x39] = "CapsLock"
    run(0x3A, ["F%d" % i for i in range(1, 13)])
    run(0x46, ["PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PgUp", "Del", "End", "PgDn"])
    run(0x4F, ["\u2192", "\u2190", "\u2193", "\u2191"])
    table[0x53] = "NumLock"
    run(0x54, ["NumberPad/", "NumberPad*", "NumberPad-", "NumberPad+", "NumberPadEnter"])
    run(0x59, ["NumberPad%d" % i for i in range(1, 10)] + ["NumberPad0"])
    table[0x63] = "Keypad."
    run(0x64, ["Europe2", "App", "KeyboardPower", "Keypad="])
    run(0x68, ["F%d" % i for i in range(13, 25)])
    table[0x76] = "Menu"
    table[0x85] = "Keypad ,"
    table[0x87] = "KeyboardInt'l1"
    table[0x88] = "\u30ab\u30bf\u30ab\u30ca\u3072\u3089\u304c\u306a"
    table[0x89] = "\u00a5 |"
    table[0x8A] = "\u5909\u63db"
    table[0x8B] = "\u7121\u5909\u63db"
    table[0x8C] = "KeyboardInt'l 6"
    run(0x90, ["KeyboardLang %d" % i for i in range(1, 6)])
    run(0xC0, ["NextTrack", "PreviousTrack", "Stop", "Play/Pause", "VolumeMute", "BassBoost",
               "Loudness", "VolumeUp", "VolumeDown"])
    run(0xC9, ["BassUp", "BassDown", "TrebleUp", "TrebleDown", "MediaSelect", "Mail", "Calculator"])
    run(0xD0, ["MyComputer", "WWW Search", "WWW Home", "WWW Back", "WWW Forward", "WWW Stop",
               "WWW Refresh", "WWW Favorites"])
    run(0xE0, ["LCtrl", "LShift", "LAlt", "Win(Left)", "RCtrl", "RShift", "RAlt", "Win(Right)"])
    table[0xF1] = "KeyboardPower"
    table[0xF2] = "KeyboardSleep"
    table[0xF4] = "KeyboardWakeUp"
    return table


def escaped(code, name):
    text = name.replace("\\", "\\\\")
    if code == 0x59 or any(c in name for c in ';,"'):
        return '"' + text.replace('"', '\\"') + '"'
    return text


def main():
    table = names()
    assert len(table) == 164, len(table)
    lines = ["[KeyNameUs]"]
    lines += ["H%02X=%s" % (code, escaped(code, table[code])) for code in sorted(table)]
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
