#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and either explores with them or runs the repeatable check:
#
#   scripts/fuzz.sh [target|all] [seconds]      explore, all and 60 s each when not given
#   scripts/fuzz.sh --check [target|all]        the check scripts/test.sh runs
#
# Exploring, each target starts from its seed corpus in fuzz/corpus/<target> and keeps what it
# finds in build/fuzz/corpus/<target>; a crash, a hang (over VELTMOOR_FUZZ_TIMEOUT seconds for one
# input, 1 by default), a sanitizer report or memory growth past 2 GB is saved under
# build/fuzz/crashes/<target>/, printed in hex, and fails the command. How far it gets depends on
# the time and the machine, so a run may find what an earlier one did not.
#
# The check repeats itself, so the same sources give the same answer: it replays every input of
# fuzz/corpus/<target> (the seeds and the kept findings), then runs VELTMOOR_FUZZ_RUNS executions
# (10000 by default) from the fixed seed VELTMOOR_FUZZ_SEED (1), starting again from the corpus
# alone each time. Only an input over VELTMOOR_FUZZ_TIMEOUT seconds (30 here) counts as a hang, so
# a stalled machine is no finding. What it finds goes to build/fuzz-check/check/crashes/<target>/.
# (The push-message and stand-in targets follow threads and the clock, so their runs differ a little.)
# The HTTP layer's target talks to a real server over loopback and waits for each connection's end,
# so its inputs cost wall time rather than processor time: it runs a fifth of the others' number.
#
# The two build apart: exploring wants many runs a second, so the fuzz preset (build/fuzz) is
# optimized; the check runs a fixed number and is built on every change, so the fuzz-check preset
# (build/fuzz-check) is not: it builds in about 70 % of the processor time and runs 10000 inputs in
# about three times as long, which together is less.
#
# The targets are fuzz/targets/*.cpp (each named after its file), their seeds fuzz/corpus/<target>/ and
# their dictionaries fuzz/dict/. A finding mended keeps its input in fuzz/corpus/<target>/, named after
# what it found, so that every later check replays it. The fuzz build compiles only the app sources the
# decoders reach (fuzz/app-sources.cmake): when its link misses a symbol, run python3 fuzz/list-sources.py
# after a debug build. A target may use 2 GB of memory at most.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help)
    # This file's opening comment.
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
    exit 0 ;;
esac

mode=explore
if [ "${1:-}" = --check ]; then
  mode=check
  shift
fi
# --build-only builds the targets and stops; --no-build uses what such a build left (scripts/test.sh
# builds them beside the tests and the walk, then checks).
build=yes
case "${1:-}" in
  --build-only) build=only; shift ;;
  --no-build) build=no; shift ;;
esac
target=${1:-all}
seconds=${2:-60}
runs=${VELTMOOR_FUZZ_RUNS:-10000}
seed=${VELTMOOR_FUZZ_SEED:-1}
if [ "$mode" = check ]; then
  timeout=${VELTMOOR_FUZZ_TIMEOUT:-30}
else
  timeout=${VELTMOOR_FUZZ_TIMEOUT:-1}
fi
jobs=${VELTMOOR_JOBS:-$(nproc)}
preset=fuzz
[ "$mode" = explore ] || preset=fuzz-check
tree=build/$preset

if [ "$build" != no ]; then
  bash scripts/install-deps.sh clang libclang-rt-14-dev
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # The build's seconds and processor seconds, for scripts/ci-time.sh (which times the check as a whole).
  if [ -n "${VELTMOOR_STAGE_LOG:-}" ]; then
    times >"$VELTMOOR_STAGE_LOG.fuzz-times"
    cpu=$(tail -n 1 "$VELTMOOR_STAGE_LOG.fuzz-times" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t }')
    rm -f "$VELTMOOR_STAGE_LOG.fuzz-times"
    echo "fuzz-build $((SECONDS - start)) $cpu" >>"$VELTMOOR_STAGE_LOG"
  fi
  [ "$build" = only ] && exit 0
fi

fuzzdir=$tree/fuzz
if [ "$target" = all ]; then
  targets=()
  for binary in "$fuzzdir"/fuzz_*; do targets+=("$(basename "$binary" | sed 's/^fuzz_//')"); done
else
  [ -x "$fuzzdir/fuzz_$target" ] || { echo "fuzz: no target named $target" >&2; exit 2; }
  targets=("$target")
fi

# The check's runs must not depend on chance: Qt seeds its hashes at random in every process, and
# some paths through the code follow the addresses things get, which differ from run to run unless
# the system lets a process keep one layout.
launcher=()
if [ "$mode" = check ]; then
  export QT_HASH_SEED=0
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    launcher=(setarch "$(uname -m)" -R)
  else
    echo "fuzz: this system keeps no fixed address layout; runs may differ slightly between checks" >&2
  fi
fi
export LSAN_OPTIONS=suppressions=fuzz/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}

# Runs one target with the given arguments into its log; on failure prints the report and every
# input saved to the crash folder since, in hex, and answers false.
run() {
  local name=$1 log=$2 crashes=$3
  shift 3
  local stamp status=0
  stamp=$(mktemp)
  mkdir -p "$crashes" "$(dirname "$log")"
  "${launcher[@]}" "$fuzzdir/fuzz_$name" -rss_limit_mb=2048 -timeout="$timeout" -artifact_prefix="$crashes/" "$@" >"$log" 2>&1 \
    || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name FAILED (exit $status); the report:" >&2
    grep -v -E '^(#[0-9]+|INFO:|stat::|Running: |Executed )' "$log" | tail -n 60 >&2 || true
    find "$crashes" -type f -newer "$stamp" | while read -r input; do
      echo "fuzz: input $input (hex):" >&2
      od -An -tx1 -v "$input" >&2
    done
  fi
  rm -f "$stamp"
  return "$status"
}

stats() {
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$2" | sed "s/^/fuzz: $1 /" || true
}

dictionary() {
  dict=()
  [ -f "fuzz/dict/$1.dict" ] && dict=(-dict="fuzz/dict/$1.dict")
  return 0
}

# The check of one target: its corpus replayed, then the runs from the seed, into its own corpus folder.
check_one() {
  local name=$1 inputs crashes scratch
  dictionary "$name"
  inputs=(fuzz/corpus/"$name"/*)
  local target_runs=$runs
  [ "$name" != server_http ] || target_runs=$((runs / 5))
  echo "fuzz: $name: replaying ${#inputs[@]} input(s), then $target_runs runs from seed $seed"
  crashes=$tree/check/crashes/$name
  run "$name" "$tree/check/logs/$name.replay.log" "$crashes" "${inputs[@]}" || return 1
  # New inputs go to a folder emptied first, so every check starts from the same corpus.
  scratch=$tree/check/corpus/$name
  rm -rf "$scratch"
  mkdir -p "$scratch"
  run "$name" "$tree/check/logs/$name.log" "$crashes" -runs="$target_runs" -seed="$seed" -reload=0 \
    -print_final_stats=1 "${dict[@]}" "$scratch" "fuzz/corpus/$name" || return 1
  stats "$name" "$tree/check/logs/$name.log"
}

failed=()
if [ "$mode" = explore ]; then
  for name in "${targets[@]}"; do
    dictionary "$name"
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    echo "fuzz: $name for $seconds s"
    run "$name" "build/fuzz/logs/$name.log" "build/fuzz/crashes/$name" -max_total_time="$seconds" \
      -print_final_stats=1 "${dict[@]}" "$corpus" "fuzz/corpus/$name" || failed+=("$name")
    stats "$name" "build/fuzz/logs/$name.log"
  done
else
  # A target's check is one process on one core and asks for no other, so VELTMOOR_JOBS of them run at
  # once; each one's lines are printed together, in the targets' order, once it is done.
  out=$tree/check/out
  rm -rf "$out"
  mkdir -p "$out"
  for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    ( status=0; check_one "$name" >"$out/$name.txt" 2>&1 || status=$?; echo "$status" >"$out/$name.status" ) &
  done
  wait
  for name in "${targets[@]}"; do
    cat "$out/$name.txt"
    [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ] || failed+=("$name")
  done
fi

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
if [ "$mode" = check ]; then
  echo "fuzz: ${#targets[@]} target(s) replayed their corpus and ran $runs runs from seed $seed without a finding"
else
  echo "fuzz: ${#targets[@]} target(s) ran ${seconds} s each without a finding"
fi
