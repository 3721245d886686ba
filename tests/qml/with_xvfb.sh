#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an Xvfb display of its own (with OpenGL through Mesa), for the tests that
# need what the offscreen software renderer does not draw: shader effects such as masks and
# glows.   with_xvfb.sh COMMAND [ARGS...]
# ORVANTA_XVFB_SCREENS: the screens, "WxHxD ..." (default one of 1920x1080x24), several making one
# desktop (Xinerama); ORVANTA_XVFB_WORKAREA: "X,Y,W,H", the desktop's area less its panels, as a
# window manager announces it (needs xprop); ORVANTA_XVFB_BACKEND: a Qt Quick backend instead of
# OpenGL ("software").
# The command also gets a D-Bus session bus of its own: without one, libdbus autolaunches a bus
# on the display that outlives the test, and tests running side by side would share it.
set -uo pipefail
work=$(mktemp -d)
xvfb=
trap '[[ -n $xvfb ]] && { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }; rm -rf "$work"' EXIT
scale=${ORVANTA_TEST_TIME_SCALE:-1}

# The server writes its display number to the pipe once it accepts clients; if it dies first
# the pipe closes and read gives up at once. -noreset: a server that resets when its last
# client leaves refuses the clients that connect meanwhile.
start_xvfb() {
  mkfifo "$work/display"
  Xvfb -displayfd 3 -noreset "${screens[@]}" -nolisten tcp 3>"$work/display" 2>>"$work/xvfb.log" &
  xvfb=$!
  if read -r -t $((60 * scale)) number <"$work/display" && [[ -n $number ]]; then
    rm -f "$work/display"
    return 0
  fi
  rm -f "$work/display"
  kill $xvfb 2>/dev/null
  wait $xvfb 2>/dev/null
  xvfb=
  return 1
}

screens=()
read -r -a sizes <<<"${ORVANTA_XVFB_SCREENS:-1920x1080x24}"
for i in "${!sizes[@]}"; do
  screens+=(-screen "$i" "${sizes[$i]}")
done
[[ ${#sizes[@]} -gt 1 ]] && screens+=(+xinerama)

# Servers starting at the same moment can contend for a display number; one that gives up is
# replaced by another.
for attempt in 1 2 3; do
  start_xvfb && break
  echo "with_xvfb: Xvfb attempt $attempt gave no display" >>"$work/xvfb.log"
done
[[ -n $xvfb ]] || { echo "with_xvfb: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"
if [[ -n ${ORVANTA_XVFB_WORKAREA:-} ]]; then
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "$ORVANTA_XVFB_WORKAREA" \
    || { echo "with_xvfb: cannot announce the work area (is xprop, of x11-utils, installed?)"; exit 1; }
fi
unset QT_QPA_PLATFORM QT_QUICK_BACKEND DBUS_SESSION_BUS_ADDRESS
[[ -n ${ORVANTA_XVFB_BACKEND:-} ]] && export QT_QUICK_BACKEND=$ORVANTA_XVFB_BACKEND
if command -v dbus-run-session >/dev/null; then
  dbus-run-session -- "$@"
else
  "$@"
fi
