#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine on a virtual X display, driven by keys: a
# default run whose picture must equal orbit-snapshot's to the pixel, Escape
# ignored by the dialogs, Space pausing a run and End finishing it, Erase
# window, a time step the parameter dialog refuses while it stays open, Quit
# ending the program with 0, Escape stopping a long run, and Alt+F4 ending the
# program during one. Every wait is for
# something to show or go, with a time limit.
#   end_to_end_test.sh <orbit-simulator.exe> <wine-run.sh> <wine prefix>
#                      <orbit-snapshot of this machine> <output dir>
set -euo pipefail
checks=$(dirname "$(realpath "$0")")/screen_checks.sh

if [ "${1:-}" != --inside ]; then
  exe=$(realpath "$1")
  wine_run=$(realpath "$2")
  prefix=$(realpath -m "$3")
  snapshot=$(realpath "$4")
  out=$(realpath -m "$5")
  mkdir -p "$out"
  # Made before the display exists, so that Wine's first start shows nothing.
  env -u DISPLAY "$wine_run" "$prefix"
  exec timeout 280 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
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

visible_count() {  # title pattern -> how many visible windows have it
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}
has_windows() { [ "$(visible_count "$1")" -eq "$2" ]; }
shows() { [ "$(visible_count "$1")" -ge 1 ]; }
gone() { [ "$(visible_count "$1")" -eq 0 ]; }

expect_shown() {  # title what
  if poll 20 shows "$1"; then pass "$2"; else fail "$2: no window '$1'"; fi
}

screen_differs_from() {
  import -window root now.png
  [ "$(compare -metric AE "$1" now.png null: 2>&1 || true)" != 0 ]
}

# Sends Escape to the dialog, then Tab, whose moving focus shows that both keys
# have been handled; the dialog must still be there.
expect_escape_ignored() {  # title
  import -window root before-escape.png
  xdotool key Escape Tab
  if poll 10 screen_differs_from before-escape.png && shows "$1"; then
    pass "Escape leaves '$1' open"
  else
    fail "Escape closed '$1'"
  fi
}

picture_size=632x434

drawing_is_black() {
  import -window root shot.png
  convert shot.png -crop "$picture_size+$ox+$oy" +repage drawing.png
  [ "$(convert drawing.png -format '%[fx:maxima]' info:)" = 0 ]
}

# The start-up picture covers the middle of the window, which is black
# until the picture is painted.
startup_picture_painted() {
  import -window root shot.png
  [ "$(convert shot.png -crop "100x100+$((X + 270))+$((Y + 200))" +repage \
         -format '%[fx:maxima]' info:)" != 0 ]
}

"$snapshot" --output reference.png

"$wine_run" --alone "$prefix" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --limit 1 --name '^Orbit Simulator$')
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$X,$Y,$WIDTH,$HEIGHT" = "20,20,640,480" ]; then
  pass "main window 640 x 480 at (20, 20)"
else
  fail "main window at $X,$Y size ${WIDTH}x$HEIGHT"
fi
poll 20 startup_picture_painted || fail "the start-up picture never showed"
oy=$((Y + $(first_black "1x120+$((X + 320))+$Y") - 1))
ox=$((X + $(first_black "40x1+$X+$((oy + 5))") - 1))
echo "drawing at $ox,$oy"
cp shot.png start-up.png

xdotool windowfocus --sync "$window" key alt+s
expect_shown '^Enter orbit parameters$' "Start opens the parameter dialog"
expect_escape_ignored '^Enter orbit parameters$'
xdotool key Return
expect_shown '^Ready\?$' "the parameter dialog's button opens the confirmation"
gone '^Enter orbit parameters$' || fail "the parameter dialog stays after its button"
expect_escape_ignored '^Ready\?$'
# Tab went to "No, wait a minute..."; back to "*Punch* it!".
xdotool key shift+Tab Return
if poll 60 drawing_matches_reference; then
  pass "the default run's picture equals orbit-snapshot's, pixel for pixel"
else
  fail "the default run's picture differs from orbit-snapshot's (see drawing.png)"
fi
cp shot.png finished-run.png

xdotool windowfocus --sync "$window" key alt+h
expect_shown '^Welcome to Selvanta$' "Huh? opens the about box"
xdotool key Return
poll 10 gone '^Welcome to Selvanta$' || fail "the about box's button leaves it open"
if poll 10 drawing_matches_reference; then
  pass "the picture is whole again where the about box covered it"
else
  fail "the picture differs after the about box (see drawing.png)"
fi

# The same run again, at its pace of a year a second: Space pauses it, with
# the title saying so, and after a second Space, End draws the rest at once.
screen_still() {
  import -window root still.png
  sleep 1
  ! screen_differs_from still.png
}
xdotool windowfocus --sync "$window" key alt+s
expect_shown '^Enter orbit parameters$' "Start opens the parameter dialog for a paced run"
xdotool key Return
expect_shown '^Ready\?$' "the paced run is offered"
xdotool key Return
poll 10 gone '^Ready\?$' || fail "the confirmation stays after its button"
sleep 1
xdotool windowfocus --sync "$window" key space
if poll 5 shows '^Orbit Simulator \(paused\)$' && screen_still && ! drawing_matches_reference; then
  pass "Space pauses the run, and the title says so"
else
  fail "Space: no paused title, or the picture goes on changing"
fi
xdotool windowfocus --sync "$window" key space End
if poll 2 drawing_matches_reference && poll 5 shows '^Orbit Simulator$'; then
  pass "End finishes the run at once with orbit-snapshot's picture"
else
  fail "End: not orbit-snapshot's picture within 2 s (see drawing.png)"
fi

xdotool windowfocus --sync "$window" key alt+e
if poll 10 drawing_is_black; then
  pass "Erase window clears the whole drawing"
else
  fail "the drawing is not black after Erase window (see drawing.png)"
fi

# The time step field is the fourth tab stop after the button; Tab selects
# its text, so typing replaces it.
xdotool windowfocus --sync "$window" key alt+s
expect_shown '^Enter orbit parameters$' "Start opens the parameter dialog again"
xdotool key Tab Tab Tab Tab
xdotool type 0
xdotool key Return
if poll 10 has_windows '^Orbit Simulator$' 2; then
  pass "a time step of 0 is refused with a message"
else
  fail "no message for a time step of 0"
fi
import -window root refused.png
xdotool key Return
poll 10 has_windows '^Orbit Simulator$' 1 || fail "the message stays after OK"
if shows '^Enter orbit parameters$' && ! shows '^Ready\?$'; then
  pass "the parameter dialog stays open after the refusal"
else
  fail "the parameter dialog closed after the refusal"
fi
# The field has the focus back; its text is replaced by a usable step.
xdotool key End
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool key BackSpace; done
xdotool type 0.002
xdotool key Return
expect_shown '^Ready\?$' "the corrected step is taken"
xdotool key Tab Return
poll 10 gone '^Ready\?$' || fail "'No, wait a minute...' leaves the confirmation open"

xdotool windowfocus --sync "$window" key alt+q
if poll 20 eval '! kill -0 $pid 2>/dev/null'; then
  if wait "$pid"; then pass "Quit ends the program with 0"; else fail "Quit: status $?"; fi
else
  kill "$pid" 2>/dev/null || true
  fail "the program is still running after Quit"
fi

# A run of a billion years (hours), stopped with Escape, then run again and
# closed with Alt+F4 while it draws: the program ends with 0, and the menu key
# pressed before Alt+F4 does nothing.
"$wine_run" --alone "$prefix" "$exe" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --limit 1 --name '^Orbit Simulator$')
xdotool windowfocus --sync "$window" key alt+s
expect_shown '^Enter orbit parameters$' "Start opens the parameter dialog of a second program"
xdotool key Tab Tab Tab
xdotool type 1e9
xdotool key Return
expect_shown '^Ready\?$' "a run of a billion years is offered"
xdotool key Return
poll 10 gone '^Ready\?$' || fail "the confirmation stays after its button"
import -window root run-started.png
poll 10 screen_differs_from run-started.png || fail "the long run draws nothing"

# Escape stops the run, keeps its picture and gives the menu back. Like
# Alt+F4 below, it is repeated until the picture stands still, as keys that
# reach Wine while the confirmation is still going away are the dialog's.
# A long run changes the picture within a second: the track turns, the
# markers and the read-outs grow.
escape_stops_run() {
  xdotool windowfocus --sync "$window" key Escape
  screen_still
}
if poll 2 escape_stops_run && ! drawing_is_black; then
  pass "Escape stops a long run and keeps its picture"
else
  fail "the long run goes on after Escape, or its picture is gone"
fi
xdotool windowfocus --sync "$window" key alt+h
expect_shown '^Welcome to Selvanta$' "the menu works again after Escape"
xdotool key Return
poll 10 gone '^Welcome to Selvanta$' || fail "the about box's button leaves it open"

# The same long run again, remembered by the parameter dialog.
xdotool windowfocus --sync "$window" key alt+s
expect_shown '^Enter orbit parameters$' "Start opens the parameter dialog after Escape"
xdotool key Return
expect_shown '^Ready\?$' "the long run is offered again"
xdotool key Return
poll 10 gone '^Ready\?$' || fail "the confirmation stays after its button"
import -window root run-started.png
poll 10 screen_differs_from run-started.png || fail "the second long run draws nothing"
# Input during a run is dropped: an about box opened now would take the
# Alt+F4 below for itself, and the program would go on.
xdotool windowfocus --sync "$window" key alt+h
# Keys that reach Wine while the confirmation is still going away are its,
# so Alt+F4 is repeated until the program has gone; the run alone would last
# for hours.
closed=false
for _ in 1 2 3 4 5 6 7 8 9 10; do
  xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true
  if poll 1 eval '! kill -0 $pid 2>/dev/null'; then
    closed=true
    break
  fi
done
if $closed; then
  if wait "$pid"; then pass "Alt+F4 during a run ends the program with 0"; else fail "Alt+F4: status $?"; fi
else
  kill "$pid" 2>/dev/null || true
  fail "the program is still running after Alt+F4 during a run"
fi
if ! gone '^Welcome to Selvanta$'; then
  fail "Alt+H during a run opened the about box"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed; screenshots in $out"
  exit 1
fi
echo "all checks passed"
