#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree, checked from the outside:  install.sh CASE BUILD_DIR SOURCE_DIR UDEV_DIR
#   tree      every file in its place and nothing else, the desktop file and the AppStream
#             metadata valid, the installed program answering --version and --simulate --help,
#             every manual page listing exactly the options its program's --help lists
#   firmware  the installed program, run from its prefix against the simulated board, finds
#             the flasher in its private folder and updates the board's firmware
#   firmware-x the same on the X display given in DISPLAY (tests/qml/with_xvfb.sh makes one)
# The tree goes into a temporary DESTDIR under a prefix the build was not configured for, so
# nothing may depend on where the build tree or the configured prefix is.
set -uo pipefail
case=$1
build=$2
source=$3
udev=$4
app_id=com.velmora.Orvanta
prefix=/opt/orvanta-test

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [[ $case == *-x ]]; then
  [[ -n ${DISPLAY:-} ]] || fail "no X display"
  unset QT_QPA_PLATFORM QT_QUICK_BACKEND
  case=${case%-x}
  platform=xcb
else
  export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
  platform=offscreen
fi
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset ORVANTA_SIMULATE ORVANTA_BOARD_STATE ORVANTA_TRACE ORVANTA_FLASHER ORVANTA_ROOT_URL ORVANTA_EXIT_AFTER_FIRST_FRAME
# Nothing of the build tree on the search path: the installed programs must stand alone.
export PATH=/usr/local/bin:/usr/bin:/bin

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
top=$root$prefix
[[ $udev == /* ]] && udev_dir=$root$udev || udev_dir=$top/$udev

case $case in
  tree)
    # Each manual page documents a program of the same name in bin.
    expected=("$udev_dir/70-orvanta.rules" "$top/libexec/orvanta/RO_USB_FD"
      "$top/share/applications/$app_id.desktop" "$top/share/metainfo/$app_id.metainfo.xml"
      "$top/share/icons/hicolor/scalable/apps/$app_id.svg"
      "$top/share/doc/orvanta/copyright" "$top/share/doc/orvanta/changelog.gz")
    for size in 16 24 32 48 64 128 256; do
      expected+=("$top/share/icons/hicolor/${size}x$size/apps/$app_id.png")
    done
    programs=()
    for page in "$source"/packaging/man/*.[1-8]; do
      name=$(basename "$page")
      expected+=("$top/share/man/man${name##*.}/$name.gz")
      programs+=("${name%.*}")
    done
    for p in orvanta orvanta-board "${programs[@]}"; do expected+=("$top/bin/$p"); done
    printf '%s\n' "${expected[@]}" | sort -u >"$work/expected"
    find "$root" -type f | sort >"$work/installed"
    diff -u "$work/expected" "$work/installed" || fail "the installed tree differs (- missing, + unexpected)"

    for f in "$top"/bin/* "$top/libexec/orvanta/RO_USB_FD"; do
      [[ $(stat -c %a "$f") == 755 ]] || fail "$f is not mode 755"
    done
    while read -r f; do
      [[ $(stat -c %a "$f") == 644 ]] || fail "$f is not mode 644"
    done < <(find "$root" -type f ! -path "*/bin/*" ! -path "*/libexec/*")

    # Each bitmap icon is the size its folder says.
    for size in 16 24 32 48 64 128 256; do
      icon=$top/share/icons/hicolor/${size}x$size/apps/$app_id.png
      got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$icon")
      [[ $got == "${size}x$size" ]] || fail "$icon is $got"
    done

    desktop-file-validate "$top/share/applications/$app_id.desktop" || fail "desktop-file-validate"
    # The desktop file, the metadata and the icon together, as a software centre reads them.
    appstreamcli validate-tree --no-net "$top" || fail "appstreamcli validate-tree"
    appstreamcli validate --no-net "$top/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

    out=$("$top/bin/orvanta" --version 2>&1) || fail "orvanta --version: exit $?"
    [[ $out == "orvanta 1.0.3" ]] || fail "orvanta --version printed \"$out\""
    "$top/bin/orvanta" --simulate --help >"$work/help.txt" 2>&1 || fail "orvanta --simulate --help: exit $?"
    grep -q "^Usage: orvanta" "$work/help.txt" || { cat "$work/help.txt"; fail "no usage text"; }

    # Options and environment variables: the manual page's synopsis and options against --help.
    options() { grep -oE '(^|[^A-Za-z0-9_-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u; }
    variables() { grep -oE 'ORVANTA_[A-Z_]+' | sort -u; }
    for p in "${programs[@]}"; do
      "$top/bin/$p" --help >"$work/$p.help" 2>&1 || fail "$p --help: exit $?"
      gzip -dc "$top/share/man/man1/$p.1.gz" | sed -E 's/\\-/-/g; s/\\f[BIRP]//g' >"$work/$p.man"
      awk '/^\.SH/ { on = ($2 == "SYNOPSIS" || $2 == "OPTIONS") ; next } on' "$work/$p.man" >"$work/$p.man-options"
      diff -u <(options <"$work/$p.help") <(options <"$work/$p.man-options") ||
        fail "$p: options of --help (-) and of the manual page (+) differ"
      missing=$(comm -23 <(variables <"$work/$p.help") <(variables <"$work/$p.man"))
      [[ -z $missing ]] || fail "$p: the manual page does not mention $missing"
      man --warnings -l "$top/share/man/man1/$p.1.gz" 2>"$work/$p.warnings" >/dev/null
      [[ ! -s "$work/$p.warnings" ]] || { cat "$work/$p.warnings"; fail "$p: troff warnings"; }
      # mandoc's lint as distributions run it: the date must parse, among the rest.
      gzip -dc "$top/share/man/man1/$p.1.gz" | mandoc -Tlint -W warning >"$work/$p.lint" 2>&1
      [[ ! -s "$work/$p.lint" ]] || { cat "$work/$p.lint"; fail "$p: mandoc -Tlint warnings"; }
      # SEE ALSO names every other program of the package.
      see_also=$(awk '/^\.SH/ { on = ($2 " " $3 == "SEE ALSO"); next } on' "$work/$p.man")
      for other in "${programs[@]}"; do
        [[ $other == "$p" ]] || grep -qE "^\.BR $other \(1\)" <<<"$see_also" || fail "$p: SEE ALSO does not name $other(1)"
      done
    done
    ;;

  firmware)
    # A fresh simulated TX11A reports V1.0.3; the sample image carries V1.0.4.
    image=$build/firmware/TX11A-V1.0.4.bin
    [[ -f $image ]] || fail "no sample image $image"
    export ORVANTA_BOARD_STATE=$work/flash.json ORVANTA_TRACE=$work/trace.txt
    # The program's own window first, so its installed QML modules and discovery are shown to
    # work; at its first frame the update goes through Keyboard as the other-settings tab sends it.
    cat >"$work/update.qml" <<QML
import QtQuick 2.15
import com.velmora.keyboard 1.0

QtObject {
    property var window
    property bool done: false

    function update() {
        // The window's own reads at start run on the command runner; the update comes after
        // them, as a click on the tab would.
        if (done || CommandRunner.busy)
            return
        done = true
        var before = Keyboard.getFirmwareVer()
        var ok = Keyboard.updateFirmware("file://$image", 0x0D68)
        var after = Keyboard.getFirmwareVer()
        console.log("update on " + Qt.platform.pluginName + ": " + before + " " + ok + " " + after)
        Qt.exit(ok ? 0 : 1)
    }

    Component.onCompleted: {
        var app = Qt.createComponent("qrc:/App.qml")
        if (app.status !== Component.Ready) {
            console.log("App.qml: " + app.errorString())
            Qt.exit(3)
            return
        }
        window = app.createObject(null)
        window.frameSwapped.connect(function () { Qt.callLater(update) })
        CommandRunner.busyChanged.connect(function () { Qt.callLater(update) })
    }
}
QML
    (cd "$work" && ORVANTA_ROOT_URL=file://$work/update.qml timeout $((60 * ${ORVANTA_TEST_TIME_SCALE:-1})) "$top/bin/orvanta" --simulate=TX11A) >"$work/out.txt" 2>&1
    rc=$?
    grep -qF "pid:3432,mode:TX11A" "$work/out.txt" || { cat "$work/out.txt"; fail "the window did not find the board"; }
    grep -qF "update on $platform: V1.0.3 true V1.0.4" "$work/out.txt" || { cat "$work/out.txt"; fail "the update did not go through (exit $rc)"; }
    [[ $rc -eq 0 ]] || { cat "$work/out.txt"; fail "exit $rc"; }
    # The program wrote nothing into its installed tree.
    [[ -z $(find "$top" -newer "$work/update.qml" -type f) ]] || fail "files changed under the prefix"
    ;;

  *)
    fail "unknown case $case"
    ;;
esac
echo "PASS: $case"
