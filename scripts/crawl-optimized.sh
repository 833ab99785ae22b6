#!/usr/bin/env bash
# The screen crawler in the build users run: the release preset (optimized, gcc), all its passes in one
# process.
#
#   scripts/crawl-optimized.sh              configure and build what it needs, then crawl
#   scripts/crawl-optimized.sh --no-build   crawl with what build/release holds
#
# It builds the crawler's program and the stand-in (tst_Veltmoor_App and veltmoor-server) in
# build/release with VELTMOOR_JOBS jobs (nproc when unset), then runs
# tst_Veltmoor_App --gtest_filter='*Crawl*' once on Qt's offscreen platform: the phone's passes, then the
# tablet's. ctest gives every test a process of its own, so what one test leaves in the process (a metric
# worked out once, a shared manager's state) never reaches the next there; here it does, as it reaches
# the next screen in the app, and the optimized code runs the crawl at the pace of the build users run.
# Any finding fails the command. Each stage's seconds and processor seconds are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help)
    # This file's opening comment.
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
    exit 0 ;;
esac

build=yes
if [ "${1:-}" = --no-build ]; then
  build=no
  shift
fi
jobs=${VELTMOOR_JOBS:-$(nproc)}
tree=build/release
log=$tree/crawl-optimized.log
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# Runs "$@" and appends "<stage> <seconds> <processor seconds>" to the times file.
timed() {
  local stage=$1
  shift
  local TIMEFORMAT="$stage %R %U %S"
  { time "$@" 2>&3; } 3>&2 2>>"$times"
}

if [ "$build" = yes ]; then
  timed configure cmake --preset release >/dev/null
  timed build cmake --build --preset release -j "$jobs" --target tst_Veltmoor_App veltmoor-server
fi
program=$tree/tests/tst_Veltmoor_App
if [ ! -x "$program" ]; then
  echo "crawl-optimized: $program is missing (run without --no-build)" >&2
  exit 1
fi
mkdir -p "$tree"
status=0
timed crawl env QT_QPA_PLATFORM=offscreen "$program" --gtest_filter='*Crawl*' >"$log" 2>&1 || status=$?
grep -E '^CRAWL |^\[  (PASSED|FAILED) ' "$log" || true
awk '{ printf "crawl-optimized: %-9s %7.0f s %7.0f processor s\n", $1, $2, $3 + $4 }' "$times"
if [ "$status" -ne 0 ]; then
  echo "crawl-optimized: the crawl failed (exit $status); its output is in $log" >&2
  exit "$status"
fi
echo "crawl-optimized: passed; its output is in $log"
