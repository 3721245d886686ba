#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs under Wine beside the Linux ones: windowsapp.sh CASE
#   firstframe  orvanta.exe --simulate=TX11A and NR22A offscreen to their first frame and hidden
#               pages: every start-up mark in order, and the protocol trace of the Linux run
#   ctl         orvanta-ctl.exe set travel, backup, restore, get and orvanta-board.exe unplug /
#               plug on the simulated NR22A: the same output, trace, backup and flash file as
#               on Linux (the flash file is saved on Windows)
#   firmware    orvanta-ctl.exe firmware through RO_USB_FD.exe on the simulated TX11A: a good
#               image is taken, a damaged one and another model's refused, as on Linux
#   vendor      with the stand-in libraries beside the programs and no --simulate: the vendor
#               backend, the board found and the same frames and replies across the libraries
#               as on the simulated board, for orvanta.exe's start and orvanta-ctl.exe's
#               info and travel set; doctor with the libraries and without
#   window      under Xvfb with Qt's windows platform: the main page, laid out as on Linux
#   installer   the NSIS installer, silently into a fresh prefix: Start-menu entry and
#               uninstaller there, the installed program reaches its first frame and keeps its
#               board under AppData\Local, and the uninstaller takes everything it installed
# Environment (from CMake): WINE, WINE_RUN, WINDOWS_BUILD, LINUX_BIN, FIRMWARE_DIR, STANDIN_DIR.
# Each run has a Wine prefix of its own.
set -uo pipefail
case=$1
work=$(mktemp -d)
bin=$WINDOWS_BUILD/deploy/bin
wineserver=$(dirname "$WINE")/wineserver
[[ -x "$wineserver" ]] || wineserver=wineserver
export WINEPREFIX=$work/wine
xvfb_pid=""
app_pids=()
cleanup() {
  local pid
  for pid in "${app_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  "$wineserver" -k 2>/dev/null
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
# Qt on Windows writes its messages to the debugger unless told otherwise.
export QT_FORCE_STDERR_LOGGING=1
export ORVANTA_LANGUAGE=zh XDG_STATE_HOME=$work/state
unset ORVANTA_SIMULATE ORVANTA_ROOT_URL ORVANTA_EXIT_AFTER_FIRST_FRAME ORVANTA_TRACE ORVANTA_BOARD_STATE

fail() { echo "FAIL: $*"; exit 1; }
# Windows writes text files with CR LF.
text() { tr -d '\r' <"$1"; }
same() {  # same WHAT LINUX_FILE WINDOWS_FILE
  diff <(text "$2") <(text "$3") >"$work/diff.txt" || { cat "$work/diff.txt"; fail "$1 differs from Linux's (< Linux, > Windows)"; }
}

# A program of either side: run SIDE PROGRAM ARGS..., in the current folder, with a time limit.
# Wine's server stays up for the run's bursts of programs.
run() {
  local side=$1 program=$2
  shift 2
  if [[ $side == linux ]]; then
    timeout 120 "$LINUX_BIN/$program" "$@"
  else
    timeout 180 "$WINE_RUN" --prefix "$WINEPREFIX" "${dir_of_windows:-$bin}/$program.exe" "$@"
  fi
}

# transcribe COMMAND RC: the command, its exit code and out.txt to transcript.txt, in $dir,
# with $dir written as DIR whichever way the side writes its paths.
transcribe() {
  { echo "\$ $1 -> $2"; text out.txt | sed -e "s|$dir|DIR|g" -e "s|${dir//\//\\\\}|DIR|g" -e 's|DIR\\|DIR/|g'; } >>transcript.txt
}

marks() {  # marks OUT: "set-up done=N,visible page built=N,..." in start order, or fails
  local last=-1 at mark line=""
  for mark in "set-up done" "visible page built" "first frame" "hidden pages built"; do
    at=$(tr -d '\r' <"$1" | sed -n "s/^$mark after \([0-9]*\) ms$/\1/p" | head -n 1)
    [[ -n "$at" ]] || { cat "$1"; fail "no \"$mark after N ms\""; }
    (( at >= last )) || fail "\"$mark\" at $at ms, before the mark ahead of it ($last ms)"
    last=$at
    line+="$mark $at ms, "
  done
  echo "${line%, }"
}

case $case in
  firstframe)
    for model in TX11A NR22A; do
      for side in linux windows; do
        dir=$work/$side-$model
        mkdir -p "$dir"
        (cd "$dir" && ORVANTA_BOARD_STATE=$dir/flash.json ORVANTA_TRACE=$dir/trace.txt \
          ORVANTA_EXIT_AFTER_FIRST_FRAME=pages run $side orvanta --simulate=$model) >"$dir/out.txt" 2>&1
        rc=$?
        [[ $rc -eq 0 ]] || { cat "$dir/out.txt"; fail "$side $model: exit code $rc"; }
        grep -qF "interface language: zh" "$dir/out.txt" || { cat "$dir/out.txt"; fail "$side $model: no interface language line"; }
        echo "$model on $side: $(marks "$dir/out.txt")"
      done
      same "$model's start-up trace" "$work/linux-$model/trace.txt" "$work/windows-$model/trace.txt"
    done
    ;;

  ctl)
    for side in linux windows; do
      dir=$work/$side
      mkdir -p "$dir"
      cd "$dir" || exit 1
      export ORVANTA_BOARD_STATE=$dir/flash.json ORVANTA_TRACE=$dir/trace.txt
      while read -r program args; do
        # shellcheck disable=SC2086
        run $side "$program" $args >out.txt 2>&1
        rc=$?
        transcribe "$program $args" $rc
      done <<'STEPS'
orvanta-ctl --simulate=NR22A set travel Q 1.50
orvanta-ctl --simulate=NR22A backup backup.json
orvanta-ctl --simulate=NR22A set travel Q..P 2.50
orvanta-ctl --simulate=NR22A restore backup.json
orvanta-ctl --simulate=NR22A get travel Q..P
orvanta-board --model NR22A unplug
orvanta-ctl --simulate=NR22A info
orvanta-board --model NR22A plug
orvanta-ctl --simulate=NR22A info
STEPS
    done
    cd "$work" || exit 1
    grep -q "set travel Q 1.50 -> 0" windows/transcript.txt || { cat windows/transcript.txt; fail "the travel set failed on Windows"; }
    same "orvanta-ctl's output" linux/transcript.txt windows/transcript.txt
    same "the trace" linux/trace.txt windows/trace.txt
    # The backup's date is when it was made.
    sed -i '/"date":/d' linux/backup.json windows/backup.json
    same "the backup" linux/backup.json windows/backup.json
    same "the flash file" linux/flash.json windows/flash.json
    ;;

  firmware)
    for side in linux windows; do
      dir=$work/$side
      mkdir -p "$dir"
      cd "$dir" || exit 1
      cp "$FIRMWARE_DIR/TX11A-V1.0.4.bin" "$FIRMWARE_DIR/NR22A-V1.0.4.bin" "$FIRMWARE_DIR/corrupt.bin" .
      export ORVANTA_BOARD_STATE=$dir/flash.json
      while read -r args; do
        # shellcheck disable=SC2086
        run $side orvanta-ctl --simulate=TX11A $args >out.txt 2>&1
        rc=$?
        transcribe "orvanta-ctl $args" $rc
      done <<'STEPS'
info
firmware corrupt.bin
firmware NR22A-V1.0.4.bin
info
firmware TX11A-V1.0.4.bin
info
STEPS
    done
    cd "$work" || exit 1
    grep -q "firmware TX11A-V1.0.4.bin -> 0" windows/transcript.txt || { cat windows/transcript.txt; fail "the update failed on Windows"; }
    grep -q "firmware corrupt.bin -> 1" windows/transcript.txt || { cat windows/transcript.txt; fail "the damaged image was not refused on Windows"; }
    same "the firmware updates" linux/transcript.txt windows/transcript.txt
    same "the flash file" linux/flash.json windows/flash.json
    ;;

  vendor)
    # The folder as users get it, with the stand-ins of the maker's libraries beside the programs.
    dir_of_windows=$work/app
    cp -al "$bin" "$dir_of_windows"
    cp "$STANDIN_DIR/RoUsbProductionApi.dll" "$STANDIN_DIR/VarnUSBDll.dll" "$STANDIN_DIR/standin_board.dll" "$dir_of_windows/"
    frames() { tr -d '\r' <"$1" | sed -n 's/^xfer \([0-9a-f ]*\) \(->\||\).*/\1/p'; }
    # NAME PROGRAM ARGS: the run on the simulated board, then through the libraries replaying it.
    compare_run() {
      local name=$1 program=$2
      shift 2
      local d=$work/$name
      mkdir -p "$d"
      cd "$d" || exit 1
      ORVANTA_BOARD_STATE=$d/flash.json ORVANTA_TRACE=$d/simulated.trace run windows "$program" --simulate=TX11A "$@" >simulated.txt 2>&1
      rc=$?
      [[ $rc -eq 0 ]] || { cat simulated.txt; fail "$name on the simulated board: exit code $rc"; }
      # The window notes the lighting it sends in the host record and sends none of it at a
      # start that finds it there: the run through the libraries starts without one, as the
      # first did.
      find "$WINEPREFIX/drive_c/users" -ipath '*/AppData/Local/orvanta/last-set-*.json' -delete 2>/dev/null
      STANDIN_REPLAY=$d/simulated.trace STANDIN_RECORD=$d/record.txt ORVANTA_TRACE=$d/vendor.trace \
        run windows "$program" "$@" >vendor.txt 2>&1
      rc=$?
      [[ $rc -eq 0 ]] || { cat vendor.txt record.txt; fail "$name through the libraries: exit code $rc"; }
      if grep -q "not as traced" record.txt; then cat record.txt; fail "$name: a frame the simulated board did not get"; fi
      same "$name's trace through the libraries" simulated.trace vendor.trace
      diff <(frames simulated.trace) <(frames record.txt) || fail "$name: the libraries got other frames"
      [[ -s record.txt ]] || fail "$name: nothing reached the libraries"
    }
    ORVANTA_EXIT_AFTER_FIRST_FRAME=1 compare_run start orvanta
    grep -qF "USB backend: vendor libraries" "$work/start/vendor.txt" || { cat "$work/start/vendor.txt"; fail "not the vendor backend"; }
    compare_run info orvanta-ctl info
    # The same board, reached another way.
    grep -q '^reached at: vendor libraries .*\\RoUsbProductionApi.dll, .*\\VarnUSBDll.dll' <(text "$work/info/vendor.txt") ||
      { cat "$work/info/vendor.txt"; fail "orvanta-ctl info does not say the board is reached through the libraries"; }
    sed -i '/^reached at:/d' "$work/info/simulated.txt" "$work/info/vendor.txt"
    same "orvanta-ctl info" "$work/info/simulated.txt" "$work/info/vendor.txt"
    compare_run travel orvanta-ctl set travel Q 1.50
    same "orvanta-ctl set travel" "$work/travel/simulated.txt" "$work/travel/vendor.txt"
    # doctor speaks of the libraries, with them and without, and of no udev rule.
    cd "$work" || exit 1
    STANDIN_REPLAY=$work/info/simulated.trace run windows orvanta-ctl doctor >doctor.txt 2>&1
    rc=$?
    [[ $rc -eq 0 ]] || { cat doctor.txt; fail "doctor with the libraries: exit code $rc"; }
    grep -qF "board found: TX11A (0f39:0d68)" doctor.txt || { cat doctor.txt; fail "doctor found no board through the libraries"; }
    dir_of_windows=$bin run windows orvanta-ctl doctor >doctor-none.txt 2>&1
    rc=$?
    [[ $rc -eq 3 ]] || { cat doctor-none.txt; fail "doctor without the libraries: exit code $rc"; }
    grep -qF "board maker's libraries: not used: cannot load RoUsbProductionApi.dll: not found" doctor-none.txt ||
      { cat doctor-none.txt; fail "doctor did not say the libraries are missing"; }
    if grep -qi udev doctor.txt doctor-none.txt; then fail "doctor speaks of udev on Windows"; fi
    ;;

  window)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
    [[ -s "$work/display" ]] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset QT_QUICK_BACKEND
    # The pointer off the windows, so that neither shows a hovered control.
    xdotool mousemove 1919 1079
    title='^QV Orvanta v1\.0\.3$'
    for side in linux windows; do
      dir=$work/$side
      mkdir -p "$dir"
      cd "$dir" || exit 1
      if [[ $side == linux ]]; then platform=xcb; else platform=windows; fi
      QT_QPA_PLATFORM=$platform ORVANTA_BOARD_STATE=$dir/flash.json run $side orvanta --simulate=TX11A >out.txt 2>&1 &
      app_pids+=($!)
      wid=$(timeout 120 xdotool search --sync --name "$title" | head -n 1) || { cat out.txt; fail "$side: no window"; }
      # A settled window: two pictures a second apart alike.
      settled=""
      for i in $(seq 90); do
        sleep 1
        import -window "$wid" "$dir/next.png" 2>/dev/null || continue
        if [[ -f "$dir/shot.png" ]] && [[ "$(compare -metric AE "$dir/shot.png" "$dir/next.png" null: 2>&1)" == 0 ]]; then
          settled=$i
          break
        fi
        mv "$dir/next.png" "$dir/shot.png"
      done
      [[ -n "$settled" ]] || { cat out.txt; fail "$side: the window did not settle"; }
      echo "$side: settled after ${settled} s"
      kill "${app_pids[-1]}" 2>/dev/null; wait "${app_pids[-1]}" 2>/dev/null
      unset 'app_pids[-1]'
      [[ $side == windows ]] && "$wineserver" -k 2>/dev/null
      # Both windows bear the same title: the next side must not find this one.
      for _ in $(seq 100); do xdotool search --name "$title" >/dev/null 2>&1 || break; sleep 0.1; done
    done
    cd "$work" || exit 1
    read -r lw lh < <(identify -format '%w %h' linux/shot.png)
    read -r ww wh < <(identify -format '%w %h' windows/shot.png)
    echo "window: ${lw}x${lh} on Linux, ${ww}x${wh} on Windows"
    # Wine draws the frame of the Windows window itself: its client area is the Linux window.
    (( ww >= lw && wh >= lh )) || fail "the Windows window is smaller than the Linux one"
    border=$(((ww - lw) / 2))
    /usr/bin/convert windows/shot.png -crop "${lw}x${lh}+${border}+$((wh - lh - border))" +repage windows/client.png
    # The layout, not the glyphs: both pictures shrunk to a tenth, then compared.
    for side in linux windows; do
      shot=$side/shot.png
      [[ $side == windows ]] && shot=windows/client.png
      /usr/bin/convert "$shot" -resize 10% "$side/small.png"
    done
    rmse=$(compare -metric RMSE linux/small.png windows/small.png null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    echo "layout difference (RMSE of the pictures at a tenth): $rmse"
    awk -v d="$rmse" 'BEGIN { exit !(d != "" && d < 0.05) }' || fail "the Windows window is not laid out as the Linux one"
    ;;

  installer)
    (cd "$WINDOWS_BUILD" && cpack -G NSIS -B "$work/package") >"$work/cpack.txt" 2>&1 ||
      { cat "$work/cpack.txt"; fail "cpack"; }
    installer=$(ls "$work"/package/orvanta-*-win64.exe 2>/dev/null)
    [[ -f "$installer" ]] || { cat "$work/cpack.txt"; fail "no orvanta-VERSION-win64.exe"; }
    echo "installer: $(basename "$installer"), $(( $(stat -c %s "$installer") / 1048576 )) MB"
    # A prefix whose server ends with its last program, so `wineserver -w` waits for them all
    # (the uninstaller goes on in a copy of itself) and the registry is written.
    settle() { "$wineserver" -w; }
    cd "$work" || exit 1
    # The prefix first, on its own: now and then, under load, Wine fails to make a fresh one
    # ("could not load kernel32.dll"). That is Wine's fault, not the installer's: it is made
    # again once.
    make_prefix() {
      WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' "$WINE" wineboot -i >prefix.txt 2>&1 &&
        settle && [[ -f $WINEPREFIX/system.reg ]]
    }
    make_prefix || { cat prefix.txt; "$wineserver" -k 2>/dev/null; rm -rf "$WINEPREFIX"; make_prefix; } ||
      { cat prefix.txt; fail "Wine could not make a prefix"; }
    "$WINE_RUN" "$installer" /S >install.txt 2>&1 || { cat install.txt; fail "the installer failed"; }
    settle
    drive=$WINEPREFIX/drive_c
    home=$(find "$drive/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
    find "$drive" -ipath '*orvanta*' | sort >installed.txt
    appdir="$drive/Program Files/Orvanta"
    [[ -f "$appdir/bin/orvanta.exe" ]] || { cat installed.txt; fail "no Program Files/Orvanta/bin/orvanta.exe"; }
    [[ -f "$appdir/Uninstall.exe" ]] || { cat installed.txt; fail "no uninstaller"; }
    grep -qi 'Start Menu/Programs/Orvanta/Orvanta.lnk$' installed.txt || { cat installed.txt; fail "no Start-menu entry"; }
    grep -qi 'CurrentVersion\\\\Uninstall\\\\Orvanta' "$WINEPREFIX/system.reg" || fail "no uninstall entry in the registry"
    # The installed program, with its board where Windows programs keep their data.
    (cd "$appdir/bin" && ORVANTA_EXIT_AFTER_FIRST_FRAME=1 timeout 180 "$WINE_RUN" orvanta.exe --simulate=TX11A) >run.txt 2>&1
    rc=$?
    [[ $rc -eq 0 ]] || { cat run.txt; fail "the installed program: exit code $rc"; }
    grep -q "^first frame after" <(text run.txt) || { cat run.txt; fail "the installed program drew no first frame"; }
    grep -qF 'USB backend: simulated TX11A C:\users\' <(text run.txt) &&
      grep -qF '\AppData\Local\orvanta\TX11A.json' <(text run.txt) ||
      { cat run.txt; fail "the board's flash file is not AppData\Local\orvanta\TX11A.json"; }
    (cd "$appdir/bin" && timeout 180 "$WINE_RUN" orvanta-ctl.exe --simulate=TX11A set travel Q 1.50) >set.txt 2>&1 ||
      { cat set.txt; fail "the installed orvanta-ctl.exe could not set a travel"; }
    [[ -f "$home/AppData/Local/orvanta/TX11A.json" ]] ||
      { find "$home" -newer installed.txt -type f; fail "no flash file AppData/Local/orvanta/TX11A.json"; }
    settle
    (cd "$appdir" && "$WINE_RUN" Uninstall.exe /S) >uninstall.txt 2>&1 || { cat uninstall.txt; fail "the uninstaller failed"; }
    settle
    # What the user made stays theirs: the board's file in AppData, as uninstallers leave it.
    left=$(find "$drive" -ipath '*orvanta*' ! -path "$home/AppData/Local/orvanta*")
    [[ -z "$left" ]] || fail "left behind: $left"
    if grep -i 'orvanta' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" >registry.txt; then
      cat registry.txt
      fail "left in the registry"
    fi
    echo "installed $(wc -l <installed.txt) paths, uninstalled them all"
    ;;

  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
