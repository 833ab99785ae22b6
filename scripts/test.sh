#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, then runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

preset=${VELTMOOR_PRESET:-debug}
jobs=${VELTMOOR_JOBS:-$(nproc)}

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset" -j "$jobs"
