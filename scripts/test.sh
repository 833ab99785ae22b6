#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, then runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# `scripts/test.sh --asan`: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# instead (the asan preset, its own full build in build/asan); any report fails the run.
if [ "${1:-}" = "--asan" ]; then
  jobs=${VELTMOOR_JOBS:-$(nproc)}
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
  exit
fi

preset=${VELTMOOR_PRESET:-debug}
jobs=${VELTMOOR_JOBS:-$(nproc)}

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$jobs"

# Then every fuzz target for a short while (VELTMOOR_FUZZ_SECONDS each, 20 by default; 0 skips):
# a crash, hang or sanitizer report fails the run with the input printed in hex. A shared CI
# machine may stall one input for a moment, so a hang here is an input over 5 seconds.
fuzz_seconds=${VELTMOOR_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" != 0 ]; then
  VELTMOOR_FUZZ_TIMEOUT=${VELTMOOR_FUZZ_TIMEOUT:-5} bash scripts/fuzz.sh all "$fuzz_seconds"
fi
