#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up checks of the built program: startup.sh PROGRAM CASE
#   board      --simulate=NR22A to its first frame: exit 0, the trace starts with the discovery,
#              the window is Chinese and no translation is looked for, no warning although the
#              window closes while the hidden pages are being built
#   timeline   ORVANTA_EXIT_AFTER_FIRST_FRAME=pages on TX11A: every start-up mark, in the order of
#              a start, and exit 0 once the hidden pages are built
#   badroot    a root document that does not compile: exit code 255 (-1)
#   help       --help: exit 0 and the usage text
#   version    --version: exit 0 and the version
#   badmodel   --simulate=XYZ: exit 2 and the reason
#   qtargs     Qt's own arguments reach Qt as given, beside a bare --simulate
#   logging    QT_LOGGING_RULES switches the native and the QML lines by subsystem
#   language   which language the window takes from the locale, --language and
#              ORVANTA_LANGUAGE, and the English one loaded without complaint
#   renderer   offscreen without QT_QUICK_BACKEND (no OpenGL there) to its first frame on the
#              software renderer, saying so; a backend the user chose is left alone
#   renderer-x on the X display given in DISPLAY, where OpenGL works: no fallback
#   store      the profile descriptions: the window and orvanta-ctl, started from different
#              folders, read and write one file in XDG_CONFIG_HOME; an old ./UserFavourite.ini
#              is copied there by the first start that finds none, and only then
#   nocjk      no face covers Chinese (a font configuration of DejaVu only): a debug line says
#              so; with the machine's fonts there is none
set -uo pipefail
program=$1
case=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR"
export ORVANTA_BOARD_STATE=$work/flash.json ORVANTA_TRACE=$work/trace.txt
export ORVANTA_EXIT_AFTER_FIRST_FRAME=1
# Chinese, whatever the locale of the machine, unless a case asks otherwise.
export ORVANTA_LANGUAGE=zh
unset ORVANTA_SIMULATE ORVANTA_ROOT_URL
cd "$work"

fail() { echo "FAIL: $*"; echo "--- output"; cat "$work/out.txt"; exit 1; }
expect_rc() { [[ $rc -eq $1 ]] || fail "exit code $rc, expected $1"; }
expect_out() { grep -qF -- "$1" "$work/out.txt" || fail "no \"$1\" in the output"; }

run() {
  timeout $((60 * ${ORVANTA_TEST_TIME_SCALE:-1})) "$program" "$@" >"$work/out.txt" 2>&1
  rc=$?
}

case $case in
  board)
    run --simulate=NR22A
    expect_rc 0
    expect_out "interface language: zh"
    grep -qF "failed to load translation file" "$work/out.txt" && fail "a translation was looked for"
    expect_out "pid:3080,mode:NR22A"
    expect_out "first frame after"
    # Closed while the hidden pages are still being built: nothing half made or failing.
    if grep -E "There are still|qrc:/|Warning|Error" "$work/out.txt"; then
      fail "warnings at exit"
    fi
    first=$(head -n 1 "$work/trace.txt")
    [[ "$first" == "find -> 3080 NR22A" ]] || fail "first trace line \"$first\""
    ;;
  timeline)
    ORVANTA_EXIT_AFTER_FIRST_FRAME=pages run --simulate=TX11A
    expect_rc 0
    last=-1
    for mark in "set-up done" "visible page built" "first frame"; do
      at=$(sed -n "s/^$mark after \([0-9]*\) ms$/\1/p" "$work/out.txt")
      [[ -n "$at" ]] || fail "no \"$mark after N ms\""
      (( at >= last )) || fail "\"$mark\" at $at ms, before the mark ahead of it ($last ms)"
      last=$at
    done
    expect_out "hidden pages built after"
    ;;
  badroot)
    ORVANTA_ROOT_URL=file://$here/broken.qml run --simulate=TX11A
    expect_rc 255
    ;;
  help)
    run --help
    expect_rc 0
    expect_out "Usage: orvanta [--simulate[=MODEL]]"
    ;;
  version)
    run --version
    expect_rc 0
    expect_out "orvanta 1.0.3"
    ;;
  badmodel)
    run --simulate=XYZ
    expect_rc 2
    expect_out 'unknown model "XYZ"'
    ;;
  qtargs)
    # -platformpluginpath holds an "h": it must not read as -h run together with other letters.
    run -platformpluginpath "$work" --simulate -qwindowgeometry 800x600+0+0
    expect_rc 0
    expect_out "first frame after"
    grep -qF "Usage:" "$work/out.txt" && fail "the usage text was printed"
    first=$(head -n 1 "$work/trace.txt")
    [[ "$first" == "find -> 3432 TX11A" ]] || fail "first trace line \"$first\""
    run --simulate=PL33 -platform no-such-platform
    [[ $rc -ne 0 ]] || fail "exit code 0 on a platform that does not exist"
    expect_out '"no-such-platform"'
    ;;
  logging)
    QT_LOGGING_RULES="orvanta.ui.debug=false" run --simulate=NR22A
    expect_rc 0
    expect_out "USB backend: simulated"
    grep -qF "interface language:" "$work/out.txt" && fail "a native orvanta.ui line was shown"
    grep -qF "pid:3080,mode:NR22A" "$work/out.txt" && fail "a QML orvanta.ui line was shown"
    QT_LOGGING_RULES="orvanta.usb.debug=false" run --simulate=NR22A
    expect_rc 0
    expect_out "interface language: zh"
    expect_out "pid:3080,mode:NR22A"
    grep -qF "USB backend:" "$work/out.txt" && fail "an orvanta.usb line was shown"
    ;;
  language)
    # LANG | LANGUAGE | ORVANTA_LANGUAGE | option | the window's language
    while IFS='|' read -r lang language variable option expected; do
      args=(--simulate)
      [[ -n $option ]] && args+=(--language "$option")
      env -u LC_ALL -u LC_MESSAGES LANG="$lang" LANGUAGE="$language" ORVANTA_LANGUAGE="$variable" \
        timeout 60 "$program" "${args[@]}" >"$work/out.txt" 2>&1
      rc=$?
      row="LANG=$lang LANGUAGE=$language ORVANTA_LANGUAGE=$variable ${args[*]}"
      [[ $rc -eq 0 ]] || fail "$row: exit code $rc"
      grep -qxF "orvanta.ui: interface language: $expected" "$work/out.txt" || fail "$row: not $expected"
      grep -qF "failed to load translation file" "$work/out.txt" && fail "$row: the translation did not load"
    done <<'ROWS'
C||||zh
C|en|||zh
POSIX|en_US|||zh
C.UTF-8|en|||zh
en_US.UTF-8||||en
en_GB.UTF-8|en_GB:zh_CN|||en
zh_CN.UTF-8||||zh
zh_CN.UTF-8|zh_CN:en_US|||zh
de_DE.UTF-8|de:en|||en
fr_FR.UTF-8||||zh
en_US.UTF-8||zh||zh
C||en||en
zh_CN.UTF-8||en||en
en_US.UTF-8||en|zh|zh
C|||en|en
zh_CN.UTF-8||zh|en|en
en_US.UTF-8||xx||en
ROWS
    run --simulate --language fr
    expect_rc 2
    expect_out 'unknown language "fr"'
    ;;
  renderer)
    fallback="orvanta.ui: no OpenGL context can be created: Qt Quick draws with its software renderer"
    env -u QT_QUICK_BACKEND -u QMLSCENE_DEVICE timeout $((60 * ${ORVANTA_TEST_TIME_SCALE:-1})) "$program" --simulate=NR22A >"$work/out.txt" 2>&1
    rc=$?
    expect_rc 0
    expect_out "first frame after"
    grep -qxF "$fallback" "$work/out.txt" || fail "no \"$fallback\""
    run --simulate=NR22A
    expect_rc 0
    grep -qF "OpenGL" "$work/out.txt" && fail "the chosen QT_QUICK_BACKEND was not left alone"
    ;;
  renderer-x)
    [[ -n ${DISPLAY:-} ]] || fail "no X display"
    env -u QT_QPA_PLATFORM -u QT_QUICK_BACKEND -u QMLSCENE_DEVICE timeout $((60 * ${ORVANTA_TEST_TIME_SCALE:-1})) "$program" --simulate >"$work/out.txt" 2>&1
    rc=$?
    expect_rc 0
    expect_out "first frame after"
    grep -qF "OpenGL" "$work/out.txt" && fail "fell back although OpenGL works"
    ;;
  store)
    ctl=$(dirname "$program")/orvanta-ctl
    export XDG_CONFIG_HOME=$work/config QT_LOGGING_RULES="orvanta.*.debug=true"
    store=$XDG_CONFIG_HOME/orvanta/UserFavourite.ini
    mkdir a b
    printf '[favourite1]\nperform=one\nadv=1\n[favourite2]\nperform=two\nadv=2\n' >a/UserFavourite.ini
    printf '[favourite1]\nperform=b\nadv=b\n' >b/UserFavourite.ini
    cp a/UserFavourite.ini a.before
    cp b/UserFavourite.ini b.before
    copied="profile descriptions: copied $work/a/UserFavourite.ini to $store"
    profile() { python3 -c 'import json,sys; p=json.load(open(sys.argv[1]))["profiles"][int(sys.argv[2])-1]; print(p["perform"] + "|" + p["adv"])' "$@"; }
    # The window: slot 1 as it reads it, then slot 3 saved.
    cat >"$work/slots.qml" <<'QML'
import QtQuick 2.15
import com.velmora.keyboard 1.0
QtObject {
    Component.onCompleted: {
        var slot = Keyboard.getUserFavourite(1)
        console.log("slot 1: " + slot.perform + "|" + slot.adv)
        console.log("saved: " + Keyboard.saveUserFavourite(3, "three", "3"))
        Qt.exit(0)
    }
}
QML
    window() { (cd "$1" && ORVANTA_ROOT_URL=file://$work/slots.qml timeout $((60 * ${ORVANTA_TEST_TIME_SCALE:-1})) "$program" --simulate) >"$work/out.txt" 2>&1; rc=$?; }

    # orvanta-ctl from a: the first start that reads the store takes a's file along.
    (cd a && timeout 60 "$ctl" --simulate backup "$work/backup1.json") >"$work/out.txt" 2>&1
    rc=$?
    expect_rc 0
    [[ $(grep -c "^orvanta.usb: profile descriptions: copied " "$work/out.txt") -eq 1 ]] || fail "not one copy"
    expect_out "$copied"
    cmp -s a.before "$store" || fail "the copy differs from a's file"
    [[ $(profile "$work/backup1.json" 2) == "two|2" ]] || fail "orvanta-ctl read slot 2 as $(profile "$work/backup1.json" 2)"
    # The window from b reads the same file, not b's, copies nothing, and writes slot 3 there.
    window b
    expect_rc 0
    expect_out "slot 1: one|1"
    expect_out "saved: true"
    grep -qF "profile descriptions:" "$work/out.txt" && fail "a second copy"
    # orvanta-ctl from / sees the window's slot 3, and its factory restore empties slot 1 ...
    (cd / && timeout 60 "$ctl" --simulate backup "$work/backup2.json") >"$work/out.txt" 2>&1 || fail "backup from /"
    [[ $(profile "$work/backup2.json" 3) == "three|3" ]] || fail "orvanta-ctl read slot 3 as $(profile "$work/backup2.json" 3)"
    (cd b && timeout 60 "$ctl" --simulate factory-restore --yes) >"$work/out.txt" 2>&1 || fail "factory-restore from b"
    # ... which the window, started from a again, reads.
    window a
    expect_rc 0
    expect_out "slot 1: 未设定|未设定"
    grep -qF "profile descriptions:" "$work/out.txt" && fail "a second copy"
    cmp -s a.before a/UserFavourite.ini && cmp -s b.before b/UserFavourite.ini || fail "an old file was changed"
    ;;
  nocjk)
    missing="orvanta.ui: no CJK font found: every Chinese text is drawn as boxes; install fonts-noto-cjk or fonts-wqy-microhei"
    run --simulate
    expect_rc 0
    grep -qF "no CJK font" "$work/out.txt" && fail "a CJK face is installed here"
    mkdir "$work/fontcache"
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$work/fontcache</cachedir></fontconfig>
CONF
    FONTCONFIG_FILE=$work/fonts.conf run --simulate
    expect_rc 0
    expect_out "first frame after"
    grep -qxF "$missing" "$work/out.txt" || fail "no \"$missing\""
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
