#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orbit-snapshot.exe under Wine against orbit-snapshot built for this machine,
# for the default run, a second one and a slide: the same report and track,
# the last bits of every double included, and the same picture, pixel for
# pixel; the same animation, frame for frame; and the files' own rules: any
# Unicode name, NUL written in place, one file by two names refused, standard
# output by its file's name appended to.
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
# The two builds encode PNGs differently: their pixels are compared.
same_picture() {
  [ -f "$2" ] && [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}
for arguments in "" "--distance 2 --speed 25.5 --duration 7 --step 2e-4 --markers 0.5" \
  "--scale 3 --light"; do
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
# --animation: the same frames, each shown as long, as the reference's, and
# the last one the PNG written beside it.
frames() {  # gif -> every frame's delay and size, then all their pixels
  identify -format '%T %w %h %g\n' "$1"
  convert "$1" -coalesce -depth 8 rgb:- | md5sum
}
rm -f "$out"/*.gif
"$reference" --duration 2 --animation "$out/reference.gif" --output "$out/reference.png"
status=0
"$wine_run" "$prefix" "$exe" --duration 2 --animation "$out/windows.gif" \
  --output "$out/windows.png" || status=$?
if [ "$status" -ne 0 ] || [ "$(frames "$out/windows.gif")" != "$(frames "$out/reference.gif")" ]; then
  echo "FAIL: --animation gave status $status, or frames other than the reference's"
  failures=$((failures + 1))
fi
convert "$out/windows.gif" -coalesce -delete 0--2 "$out/last-frame.png"
differing=$(compare -metric AE "$out/last-frame.png" "$out/windows.png" null: 2>&1 || true)
if [ "$differing" != 0 ]; then
  echo "FAIL: the animation's last frame differs from the PNG in $differing pixels"
  failures=$((failures + 1))
fi

# Names in any script, kept exactly, from the wide command line.
files=$out/files
rm -rf "$files"
mkdir -p "$files"
"$reference" --output "$out/default.png" --track "$out/default.csv"
for name in орбита.png Übung_Ω.png snap😀.png; do
  (cd "$files" && "$wine_run" "$prefix" "$exe" --output="$name") || true
  if ! same_picture "$out/default.png" "$files/$name"; then
    echo "FAIL: no picture written as $name"
    failures=$((failures + 1))
  fi
done
# A replacement under a Unicode name, NUL, and standard output by the name
# of the file it goes to, appended to as the shell says.
echo old >"$files/орбита.png"
printf 'keep\n' >"$files/log.csv"
(
  cd "$files"
  "$wine_run" "$prefix" "$exe" --output=орбита.png --track=NUL &&
    "$wine_run" "$prefix" "$exe" --track=log.csv >>log.csv
) || echo "FAIL: status $? writing in place"
if ! same_picture "$out/default.png" "$files/орбита.png" || [ "$(head -n 1 "$files/log.csv")" != keep ] ||
  ! cmp -s <(tail -n +2 "$files/log.csv") "$out/default.csv"; then
  echo "FAIL: a replacement, NUL or standard output by name went wrong"
  failures=$((failures + 1))
fi
# One file by two names is a usage error, and nothing is written.
windows_files="Z:${files//\//\\}"
firsts=(x.png орбита.png new.png)
seconds=(./X.PNG '.\орбита.png' "$windows_files\\new.png")
for i in 0 1 2; do
  status=0
  (cd "$files" && "$wine_run" "$prefix" "$exe" --output="${firsts[i]}" --track="${seconds[i]}" \
    2>/dev/null) || status=$?
  if [ "$status" -ne 2 ] || [ -e "$files/x.png" ] || [ -e "$files/new.png" ]; then
    echo "FAIL: ${firsts[i]} and ${seconds[i]} as two outputs gave status $status"
    failures=$((failures + 1))
  fi
done
shopt -s nullglob dotglob
for left in "$files"/*; do
  case ${left##*/} in
    орбита.png | Übung_Ω.png | snap😀.png | log.csv) ;;
    *)
      echo "FAIL: left behind: $left"
      failures=$((failures + 1))
      ;;
  esac
done

[ "$failures" -eq 0 ] && echo "orbit-snapshot.exe agrees with $(basename "$reference")"
exit "$failures"
