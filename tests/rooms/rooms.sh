#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each room of the native code includes only what the line at the top of its CMakeLists allows
# ("# May include: a/ b/file.h ..."), besides itself and Qt; the simulated board's firmware and
# flash state never include the board.   rooms.sh SOURCE_DIR
set -uo pipefail
source=$1
status=0
for list in "$source"/keys/CMakeLists.txt "$source"/workers/CMakeLists.txt \
            "$source"/device/CMakeLists.txt "$source"/device/*/CMakeLists.txt; do
  dir=$(dirname "$list")
  room=${dir#"$source"/}/
  first=$(head -n 3 "$list" | grep -m 1 '^# May include: ')
  if [[ -z "$first" ]]; then
    echo "FAIL: ${room}CMakeLists.txt does not begin with '# May include: …'"
    status=1
    continue
  fi
  allowed=$(sed -e 's/^# May include: //' -e 's/ (and Qt).*//' <<<"$first")
  for file in "$dir"/*.h "$dir"/*.cpp; do
    [[ -e "$file" ]] || continue
    while IFS= read -r include; do
      folder=$(dirname "$include")/
      ok=0
      [[ "$folder" == "$room" ]] && ok=1
      for a in $allowed; do
        [[ "$a" == "$folder" || "$a" == "$include" ]] && ok=1
      done
      if [[ $ok == 0 ]]; then
        echo "FAIL: ${file#"$source"/} includes $include, which $room may not use (may include: $allowed)"
        status=1
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done
for file in "$source"/device/simulator/simulatedfirmware.* "$source"/device/simulator/flashstate.*; do
  if grep -q '#include "device/simulator/simulatedboard.h"' "$file"; then
    echo "FAIL: ${file#"$source"/} includes the simulated board, which depends on it"
    status=1
  fi
done
[[ $status == 0 ]] && echo "every room includes only what it may"
exit $status
