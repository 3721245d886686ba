#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses with clang (a build of their own, beside the calling one) and
# runs each for a few seconds on a copy of its corpus: run.sh SOURCE_DIR BUILD_DIR [SECONDS]
# Exit 77 (skipped) where there is no clang.
set -euo pipefail
source=$1
build=$2
seconds=${3:-4}
command -v clang++ >/dev/null || { echo "no clang++: the fuzz harnesses are not built"; exit 77; }
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_FUZZ=ON -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target fuzz_backup fuzz_hostrecord fuzz_cli >"$build/build.log" 2>&1 ||
  { tail -60 "$build/build.log"; exit 1; }
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in backup hostrecord cli; do
  mkdir -p "$work/$name"
  cp "$source/tests/fuzz/corpus/$name/"* "$work/$name/"
  echo "== fuzz_$name for ${seconds} s"
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -print_final_stats=0 \
    -artifact_prefix="$work/$name-" "$work/$name" 2>"$work/$name.log" || {
    tail -40 "$work/$name.log"
    for crash in "$work/$name-"*; do [[ -e "$crash" ]] && { echo "input:"; head -c 2000 "$crash" | od -c | head -20; }; done
    exit 1
  }
  grep -E '^#[0-9]+ +DONE' "$work/$name.log" || tail -2 "$work/$name.log"
done
