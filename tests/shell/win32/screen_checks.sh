# SPDX-License-Identifier: MIT
# What the Windows display tests share, sourced by each: the tally of checks,
# polling, and reading the screen of the virtual display. A test sets
# `picture_size` (WIDTHxHEIGHT of the drawing on screen) and `ox`, `oy` (its
# top-left corner) before it compares the drawing.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Polls a command until it succeeds: poll <seconds> <command...>
poll() {
  local tries=$(($1 * 10))
  shift
  for ((; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The first black pixel walking in from the window's edge, along a row or a
# column that the start-up picture leaves black there. The whole listing is
# read, so that no command of the pipe is cut off early (pipefail).
first_black() {  # crop geometry -> offset
  convert shot.png -crop "$1" -depth 8 txt:- | tail -n +2 |
    awk '/#000000/ && !found { found = NR } END { print found }'
}

drawing_matches_reference() {
  import -window root shot.png
  convert shot.png -crop "$picture_size+$ox+$oy" +repage drawing.png
  [ "$(compare -metric AE reference.png drawing.png null: 2>&1 || true)" = 0 ]
}
