#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orbit-snapshot.exe under Wine against orbit-snapshot built for this machine,
# for the default run and a second one: the same report and track, the last
# bits of every double included, and the same picture, pixel for pixel; and
# --animation, which this build cannot make, refused without a trace.
#   snapshot_test.sh <orbit-snapshot.exe> <wine-run.sh> <wine prefix>
#                    <orbit-snapshot of this machine> <output dir>
set -euo pipefail
exe=$1
wine_run=$2
prefix=$3
reference=$4
out=$5
mkdir -p "$out"

failures=0
for arguments in "" "--distance 2 --speed 25.5 --duration 7 --step 2e-4 --markers 0.5"; do
  # shellcheck disable=SC2086  # the arguments are words
  "$reference" $arguments --report --output "$out/reference.png" --track "$out/reference.csv" \
    >"$out/reference.json"
  # shellcheck disable=SC2086
  "$wine_run" "$prefix" "$exe" $arguments --report --output "$out/windows.png" \
    --track "$out/windows.csv" | tr -d '\r' >"$out/windows.json"
  if ! diff -u "$out/reference.json" "$out/windows.json"; then
    echo "FAIL: the reports differ for '$arguments'"
    failures=$((failures + 1))
  fi
  if ! cmp "$out/reference.csv" "$out/windows.csv"; then
    echo "FAIL: the tracks differ for '$arguments'"
    failures=$((failures + 1))
  fi
  differing=$(compare -metric AE "$out/reference.png" "$out/windows.png" null: 2>&1 || true)
  if [ "$differing" != 0 ]; then
    echo "FAIL: $differing pixels differ for '$arguments'"
    failures=$((failures + 1))
  fi
done
# Without giflib the Windows build makes no animation: it says so, exits 1
# and leaves nothing behind.
rm -f "$out"/*.gif "$out"/.*.part
status=0
"$wine_run" "$prefix" "$exe" --animation "$out/run.gif" 2>"$out/animation.err" || status=$?
if [ "$status" -ne 1 ] || [ ! -s "$out/animation.err" ] || ls "$out"/*.gif "$out"/.*.part 2>/dev/null; then
  echo "FAIL: --animation gave status $status, said '$(cat "$out/animation.err")' or left a file"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "orbit-snapshot.exe agrees with $(basename "$reference")"
exit "$failures"
