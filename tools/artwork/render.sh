#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every picture of the program from the key geometry and the layouts: the PNGs in
# images/, the lighting animations in images/tx11a/ and the Windows icon app/orvanta.ico.
#   tools/artwork/render.sh [BUILD_DIR]        default: build/artwork
# The pictures are kept in the repository, so building never needs ImageMagick; this does.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/artwork}
# ImageMagick's own; a `convert` earlier on the PATH may be something else.
convert=/usr/bin/convert
if [[ ! -x $convert ]]; then
  echo "render.sh: ImageMagick is missing ($convert); scripts/deps installs it" >&2
  exit 1
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target orvanta-artwork >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/bin/orvanta-artwork" --geometry "$root/qml/keyboards/KeyGeometry.js" \
  --images "$root/images" --work "$work/frames"

# Frames are cleared before the next one is drawn (keys go dark again), and a small palette
# with frame differencing keeps each animation to a few hundred KB.
while read -r kind arg1 arg2 arg3; do
  case $kind in
    gif)
      "$convert" -delay "$arg1" -loop 0 -dispose Background "$work/frames/$arg2"/*.png \
        +dither -colors 64 -layers Optimize "$root/images/$arg3"
      echo "images/$arg3" ;;
    ico)
      "$convert" "$work/frames/$arg1"/*.png "$root/app/$arg2"
      echo "app/$arg2" ;;
    *)
      echo "render.sh: unknown manifest line: $kind" >&2
      exit 1 ;;
  esac
done <"$work/frames/manifest.txt"
