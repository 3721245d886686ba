#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# under_wine.sh WINE PROGRAM [ARGS...]: runs a Windows console program under Wine in a prefix of
# its own, so parallel runs never share one, and removes the prefix afterwards.
set -eu
wine=$1
shift
prefix=$(mktemp -d)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
cleanup() {
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# No Mono or Gecko: a console program needs neither, and creating the prefix is quicker.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" "$@"
