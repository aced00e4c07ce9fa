#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer under Wine, as a school's deployment runs it: silently for the
# user, then silently for all users. Each time the files, the Start-menu
# shortcut and the Apps & features entry must be there, orbit-simulator.exe
# must start from where it was installed, and the entry's own silent
# uninstall command must leave the prefix as it was.
#   installer_test.sh <setup.exe> <wine-run.sh> <wine prefix> <output dir>
set -euo pipefail
checks=$(dirname "$(realpath "$0")")/screen_checks.sh

if [ "${1:-}" != --inside ]; then
  setup=$(realpath "$1")
  wine_run=$(realpath "$2")
  prefix=$(realpath -m "$3")
  out=$(realpath -m "$4")
  mkdir -p "$out"
  # A prefix of its own, made anew: what the installer leaves is all there is.
  rm -rf "$prefix" "$prefix.lock"
  env -u DISPLAY "$wine_run" "$prefix"
  exec timeout 280 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
    "$0" --inside "$setup" "$wine_run" "$prefix" "$out"
fi
setup=$2
wine_run=$3
prefix=$4
out=$5
export WINEPREFIX=$prefix WINEDEBUG=-all
wine=$(command -v wine64 || command -v wine)
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\OrbitSimulator'

source "$checks"

# Every file and folder of the prefix but Wine's own registry files and the
# temporary folders, where the uninstaller runs a copy of itself from.
prefix_files() {
  (cd "$prefix/drive_c" && find . -path '*/[Tt]emp' -prune -o -print | sort)
}

# The value of the uninstall entry under `root` (HKCU or HKLM), or nothing.
entry_value() {  # root name
  "$wine" reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z]* *//p" || true
}

window_shows() { xdotool search --onlyvisible --name '^Orbit Simulator$' >/dev/null 2>&1; }

round() {  # what root folder shortcut-folder [installer options]
  local what=$1 root=$2 folder=$3 menu=$4
  shift 4
  echo "# $what"
  prefix_files >"$out/before.txt"
  if ! "$wine" "$setup" /S "$@"; then
    fail "$what: the installer failed"
    return
  fi
  "$(command -v wineserver)" --wait
  local missing=""
  for file in orbit-simulator.exe orbit-snapshot.exe LICENSE.txt README.txt \
              THIRD-PARTY-NOTICES.txt uninstall.exe; do
    [ -f "$folder/$file" ] || missing+=" $file"
  done
  if [ -z "$missing" ]; then pass "$what: the files are in $folder"; else fail "$what: missing$missing"; fi
  if [ -f "$menu/Orbit Simulator.lnk" ]; then
    pass "$what: the Start-menu shortcut is there"
  else
    fail "$what: no shortcut in $menu"
  fi
  local version quiet
  version=$(entry_value "$root" DisplayVersion)
  quiet=$(entry_value "$root" QuietUninstallString)
  if [ -n "$version" ] && [ "$(entry_value "$root" DisplayName)" = "Orbit Simulator" ]; then
    pass "$what: Apps & features lists Orbit Simulator $version"
  else
    fail "$what: no uninstall entry under $root"
  fi

  "$wine" "$folder/orbit-simulator.exe" &
  local pid=$!
  if poll 60 window_shows; then
    pass "$what: orbit-simulator.exe starts from the installed folder"
  else
    fail "$what: the installed orbit-simulator.exe shows no window"
  fi
  "$(command -v wineserver)" --kill
  wait "$pid" 2>/dev/null || true

  # The entry's command: the uninstaller in quotes, then its options.
  local uninstaller options
  uninstaller=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
  options=$(sed -n 's/^"[^"]*" *//p' <<<"$quiet")
  if [ -z "$uninstaller" ]; then
    fail "$what: no quiet uninstall command ('$quiet')"
    return
  fi
  # shellcheck disable=SC2086  # the options are words
  "$wine" "$uninstaller" $options || fail "$what: the uninstaller failed"
  "$(command -v wineserver)" --wait
  prefix_files >"$out/after.txt"
  if diff -u "$out/before.txt" "$out/after.txt" && [ -z "$(entry_value "$root" DisplayName)" ]; then
    pass "$what: the silent uninstall leaves nothing behind"
  else
    fail "$what: the uninstall left files (above) or its entry"
  fi
}

# Wine names the user's folder after the account.
user_folder=$prefix/drive_c/users/$(id -un)
round "for the user" HKCU "$user_folder/AppData/Local/Programs/Orbit Simulator" \
  "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
round "for all users" HKLM "$prefix/drive_c/Program Files/Orbit Simulator" \
  "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" /AllUsers

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "all checks passed"
