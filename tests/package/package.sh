#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made from this build tree:  package.sh BUILD_DIR SOURCE_DIR UDEV_DIR
# Its name, control fields and dependencies (a CJK face among them), its licence, its files
# (stripped programs, the flasher in libexec, no sample firmware), the scripts that reload udev,
# lintian (pedantic) with no error and only the warnings listed below, an installation into a
# scratch root and its removal, and, where this runs as root, an installation without
# Recommends into a fresh Debian system (debootstrap, chroot) whose programs then run: the
# window offscreen to its first frame without QT_QUICK_BACKEND, orvanta-ctl and orvanta-board.
set -uo pipefail
build=$1
source=$2
udev=$3
[[ $udev == /* ]] || udev=/usr/$udev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/out/orvanta_1.0.3_amd64.deb
[[ -f $deb ]] || { ls "$work/out"; fail "no orvanta_1.0.3_amd64.deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == orvanta && $(field Version) == 1.0.3 && $(field Architecture) == amd64 ]] ||
  fail "control: $(field Package) $(field Version) $(field Architecture)"
depends=$(field Depends)
for dep in libqt5quick5 libqt5qml5 libqt5widgets5 libqt5gui5 libqt5core5a libhidapi-hidraw0 libudev1 zlib1g libc6 \
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-controls2 qml-module-qtquick-templates2 \
  qml-module-qtgraphicaleffects qml-module-qt-labs-platform \
  qml-module-qtqml-workerscript2 qml-module-qtqml "fonts-noto-cjk | fonts-wqy-microhei"; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[[ -n $(field Description | sed -n 2p) ]] || fail "no extended description"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
for f in /usr/bin/orvanta /usr/bin/orvanta-board /usr/bin/orvanta-ctl /usr/libexec/orvanta/RO_USB_FD "$udev/70-orvanta.rules" \
  /usr/share/applications/com.velmora.Orvanta.desktop /usr/share/metainfo/com.velmora.Orvanta.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/com.velmora.Orvanta.svg /usr/share/icons/hicolor/48x48/apps/com.velmora.Orvanta.png \
  /usr/share/man/man1/orvanta.1.gz /usr/share/man/man1/orvanta-board.1.gz /usr/share/man/man1/orvanta-ctl.1.gz \
  /usr/share/doc/orvanta/copyright /usr/share/doc/orvanta/changelog.gz; do
  grep -qxF "$f" "$work/files" || { cat "$work/files"; fail "the package lacks $f"; }
done
! grep -E '\.bin$|/RO_USB_FD$' "$work/files" | grep -v '^/usr/libexec/orvanta/RO_USB_FD$' || fail "sample firmware or a second flasher packaged"

dpkg-deb -x "$deb" "$work/tree"
for p in usr/bin/orvanta usr/bin/orvanta-board usr/bin/orvanta-ctl usr/libexec/orvanta/RO_USB_FD; do
  readelf -S "$work/tree/$p" | grep -qE '\.(symtab|debug_info)' && fail "$p is not stripped"
done
# The licence, machine-readable, and the same in the metadata and in LICENSE.
copyright=$work/tree/usr/share/doc/orvanta/copyright
head -n 1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qxF 'License: GPL-3.0-or-later' "$copyright" || fail "copyright does not name GPL-3.0-or-later"
grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "copyright does not point at the licence's text"
grep -qi 'all rights reserved' "$copyright" && fail "copyright still reserves all rights"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$work/tree/usr/share/metainfo/com.velmora.Orvanta.metainfo.xml" ||
  fail "the metainfo does not name GPL-3.0-or-later"
cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3 text"
gzip -dc "$work/tree/usr/share/doc/orvanta/changelog.gz" | head -n 1 | grep -q '^orvanta (1\.0\.3) ' ||
  fail "changelog does not start with this version"

dpkg-deb -e "$deb" "$work/control"
for s in postinst postrm; do
  [[ -x $work/control/$s ]] || fail "no executable $s"
  grep -q 'udevadm control --reload-rules' "$work/control/$s" || fail "$s does not reload the udev rules"
done
grep -q 'udevadm trigger' "$work/control/postinst" || fail "postinst does not apply the rule to plugged boards"

# Warnings kept on purpose, one tag each with its reason; anything else fails. None today.
kept=()
if command -v lintian >/dev/null; then
  lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
  cat "$work/lintian.txt"
  grep -q '^E: ' "$work/lintian.txt" && fail "lintian reports errors"
  unexpected=$(grep '^W: ' "$work/lintian.txt" | awk '{ print $3 }' | sort -u | grep -vxF -f <(printf '%s\n' "${kept[@]}" "") || true)
  [[ -z $unexpected ]] || fail "lintian warnings not kept on purpose: $unexpected"
fi

# Installed into a scratch root: its own dpkg database, the maintainer scripts run outside a
# chroot with DPKG_ROOT set, which keeps them away from the running udev.
sr=$work/root
mkdir -p "$sr/var/lib/dpkg/info" "$sr/var/lib/dpkg/updates" "$sr/var/log"
touch "$sr/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$sr" --force-depends --force-script-chrootless --log=/dev/null "$@"; }
dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --root -i"; }
[[ -x $sr/usr/libexec/orvanta/RO_USB_FD && -f $sr$udev/70-orvanta.rules ]] || fail "files missing after dpkg -i"
dpkg-query --root="$sr" -W -f='${Status}' orvanta | grep -q 'install ok installed' || fail "not installed"
# The installed window on this machine's libraries, offscreen, with no scene-graph backend
# chosen: it must find out for itself that there is no OpenGL (no root needed for this one).
scale=${ORVANTA_TEST_TIME_SCALE:-1}
mkdir -m 700 "$work/runtime"
(cd "$work" && env -u QT_QUICK_BACKEND -u QMLSCENE_DEVICE QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime \
  XDG_CONFIG_HOME=$work/config ORVANTA_BOARD_STATE=$work/flash.json ORVANTA_EXIT_AFTER_FIRST_FRAME=1 \
  timeout $((60 * scale)) "$sr/usr/bin/orvanta" --simulate) >"$work/first.log" 2>&1
rc=$?
grep -qF "first frame after" "$work/first.log" && [[ $rc -eq 0 ]] ||
  { cat "$work/first.log"; fail "the program installed by dpkg --root did not reach its first frame (exit $rc)"; }
dpkg_root -P orvanta >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --root -P"; }
left=$(find "$sr/usr" "$sr/lib" -type f 2>/dev/null)
[[ -z $left ]] || fail "left after purge: $left"

# A fresh Debian system of this machine's release, the package installed into it by apt
# without Recommends, and its programs run there: Depends alone must make them work. The base
# system and the packages apt fetched are kept in the build tree for the next run.
if [[ $(id -u) -ne 0 ]] || ! command -v debootstrap >/dev/null; then
  echo "clean system: not tried (needs root and debootstrap)"
  echo "PASS"
  exit 0
fi
cache=$build/tests/package/clean-system
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=${ORVANTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$cache/$release-minbase.tar
mkdir -p "$cache/archives"
if [[ ! -s $base ]]; then
  debootstrap --variant=minbase "$release" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; fail "debootstrap $release from $mirror"; }
  tar --numeric-owner -C "$work/base" -cf "$base.part" . && mv "$base.part" "$base" || fail "keeping the base system"
  rm -rf "$work/base"
fi
cr=$work/clean
mkdir "$cr" && tar --numeric-owner -C "$cr" -xpf "$base" || fail "unpacking the base system"
cp "$cache"/archives/*.deb "$cr/var/cache/apt/archives/" 2>/dev/null
cp "$deb" "$cr/tmp/"
in_root() { chroot "$cr" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "apt-get install in a fresh $release"; }
cp -n "$cr"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null
echo "clean system: $(grep -c '^Setting up ' "$work/apt.log") packages set up"

mkdir -m 700 "$cr/tmp/runtime"
in_root sh -c 'cd /tmp && exec timeout "$0" env XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=offscreen \
  ORVANTA_EXIT_AFTER_FIRST_FRAME=1 ORVANTA_LANGUAGE=zh orvanta --simulate' $((60 * scale)) >"$work/first.log" 2>&1
rc=$?
grep -qF "first frame after" "$work/first.log" && [[ $rc -eq 0 ]] ||
  { cat "$work/first.log"; fail "the installed window did not reach its first frame (exit $rc)"; }
grep -qF "no CJK font found" "$work/first.log" && { cat "$work/first.log"; fail "no CJK face came with the package"; }
in_root sh -c 'cd /tmp && exec timeout "$0" orvanta-ctl --simulate info' $((60 * scale)) >"$work/info.log" 2>&1 ||
  { cat "$work/info.log"; fail "orvanta-ctl --simulate info in the fresh system"; }
grep -qxF "model:      TX11A" "$work/info.log" || { cat "$work/info.log"; fail "orvanta-ctl --simulate info printed no model"; }
in_root sh -c 'cd /tmp && exec timeout "$0" orvanta-board status' $((60 * scale)) >"$work/board.log" 2>&1 ||
  { cat "$work/board.log"; fail "orvanta-board status in the fresh system"; }
grep -q "^TX11A plugged (" "$work/board.log" || { cat "$work/board.log"; fail "orvanta-board status printed no state"; }
echo "PASS"
