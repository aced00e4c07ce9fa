#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sanitizers of a fuzz build stop at the first error, so that libFuzzer
# saves the input: a probe with undefined behaviour on one input must fail
# and leave that input behind.
#   finding_saved_test.sh PROBE WORKDIR
set -euo pipefail
probe=$1 work=$2
rm -rf "$work"
mkdir -p "$work/corpus"
printf 'overflow' > "$work/corpus/finding"
if "$probe" -runs=2 -artifact_prefix="$work/" "$work/corpus" > "$work/log" 2>&1; then
  echo "the probe's undefined behaviour did not stop the fuzzer" >&2
  cat "$work/log" >&2
  exit 1
fi
saved=("$work"/crash-*)
if [ ! -f "${saved[0]}" ] || [ "$(cat "${saved[0]}")" != overflow ]; then
  echo "the input of the finding was not saved" >&2
  cat "$work/log" >&2
  exit 1
fi
