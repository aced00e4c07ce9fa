#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in a prefix of its own, made on first use:
#   wine-run.sh [--alone] <prefix dir> [<program.exe> [arguments...]]
# Without a program it only makes the prefix. Wine's own chatter is off, and
# it does not manage windows itself: without a window manager to answer, a
# managed window that hides waits about 2 s.
#
# All programs of a prefix share one Wine server, and its desktop stays on
# the display of the first program that showed a window. A program that
# shows windows on a display of its own therefore runs --alone: in a prefix
# no other program uses meanwhile, with a server started for it and stopped
# when it ends.
set -euo pipefail
alone=false
if [ "${1:-}" = --alone ]; then
  alone=true
  shift
fi
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine)
wineserver=$(command -v wineserver)

mkdir -p "$(dirname "$prefix")"
# Tests start in parallel; one of them makes the prefix, the others wait.
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/.orbit-ready" ]; then
  rm -rf "$prefix"
  env -u DISPLAY "$wine" wineboot --init >/dev/null 2>&1
  env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$wineserver" --wait
  touch "$prefix/.orbit-ready"
fi
# Debian's Wine does not find the fonts its package fonts-wine installs. The
# dialogs' "MS Sans Serif" is one of them; without it Wine draws them in a
# wider font that cuts off the ends of their texts.
wine_fonts=/usr/share/wine/fonts
if [ -d "$wine_fonts" ] && [ ! -e "$prefix/drive_c/windows/Fonts/sserife.fon" ]; then
  cp "$wine_fonts"/* "$prefix/drive_c/windows/Fonts/"
fi
flock -u 9
exec 9>&-
[ $# -eq 0 ] && exit 0
if ! $alone; then
  exec "$wine" "$@"
fi

stop_server() {
  "$wineserver" --kill 2>/dev/null || true
  "$wineserver" --wait 2>/dev/null || true
}
stop_server
status=0
"$wine" "$@" || status=$?
stop_server
exit "$status"
