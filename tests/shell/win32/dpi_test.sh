#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program at 150 % (144 dots per inch) under Wine on a virtual X
# display: the window is half as large again, and the default run's picture
# equals orbit-snapshot's grown 1.5 times by nearest neighbour, pixel for
# pixel, with nothing blurred.
#   dpi_test.sh <orbit-simulator.exe> <wine-run.sh> <wine prefix>
#               <orbit-snapshot of this machine> <output dir>
set -euo pipefail
checks=$(dirname "$(realpath "$0")")/screen_checks.sh

if [ "${1:-}" != --inside ]; then
  exe=$(realpath "$1")
  wine_run=$(realpath "$2")
  prefix=$(realpath -m "$3")
  snapshot=$(realpath "$4")
  out=$(realpath -m "$5")
  mkdir -p "$out"
  env -u DISPLAY "$wine_run" "$prefix"
  # Where Wine reads the screen's DPI from.
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    env -u DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all \
      wine reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
  done
  WINEPREFIX=$prefix wineserver --wait
  exec timeout 250 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$0" --inside "$exe" "$wine_run" "$prefix" "$snapshot" "$out"
fi
exe=$2
wine_run=$3
prefix=$4
snapshot=$5
out=$6
cd "$out"
rm -f ./*.png

source "$checks"

shows() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

startup_picture_painted() {
  import -window root shot.png
  [ "$(convert shot.png -crop "150x150+$((X + 405))+$((Y + 300))" +repage \
         -format '%[fx:maxima]' info:)" != 0 ]
}

picture_size=948x651

"$snapshot" --output snapshot.png
convert snapshot.png -filter point -resize 948x651 reference.png

"$wine_run" --alone "$prefix" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --limit 1 --name '^Orbit Simulator$')
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$X,$Y,$WIDTH,$HEIGHT" = "30,30,960,720" ]; then
  pass "main window 960 x 720 at (30, 30)"
else
  fail "main window at $X,$Y size ${WIDTH}x$HEIGHT"
fi
poll 20 startup_picture_painted || fail "the start-up picture never showed"
oy=$((Y + $(first_black "1x180+$((X + 480))+$Y") - 1))
ox=$((X + $(first_black "60x1+$X+$((oy + 8))") - 1))
echo "drawing at $ox,$oy"
cp shot.png start-up.png

xdotool windowfocus --sync "$window" key alt+s
poll 20 shows '^Enter orbit parameters$' || fail "Start opens no parameter dialog"
xdotool key Return
poll 20 shows '^Ready\?$' || fail "no confirmation"
import -window root ready.png
xdotool key Return
if poll 60 drawing_matches_reference; then
  pass "the default run's picture is orbit-snapshot's grown 1.5 times, pixel for pixel"
else
  fail "the picture at 150 % differs from orbit-snapshot's grown 1.5 times (see drawing.png)"
fi
cp shot.png finished-run.png

xdotool windowfocus --sync "$window" key alt+q
if ! poll 20 eval '! kill -0 $pid 2>/dev/null'; then
  kill "$pid" 2>/dev/null || true
  fail "the program is still running after Quit"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed; screenshots in $out"
  exit 1
fi
echo "all checks passed"
