#!/usr/bin/env bash
# The whole suite at days ahead: which tests fail only because of the day they run on.
#
#   scripts/date-sweep.sh 2027-06-15 2028-02-29      each day at noon (UTC), beside the day it is now
#   scripts/date-sweep.sh --skip App 2027-06-15      leave out the programs whose names hold App
#
# The sample market's days are fixed and the suite runs for months after them, so a check that compares
# the day with them is a failure waiting for its day. Each test program of build/debug runs once, whole,
# under libfaketime at each day (the monotonic clock left real, so that waits and time-outs stay as they
# are), one program at a time a day, the days side by side beside a run at the real day (never more
# than four processes at once: a sweep of them all at once ran out of memory). A test that failed
# there runs again alone, in a process of its own, at that day and at the real day: what fails alone at a
# day ahead and passes alone today is listed as failing because of the day; the rest (a test that failed
# only beside the others of its program, or fails today as well) is listed apart. Logs in
# build/debug/date-sweep/<day>/. The gate's own check of this kind, a small set a year ahead, is ctest's
# label "dates" (tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help | "")
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
    exit 0 ;;
esac

skip=()
while [ "${1:-}" = --skip ]; do
  skip+=("$2")
  shift 2
done
days=("$@")
if [ ${#days[@]} -gt 3 ]; then
  echo "date-sweep: at most three days at once (each beside the real day's run)" >&2
  exit 2
fi
command -v faketime >/dev/null || { echo "date-sweep: faketime is missing (scripts/install-deps.sh)" >&2; exit 2; }

out=build/debug/date-sweep
programs=()
for p in build/debug/tests/tst_*; do
  [ -x "$p" ] && [ -f "$p" ] || continue
  name=$(basename "$p")
  for s in "${skip[@]}"; do
    [[ "$name" == *"$s"* ]] && continue 2
  done
  programs+=("$p")
done
[ ${#programs[@]} -gt 0 ] || { echo "date-sweep: no test programs in build/debug/tests" >&2; exit 2; }

# `at DAY COMMAND...`: the command at noon of DAY, or at the real time for "today".
at() {
  local day=$1
  shift
  if [ "$day" = today ]; then
    QT_QPA_PLATFORM=offscreen nice -n 19 "$@"
  else
    QT_QPA_PLATFORM=offscreen FAKETIME_DONT_FAKE_MONOTONIC=1 nice -n 19 faketime -f "@$day 12:00:00" "$@"
  fi
}

sweep() {
  local day=$1 folder="$out/$1"
  rm -rf "$folder"
  mkdir -p "$folder"
  for p in "${programs[@]}"; do
    at "$day" timeout 2400 "$p" --gtest_brief=1 >"$folder/$(basename "$p").log" 2>&1 || true
  done
}

pids=()
for day in today "${days[@]}"; do
  sweep "$day" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

# The failures of a day's logs, as "program test".
failures() {
  local log
  for log in "$out/$1"/*.log; do
    sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_./]*\) (.*/\1/p' "$log" | sed "s|^|$(basename "$log" .log) |"
  done | sort -u
}

status=0
for day in "${days[@]}"; do
  echo "== $day"
  dated=() other=()
  while read -r program test; do
    [ -n "$test" ] || continue
    if ! at "$day" "build/debug/tests/$program" --gtest_brief=1 --gtest_filter="$test" >>"$out/$day/alone.log" 2>&1; then
      if at today "build/debug/tests/$program" --gtest_brief=1 --gtest_filter="$test" >>"$out/today/alone.log" 2>&1; then
        dated+=("$program $test")
      else
        other+=("$program $test (fails today too)")
      fi
    else
      other+=("$program $test (passes alone)")
    fi
  done < <(failures "$day")
  if [ ${#dated[@]} -eq 0 ]; then
    echo "failing because of the day: none"
  else
    status=1
    echo "failing because of the day:"
    printf '  %s\n' "${dated[@]}"
  fi
  if [ ${#other[@]} -gt 0 ]; then
    echo "failed in the sweep for another cause:"
    printf '  %s\n' "${other[@]}"
  fi
done
exit "$status"
