#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display the window program says so in one line, with the ways to
# run without one, and exits 1: with no display named, and with one that is
# not there.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
status=0
for display in "" ":79"; do
  display_env=(-u DISPLAY)
  [ -n "$display" ] && display_env=(DISPLAY="$display")
  code=0
  message=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${display_env[@]}" \
            "$program" 2>&1 >/dev/null) || code=$?
  lines=$(printf '%s\n' "$message" | wc -l)
  if [ "$code" -ne 1 ] || [ "$lines" -ne 1 ] ||
     [[ "$message" != *"no display"* ]] || [[ "$message" != *"QT_QPA_PLATFORM=offscreen"* ]] ||
     [[ "$message" != *"orbit-snapshot"* ]]; then
    echo "display '${display}': exit $code, $lines line(s):" >&2
    printf '%s\n' "$message" >&2
    status=1
  fi
done
exit "$status"
