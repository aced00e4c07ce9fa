#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program on a virtual X display, drives it with the keyboard
# through a default run, and checks the picture on the screen pixel by pixel.
# Then Quit must end it with 0; the same run at 1.5x must fill the window with
# hard edges; Escape must stop a long run and leave its picture; a close
# request during a long run must end it with 0 at once. A run is drawn at its
# pace, taking little of the processor, and Space, End and --pace=0 work.
#   end_to_end_test.sh <orbit-simulator> <orbit-snapshot> <output dir> [x11-close-window]
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  program=$(realpath "$1")
  snapshot=$(realpath "$2")
  out=$(realpath -m "$3")
  closer=${4:+$(realpath "$4")}
  mkdir -p "$out"
  # -noreset keeps the server as it is when the last program has quit: a
  # reset then could refuse the next program's connection.
  exec timeout 140 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    "$0" --inside "$program" "$snapshot" "$out" "$closer"
fi
program=$2
snapshot=$3
out=$4
closer=${5:-}
cd "$out"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The colour of one screen pixel as "r,g,b".
pixel() {
  convert shot.png -crop "1x1+$(($1 + ox))+$(($2 + oy))" \
    -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:
}

# How many pixels of a canvas rectangle (x y width height) have the colour.
count_colour() {
  convert shot.png -crop "$3x$4+$(($1 + ox))+$(($2 + oy))" +repage \
    -fill "rgb(1,2,3)" +opaque "rgb($5)" -fill white -opaque "rgb($5)" \
    -fill black -opaque "rgb(1,2,3)" \
    -format "%[fx:round(mean*w*h)]" info:
}

expect_pixel() {  # x y colour what
  local got
  got=$(pixel "$1" "$2")
  if [ "$got" = "$3" ]; then pass "$4 at ($1, $2)"; else fail "$4 at ($1, $2): $got, not $3"; fi
}

# At 1.5x: the screen pixel under the centre of canvas pixel (x, y).
scaled_pixel() {  # x y colour what, in canvas pixels
  local sx=$(((2 * $1 + 1) * 3 / 4)) sy=$(((2 * $2 + 1) * 3 / 4))
  local got
  got=$(pixel "$sx" "$sy")
  if [ "$got" = "$3" ]; then pass "$4 at 1.5x"; else fail "$4 at 1.5x: $got, not $3"; fi
}

expect_count() {  # x y w h colour at-least at-most what
  local got
  got=$(count_colour "$1" "$2" "$3" "$4" "$5")
  if [ "$got" -ge "$6" ] && [ "$got" -le "$7" ]; then
    pass "$8: $got pixels"
  else
    fail "$8: $got pixels, not $6..$7"
  fi
}

wait_exit() {  # pid seconds -> the exit status, or 124 when still running
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1" && return 0 || return $?
    fi
    sleep 0.1
  done
  kill "$1" 2>/dev/null || true
  return 124
}

start_program() {
  "$program" "$@" &
  pid=$!
  window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Orbit Simulator$' | head -1)
  sleep 0.5
}

key_to_main() {
  xdotool windowfocus --sync "$window"
  xdotool key "$1"
}

wait_for_dialog() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" >/dev/null
  sleep 0.3
}

# Waits until the screen stops changing: the run has drawn its last point.
wait_still() {
  local i changed
  import -window root previous.png
  for ((i = 0; i < 60; i++)); do
    sleep 0.3
    import -window root shot.png
    changed=$(compare -metric AE previous.png shot.png null: 2>&1 || true)
    [ "$changed" = 0 ] && return 0
    mv shot.png previous.png
  done
  return 1
}

wait_gone() {
  local i
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Sets ox, oy to where the drawing starts on the screen: below the menu bar,
# the first black row of a column that the start-up picture leaves black
# (screen pixels from the window's left edge).
find_drawing() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ox=$X
  oy=$Y
  import -window root shot.png
  local column menu_rows
  column=$(convert shot.png -crop "1x120+$((X + $1))+$Y" -depth 8 txt:- | tail -n +2)
  menu_rows=$(echo "$column" | grep -n '#000000' | head -1 | cut -d: -f1)
  oy=$((Y + menu_rows - 1))
  echo "window at $X,$Y; drawing at $ox,$oy"
}

# Start, the dialogs accepted with Enter, up to "*Punch* it!".
start_default_run() {
  key_to_main alt+s
  wait_for_dialog '^Enter orbit parameters$'
  xdotool key Return
  wait_for_dialog '^Ready\?$'
  xdotool key Return
  punched=$(date +%s.%N)
  wait_gone '^Ready\?$'
}

# The default run, until it has drawn its last point.
default_run() {
  start_default_run
  wait_still || fail "the picture still changes after 18 s"
}

# Sleeps until `seconds` after "*Punch* it!".
sleep_until() {
  sleep "$(awk -v p="$punched" -v n="$(date +%s.%N)" -v s="$1" 'BEGIN { d = p + s - n; print (d > 0 ? d : 0) }')"
}

seconds_since_punch() {
  awk -v p="$punched" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - p }'
}

# The drawing on the screen now, as drawing-<name>.png.
drawing_shot() {
  import -window root shot.png
  convert shot.png -crop "632x434+$ox+$oy" +repage "drawing-$1.png"
}

same_picture() {  # a.png b.png
  [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}

# Half a second on, the drawing is orbit-snapshot's picture.
expect_snapshot_soon() {  # name what
  sleep 0.5
  drawing_shot "$1"
  if same_picture "drawing-$1.png" expected.png; then
    pass "$2"
  else
    fail "$2: not orbit-snapshot's picture 0.5 s later"
  fi
}

# The program's processor time so far, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}

# A new program in a run of a million years.
start_long_run() {
  start_program
  find_drawing 600
  key_to_main alt+s
  wait_for_dialog '^Enter orbit parameters$'
  # From the button through distance and speed to the duration, which Tab
  # selects whole.
  xdotool key Tab Tab Tab
  xdotool type 1e6
  xdotool key Return
  wait_for_dialog '^Ready\?$'
  xdotool key Return
  wait_gone '^Ready\?$'
}

start_program
find_drawing 600
cp shot.png start-up.png

expect_count 180 80 232 290 0,0,0 20000 60000 "start-up picture, black around its drawing"
expect_count 412 0 220 434 0,0,0 95480 95480 "right of the start-up picture is black"

default_run
cp shot.png finished-run.png
convert shot.png -crop "632x434+$ox+$oy" +repage drawing.png

expect_count 180 80 232 22 0,0,0 5104 5104 "title of the start-up picture erased"
expect_count 190 100 220 220 255,255,255 300 2000 "white reference circle"
expect_count 190 100 220 220 255,30,30 300 3000 "red track"
expect_count 190 100 220 220 192,192,192 20 400 "gray time markers"
expect_pixel 300 105 255,255,255 "top of the circle"
expect_pixel 300 210 255,255,255 "sun"
expect_pixel 300 207 255,255,0 "sun outline"
expect_pixel 320 360 255,255,255 "left edge of the acceleration panel"
expect_pixel 629 360 255,255,255 "right edge of the velocity panel"
expect_pixel 400 429 255,255,255 "bottom edge of the acceleration panel"
expect_pixel 340 410 0,0,0 "inside the acceleration panel"
expect_pixel 400 390 0,255,0 "acceleration vector origin"
expect_count 545 385 40 20 255,255,0 10 400 "velocity vector"
expect_count 355 312 84 14 255,255,255 100 1176 "Acceleration label"
expect_count 5 10 70 14 255,255,255 100 980 "time read-out"

key_to_main alt+q
if wait_exit "$pid" 10; then pass "Quit ends the program with 0"; else fail "Quit: status $?"; fi

# At 1.5x the picture fills the window: each canvas pixel is checked on the
# screen pixel under its centre, and no blended colour appears anywhere.
QT_SCALE_FACTOR=1.5 start_program
find_drawing 900
default_run
cp shot.png finished-run-at-1.5.png
scaled_pixel 320 360 255,255,255 "left edge of the acceleration panel"
scaled_pixel 321 360 0,0,0 "inside the acceleration panel's left edge"
scaled_pixel 629 360 255,255,255 "right edge of the velocity panel"
scaled_pixel 631 360 0,0,0 "right of the velocity panel"
scaled_pixel 400 429 255,255,255 "bottom edge of the acceleration panel"
scaled_pixel 400 433 0,0,0 "below the acceleration panel"
scaled_pixel 300 105 255,255,255 "top of the circle"
colours=$(convert shot.png -crop "948x651+$ox+$oy" +repage -unique-colors txt:- | tail -n +2 |
  awk '{print $3}' | grep -vxE '#(000000|FFFFFF|FF1E1E|00FF00|FFFF00|C0C0C0)' | tr '\n' ' ' || true)
if [ -z "$colours" ]; then pass "only the picture's colours at 1.5x"; else fail "blended colours at 1.5x: $colours"; fi
key_to_main alt+q
wait_exit "$pid" 10 || fail "Quit at 1.5x: status $?"

# Escape stops a long run, once its track has gone round: the picture stays
# still and the menu works again.
start_long_run
for ((i = 0; i < 100; i++)); do
  import -window root shot.png
  [ "$(count_colour 190 100 220 220 255,30,30)" -ge 300 ] && break
  sleep 0.2
done
key_to_main Escape
if wait_still; then pass "Escape stops the run"; else fail "the picture still changes after Escape"; fi
expect_count 190 100 220 220 255,30,30 300 3000 "red track kept after Escape"
key_to_main alt+s
if wait_for_dialog '^Enter orbit parameters$'; then
  pass "Start works again after Escape"
else
  fail "no parameter dialog after Escape"
fi
xdotool key Return
wait_for_dialog '^Ready\?$'
xdotool key Tab Return
wait_gone '^Ready\?$'
key_to_main alt+q
if wait_exit "$pid" 10; then pass "Quit after Escape ends the program with 0"; else fail "Quit: $?"; fi

# A run as a class watches it: one simulated year a second, so the default
# run of 3 years is still being drawn 1 s and 2 s after "*Punch* it!" and ends
# with orbit-snapshot's picture; between frames the program waits.
"$snapshot" --output=expected.png --quiet
start_program
find_drawing 600
ticks=$(cpu_ticks)
start_default_run
sleep_until 1
drawing_shot at-1s
sleep_until 2
drawing_shot at-2s
if ! same_picture drawing-at-1s.png drawing-at-2s.png && ! same_picture drawing-at-2s.png expected.png; then
  pass "the run is still being drawn 1 s and 2 s after *Punch* it!"
else
  fail "the paced run does not change between 1 s and 2 s, or is already finished"
fi
for ((i = 0; i < 60; i++)); do
  drawing_shot paced
  same_picture drawing-paced.png expected.png && break
  sleep 0.1
done
finished=$(seconds_since_punch)
ticks=$(($(cpu_ticks) - ticks))
if same_picture drawing-paced.png expected.png && awk -v f="$finished" 'BEGIN { exit !(f >= 2.5 && f < 8) }'; then
  pass "the paced run ends with orbit-snapshot's picture after $finished s"
else
  fail "the paced run: orbit-snapshot's picture not there after $finished s"
fi
# Clock ticks are hundredths of a second; the run's length takes in the
# dialogs and the start-up.
if awk -v t="$ticks" -v f="$finished" 'BEGIN { exit !(t / 100 < f / 4) }'; then
  pass "processor time during the paced run: $ticks ticks in $finished s"
else
  fail "processor time during the paced run: $ticks ticks in $finished s"
fi

# Space at 1 s holds the picture, with the title saying so; a second Space and
# End finish the run at once.
start_default_run
sleep_until 1
key_to_main space
sleep 0.2
drawing_shot paused
if xdotool search --onlyvisible --name '^Orbit Simulator \(paused\)$' >/dev/null; then
  pass "the title says the run is paused"
else
  fail "no paused title"
fi
sleep 1
drawing_shot paused-later
if same_picture drawing-paused.png drawing-paused-later.png && ! same_picture drawing-paused.png expected.png; then
  pass "Space holds the picture"
else
  fail "the picture changes while paused"
fi
key_to_main space
key_to_main End
expect_snapshot_soon finished "End finishes the run at once with orbit-snapshot's picture"
key_to_main alt+q
wait_exit "$pid" 10 || fail "Quit after a paced run: status $?"

# --pace=0 draws the run at once, as the original did.
start_program --pace=0
find_drawing 600
start_default_run
expect_snapshot_soon instant "--pace=0 draws the run at once"
key_to_main alt+q
wait_exit "$pid" 10 || fail "Quit after --pace=0: status $?"

if [ -n "$closer" ]; then
  start_long_run
  sleep 0.5
  "$closer" "$window"
  if wait_exit "$pid" 2; then
    pass "a close request during a run ends the program with 0 within 2 s"
  else
    fail "close during a run: status $?"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed; screenshots in $out"
  exit 1
fi
echo "all checks passed"
