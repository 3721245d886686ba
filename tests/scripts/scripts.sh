#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run and scripts/test from the outside: scripts.sh SOURCE_DIR CASE
#   run_jobs     JOBS=3 scripts/run builds with -j3
#   run_runtime  without XDG_RUNTIME_DIR the program gets a private one, removed afterwards
#   run_session  a runtime folder of the session is passed on unchanged
#   test_jobs    JOBS=2 scripts/test builds and tests with -j2
#   bad_jobs     JOBS that is not a whole number above 0 stops both scripts with exit code 2
#   ignored      the profile store scripts/run leaves in the checkout is ignored by git
#   package_jobs JOBS=3 scripts/package builds with -j3 and asks deps only for the package's
#   package_fail a failing configure or CPack shows its output and stops the script
set -uo pipefail
source=$1
case=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; cat "$work/log" 2>/dev/null; exit 1; }

# A checkout of the scripts, with stand-ins for deps, the build tools and the program that
# record what they were given. FAIL_TOOL=cmake|cpack makes that one print an error and fail.
mkdir -p "$work/tree/scripts" "$work/tree/build/dev/bin" "$work/tree/build/deb" "$work/bin"
cp "$source/scripts/run" "$source/scripts/test" "$source/scripts/package" "$work/tree/scripts/"
for tool in deps cmake ctest cpack; do
  cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/log"
if [ "\${FAIL_TOOL:-}" = $tool ] && [ "\$1" != --build ]; then echo "$tool: something broke"; exit 3; fi
if [ $tool = cpack ]; then touch "\$4/orvanta_1.0.3_amd64.deb"; fi
exit 0
STUB
done
mv "$work/bin/deps" "$work/tree/scripts/deps"
printf '#!/bin/sh\necho "-O2"\n' >"$work/bin/dpkg-buildflags"
cat >"$work/tree/build/dev/bin/orvanta" <<STUB
#!/bin/sh
echo "orvanta \$* runtime=\${XDG_RUNTIME_DIR:-unset}" >>"$work/log"
[ -d "\$XDG_RUNTIME_DIR" ] && echo "runtime mode \$(stat -c %a "\$XDG_RUNTIME_DIR")" >>"$work/log"
exit 7
STUB
chmod +x "$work/tree/scripts/"* "$work/bin/"* "$work/tree/build/dev/bin/orvanta"
export PATH="$work/bin:$PATH"

expect_log() { grep -qxF -- "$1" "$work/log" || fail "no line \"$1\""; }

case $case in
  run_jobs)
    JOBS=3 "$work/tree/scripts/run" NR22A --x >/dev/null 2>&1
    [[ $? -eq 7 ]] || fail "the program's exit code is not passed on"
    expect_log "cmake --build --preset dev -j3"
    grep -q '^orvanta --simulate=NR22A --x ' "$work/log" || fail "model and arguments not passed on"
    ;;
  run_runtime)
    env -u XDG_RUNTIME_DIR "$work/tree/scripts/run" >/dev/null 2>&1
    runtime=$(sed -n 's/^orvanta .* runtime=//p' "$work/log")
    [[ -n "$runtime" && "$runtime" != unset ]] || fail "no runtime folder"
    expect_log "runtime mode 700"
    [[ ! -e "$runtime" ]] || fail "$runtime left behind"
    ;;
  run_session)
    mkdir -m 700 "$work/session"
    XDG_RUNTIME_DIR="$work/session" "$work/tree/scripts/run" >/dev/null 2>&1
    expect_log "orvanta --simulate=TX11A runtime=$work/session"
    [[ -d "$work/session" ]] || fail "the session's folder was removed"
    ;;
  test_jobs)
    JOBS=2 "$work/tree/scripts/test" ci >/dev/null 2>&1 || fail "scripts/test failed"
    expect_log "cmake --build --preset ci -j2"
    expect_log "ctest --preset ci -j2"
    ;;
  bad_jobs)
    for jobs in 0 -1 two " 2" 2x; do
      for script in run test package; do
        JOBS="$jobs" "$work/tree/scripts/$script" >"$work/out" 2>&1
        rc=$?
        [[ $rc -eq 2 ]] || fail "JOBS='$jobs' scripts/$script: exit code $rc, expected 2"
        grep -q 'JOBS' "$work/out" || fail "JOBS='$jobs' scripts/$script: no reason given"
      done
    done
    [[ ! -e "$work/log" ]] || fail "something ran despite a bad JOBS"
    ;;
  package_jobs)
    JOBS=3 "$work/tree/scripts/package" "$work/out" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "scripts/package failed"; }
    expect_log "deps package"
    grep -qE "^cmake --build .*/build/deb -j3$" "$work/log" || fail "not built with -j3"
    grep -qE "^cpack -G DEB -B $work/out$" "$work/log" || fail "cpack not run into the given folder"
    grep -qxF "$work/out/orvanta_1.0.3_amd64.deb" "$work/out.txt" || fail "the package is not named"
    ;;
  package_fail)
    for tool in cmake cpack; do
      rm -f "$work/log"
      FAIL_TOOL=$tool "$work/tree/scripts/package" "$work/out" >"$work/out.txt" 2>&1
      rc=$?
      [[ $rc -ne 0 ]] || fail "a failing $tool: scripts/package succeeded"
      grep -qxF "$tool: something broke" "$work/out.txt" || { cat "$work/out.txt"; fail "$tool's output not shown"; }
      [[ $tool == cpack ]] || ! grep -q '^cmake --build' "$work/log" || fail "built after a failed configure"
    done
    ;;
  ignored)
    git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: nothing to check"; exit 0; }
    git -C "$source" check-ignore -q UserFavourite.ini || fail "UserFavourite.ini is not ignored"
    ;;
  *)
    fail "unknown case $case"
    ;;
esac
echo "ok: $case"
