#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package of a build directory and looks at it as a
# distribution and a desktop would: lintian has nothing to say, the desktop
# entry and the AppStream metadata validate and share one application id with
# the icons, both programs answer --version and --help without a display, and
# the icons and the manual pages are where desktops and man look for them.
#   package_test.sh <build directory> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(echo "$work"/out/*.deb)
echo "package: $(basename "$deb")"

lintian_says=$(lintian --allow-root "$deb" 2>&1) || fail "lintian failed"
[ -z "$lintian_says" ] || fail "lintian: $lintian_says"
# A build with Debian's own flags must have every hardening feature.
if grep -q '^ORBIT_DISTRIBUTION_FLAGS:BOOL=ON$' "$build/CMakeCache.txt"; then
  hardening=$(lintian --allow-root -I "$deb" 2>&1 | grep 'hardening-' || true)
  [ -z "$hardening" ] || fail "lintian -I: $hardening"
fi

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

desktop_files=("$usr"/share/applications/*.desktop)
[ ${#desktop_files[@]} -eq 1 ] || fail "expected one desktop entry, found ${desktop_files[*]}"
app_id=$(basename "${desktop_files[0]}" .desktop)
desktop-file-validate "${desktop_files[0]}" || fail "desktop-file-validate"
grep -qx "Icon=$app_id" "${desktop_files[0]}" || fail "the desktop entry's icon is not $app_id"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"

# Width and height stand in bytes 16 to 23 of a PNG file.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "the ${size}x${size} icon is $(png_size "$icon")"
  fi
done

# Without a display, as a packager's build machine runs them.
answer() {
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>/dev/null
}
for program in orbit-simulator orbit-snapshot; do
  said=$(answer "$usr/bin/$program" --version) || fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version said '$said'"
  said=$(answer "$usr/bin/$program" --help) || fail "$program --help failed"
  [[ "$said" == "Usage: "* ]] || fail "$program --help said '$said'"
  page=$usr/share/man/man1/$program.1.gz
  if ! gzip -t "$page" 2>/dev/null; then
    fail "no manual page for $program"
  elif ! zcat "$page" | grep -qF -- '\-\-version'; then
    fail "the manual page of $program does not list its options"
  fi
done
# The window program's page tells what happens in the window, too.
for word in Start Escape Cancel FILES orbit-snapshot; do
  zcat "$usr/share/man/man1/orbit-simulator.1.gz" | grep -qw -- "$word" ||
    fail "the manual page of orbit-simulator does not name $word"
done

[ -s "$usr/share/doc/orbit-simulator/copyright" ] || fail "no copyright file"
[ $failures -eq 0 ] && echo "package checks passed"
exit $((failures > 0))
