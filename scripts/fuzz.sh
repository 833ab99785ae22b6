#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one target, or all of them one after another, for the
# given number of seconds each:
#
#   scripts/fuzz.sh [target|all] [seconds]      (all and 60 s when not given)
#
# Each target starts from its seed corpus in fuzz/corpus/<target> and keeps what it finds in
# build/fuzz/corpus/<target>. A crash, a hang (over VELTMOOR_FUZZ_TIMEOUT seconds for one input,
# 1 by default), a sanitizer report or memory growth past 2 GB is saved under
# build/fuzz/crashes/<target>/, printed in hex, and fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
timeout=${VELTMOOR_FUZZ_TIMEOUT:-1}
jobs=${VELTMOOR_JOBS:-$(nproc)}

bash scripts/install-deps.sh clang libclang-rt-14-dev

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

fuzzdir=build/fuzz/fuzz
if [ "$target" = all ]; then
  targets=()
  for binary in "$fuzzdir"/fuzz_*; do targets+=("$(basename "$binary" | sed 's/^fuzz_//')"); done
else
  [ -x "$fuzzdir/fuzz_$target" ] || { echo "fuzz: no target named $target" >&2; exit 2; }
  targets=("$target")
fi

failed=()
for name in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$name
  crashes=build/fuzz/crashes/$name
  log=build/fuzz/logs/$name.log
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  options=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$crashes/")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  echo "fuzz: $name for $seconds s"
  stamp=$(mktemp)
  status=0
  LSAN_OPTIONS=suppressions=fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS} \
    "$fuzzdir/fuzz_$name" "${options[@]}" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | sed "s/^/fuzz: $name /" || true
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    echo "fuzz: $name FAILED (exit $status); the report:" >&2
    grep -v -E '^(#[0-9]+|INFO:|stat::)' "$log" | tail -n 60 >&2 || true
    find "$crashes" -type f -newer "$stamp" | while read -r input; do
      echo "fuzz: input $input (hex):" >&2
      od -An -tx1 -v "$input" >&2
    done
  fi
  rm -f "$stamp"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each without a finding"
