#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What Windows, Explorer and software inventories read from each program
# before it runs: a version resource with the project's version, a manifest
# that makes it per-monitor DPI aware with UTF-8 as its code page, and an
# icon with 32-bit images at every size from 16 to 256 pixels.
#   resources_test.sh <version> <program.exe>...
set -euo pipefail
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for exe in "$@"; do
  name=$(basename "$exe")
  before=$failures
  # Version strings are UTF-16: their NULs go.
  wrestool -x --raw --type=16 "$exe" | tr -d '\0' >"$work/version"
  for entry in "ProductVersion$version" "FileVersion$version" "ProductNameOrbit Simulator" \
               "OriginalFilename$name"; do
    grep -aq "$entry" "$work/version" || fail "$name: no $entry in its version resource"
  done
  wrestool -x --raw --type=24 "$exe" >"$work/manifest"
  for setting in '>PerMonitorV2' '>UTF-8</activeCodePage>' 'Microsoft.Windows.Common-Controls' \
                 '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}'; do
    grep -q -- "$setting" "$work/manifest" || fail "$name: the manifest lacks $setting"
  done
  wrestool -x --type=14 "$exe" >"$work/icon.ico"
  sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*--bit-depth=32.*/\1/p' | tr '\n' ' ')
  [ "$sizes" = "16 24 32 48 64 256 " ] || fail "$name: 32-bit icon sizes are '$sizes'"
  [ "$failures" -ne "$before" ] || echo "ok: $name: version $version, PerMonitorV2, UTF-8, icons $sizes"
done
exit "$failures"
