#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the last commit twice, from two clones in two folders of different
# names, and checks that the given files come out byte for byte the same, as
# a distribution checks a reproducible package. Nothing is set by hand: the
# build takes its dates from the commit.
#   reproducible_test.sh [--then <command>] <source folder> <workflow preset> <file>...
# Files are named relative to the build folder; a '*' in a name is expanded.
# The command, when given, is then run with {} standing for the first build
# folder.
set -euo pipefail
then=()
if [ "$1" = --then ]; then
  read -ra then <<<"$2"
  shift 2
fi
source=$1
preset=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {
  git clone -q --no-hardlinks "$source" "$1"
  # A build launched by ccache may reuse objects from anywhere; build plainly.
  (cd "$1" && env -u CMAKE_CXX_COMPILER_LAUNCHER -u SOURCE_DATE_EPOCH \
     cmake --workflow --preset "$preset" >"$1.log" 2>&1) || { tail -n 30 "$1.log"; exit 1; }
}
build "$work/first"
build "$work/second-clone"

failures=0
for pattern in "$@"; do
  for first in "$work"/first/build/$preset/$pattern; do
    second=$work/second-clone/build/$preset/${first#"$work"/first/build/$preset/}
    if [ ! -f "$first" ]; then
      echo "FAIL: the build made no $pattern"
      failures=$((failures + 1))
    elif ! cmp "$first" "$second"; then
      echo "FAIL: ${first##*/} differs between two builds of one commit"
      failures=$((failures + 1))
    else
      echo "same bytes: ${first##*/} ($(sha256sum <"$first" | cut -c1-16))"
    fi
  done
done
if [ ${#then[@]} -gt 0 ]; then
  "${then[@]//\{\}/$work/first/build/$preset}" || failures=$((failures + 1))
fi
exit $((failures > 0))
