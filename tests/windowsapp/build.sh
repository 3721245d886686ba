#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh SOURCE BUILD LINUX_FIRMWARE: the windows preset's build into BUILD with warnings as
# errors, and the folder users get installed into BUILD/deploy. Checks the programs and that
# folder's layout, and that the sample firmware images the flasher made under Wine are the
# Linux flasher's, byte for byte. JOBS=N: build jobs (default 4).
set -uo pipefail
src=$1
build=$2
linux_firmware=$3
jobs=${JOBS:-4}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
step() {
  "$@" >"$log" 2>&1 || { tail -n 60 "$log"; fail "$*"; }
}

step cmake -S "$src" --preset windows -B "$build"
step cmake --build "$build" -j"$jobs"
rm -rf "$build/deploy"
step cmake --install "$build" --prefix "$build/deploy" --strip

bin=$build/deploy/bin
for file in orvanta.exe orvanta-ctl.exe orvanta-board.exe RO_USB_FD.exe qt.conf \
  Qt5Core.dll Qt5Gui.dll Qt5Widgets.dll Qt5Qml.dll Qt5Quick.dll Qt5QuickControls2.dll \
  Qt5QuickTemplates2.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll \
  platforms/qwindows.dll imageformats/qgif.dll styles/qwindowsvistastyle.dll \
  qml/QtQuick.2/qtquick2plugin.dll qml/QtQuick/Controls.2/qtquickcontrols2plugin.dll \
  qml/QtQuick/Templates.2/qtquicktemplates2plugin.dll qml/QtQuick/Window.2/windowplugin.dll \
  qml/QtGraphicalEffects/qtgraphicaleffectsplugin.dll qml/Qt/labs/platform/qtlabsplatformplugin.dll \
  qml/QtQml/WorkerScript.2/workerscriptplugin.dll; do
  [[ -f "$bin/$file" ]] || fail "no $file in the deployed folder"
done
# Stripped: no debugging sections left in any binary.
objdump=x86_64-w64-mingw32-objdump
while IFS= read -r -d '' binary; do
  "$objdump" -h "$binary" | grep -q '\.debug_' && fail "$binary is not stripped"
done < <(find "$bin" \( -name '*.dll' -o -name '*.exe' \) -print0)
# Nothing that is no part of the folder: no import libraries, headers or CMake files.
extra=$(find "$build/deploy" -type f ! -path "$bin/*")
[[ -z "$extra" ]] || fail "files outside bin: $extra"

for image in "$linux_firmware"/*.bin; do
  cmp -s "$image" "$build/firmware/$(basename "$image")" ||
    fail "$(basename "$image") made under Wine differs from the Linux one"
done
echo "deployed folder: $(du -sm "$build/deploy" | cut -f1) MB, $(find "$build/deploy" -type f | wc -l) files"
