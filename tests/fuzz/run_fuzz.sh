#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one fuzz target for a while on a corpus of its own, seeded with the
# given files. A finding fails the test, and libFuzzer leaves the input that
# caused it in WORKDIR as crash-*.
#   run_fuzz.sh FUZZER SECONDS WORKDIR [SEED...]
set -euo pipefail
fuzzer=$1 seconds=$2 work=$3
shift 3
mkdir -p "$work/corpus"
for seed in "$@"; do
  cp "$seed" "$work/corpus/"
done
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
     "$work/corpus"
