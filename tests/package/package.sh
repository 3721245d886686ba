#!/usr/bin/env bash
# The Debian package made from this build tree:  package.sh BUILD_DIR SOURCE_DIR UDEV_DIR
# Its name, control fields and dependencies, its files (stripped programs, the flasher in
# libexec, no sample firmware), the scripts that reload udev, lintian with no error and only
# the warnings listed below, and an installation into a scratch root and its removal.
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
for dep in libqt5quick5 libqt5qml5 libqt5widgets5 libqt5gui5 libqt5core5a libhidapi-hidraw0 zlib1g libc6 \
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-controls2 qml-module-qtquick-templates2 \
  qml-module-qtgraphicaleffects qml-module-qt-labs-platform \
  qml-module-qtqml-workerscript2 qml-module-qtqml; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
[[ -n $(field Description | sed -n 2p) ]] || fail "no extended description"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
for f in /usr/bin/orvanta /usr/bin/orvanta-board /usr/libexec/orvanta/RO_USB_FD "$udev/70-orvanta.rules" \
  /usr/share/applications/com.velmora.Orvanta.desktop /usr/share/metainfo/com.velmora.Orvanta.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/com.velmora.Orvanta.svg /usr/share/icons/hicolor/48x48/apps/com.velmora.Orvanta.png \
  /usr/share/man/man1/orvanta.1.gz /usr/share/man/man1/orvanta-board.1.gz \
  /usr/share/doc/orvanta/copyright /usr/share/doc/orvanta/changelog.gz; do
  grep -qxF "$f" "$work/files" || { cat "$work/files"; fail "the package lacks $f"; }
done
! grep -E '\.bin$|/RO_USB_FD$' "$work/files" | grep -v '^/usr/libexec/orvanta/RO_USB_FD$' || fail "sample firmware or a second flasher packaged"

dpkg-deb -x "$deb" "$work/tree"
for p in usr/bin/orvanta usr/bin/orvanta-board usr/libexec/orvanta/RO_USB_FD; do
  readelf -S "$work/tree/$p" | grep -qE '\.(symtab|debug_info)' && fail "$p is not stripped"
done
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
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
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
dpkg_root -P orvanta >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --root -P"; }
left=$(find "$sr/usr" "$sr/lib" -type f 2>/dev/null)
[[ -z $left ]] || fail "left after purge: $left"
echo "PASS"
