#!/usr/bin/env bash
# Installs what is missing, configures and builds everything, then runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

# `stage NAME command...` runs a command as one stage of the run; with VELTMOOR_STAGE_LOG set (as
# scripts/ci-time.sh does) it adds the stage's name, its seconds and the processor seconds its
# processes used to that file.
stage() {
  local name=$1 start=$SECONDS before after
  shift
  [ -z "${VELTMOOR_STAGE_LOG:-}" ] || { times >"$VELTMOOR_STAGE_LOG.times"; before=$(cpu_seconds); }
  "$@"
  [ -z "${VELTMOOR_STAGE_LOG:-}" ] || {
    times >"$VELTMOOR_STAGE_LOG.times"
    after=$(cpu_seconds)
    echo "$name $((SECONDS - start)) $((after - before))" >>"$VELTMOOR_STAGE_LOG"
  }
}
# The user and system seconds of the finished child processes, from the last line `times` wrote.
cpu_seconds() {
  tail -n 1 "$VELTMOOR_STAGE_LOG.times" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t }'
}

stage deps bash scripts/install-deps.sh

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer: the asan preset, its own full
# build in build/asan, its tests one a core at most (the sanitizers keep a test busy), each a process of
# its own (600 s at most); any report ends its test's process and so fails the run, a leak included.
sanitized_suite() {
  local jobs=$1 heaviest free memory
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  # One test a core, as many as the memory holds: every test asks ctest for the megabytes it holds at its
  # peak under the sanitizers, its stand-in included (TEST_WEIGHTS in tests/CMakeLists.txt: about two
  # gigabytes for a test with a seeded stand-in, a few hundred megabytes for most others), of the resource
  # "memory" offered here: nine tenths of the memory free now, or VELTMOOR_ASAN_MEMORY_MB where that is
  # less (a machine shared with other work). A machine short of memory runs fewer tests at once, and
  # always has room for the heaviest (alone, at worst): it runs the suite more slowly rather than failing it.
  read -r heaviest <build/asan/test-memory.txt
  free=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  memory=$((free * 9 / 10))
  [ -z "${VELTMOOR_ASAN_MEMORY_MB:-}" ] || [ "$memory" -le "$VELTMOOR_ASAN_MEMORY_MB" ] || memory=$VELTMOOR_ASAN_MEMORY_MB
  [ "$memory" -ge "$heaviest" ] || memory=$heaviest
  printf '{ "version": { "major": 1, "minor": 0 }, "local": [ { "memory": [ { "id": "free", "slots": %d } ] } ] }\n' \
    "$memory" >build/asan/test-resources.json
  echo "test: the sanitized suite, up to $jobs tests at once in $memory MB ($free MB free)"
  suite asan -j "$jobs" --resource-spec-file "$PWD/build/asan/test-resources.json"
}

# `suite PRESET ctest-arguments...`: the preset's tests; where some fail, the lines that say why are
# repeated after ctest's summary (scripts/failed-tests.py), where a reader of the run's end finds them.
suite() {
  local preset=$1 status=0
  shift
  ctest --preset "$preset" "$@" || status=$?
  [ "$status" -eq 0 ] || python3 scripts/failed-tests.py "build/$preset" || true
  return "$status"
}

# `scripts/test.sh --asan`: that suite alone.
if [ "${1:-}" = "--asan" ]; then
  sanitized_suite "${VELTMOOR_JOBS:-$(nproc)}"
  exit
fi

preset=${VELTMOOR_PRESET:-debug}
jobs=${VELTMOOR_JOBS:-$(nproc)}

stage configure cmake --preset "$preset"
stage build cmake --build --preset "$preset" -j "$jobs"

# The benchmark programs (outside a debug tree's default build) and then the fuzz targets (their own
# build, with clang and the sanitizers) are built beside the tests and the walk, at the lowest
# priority: those two wait on the app and the stand-in much of the time, and the cores of a small
# machine would otherwise idle then. The fuzz targets' packages come first, so that one apt runs at
# a time; the build's output is in build/side-build.log.
fuzz=yes
[ "${VELTMOOR_FUZZ_RUNS:-}" != 0 ] || fuzz=no
side=(cmake --build --preset "$preset" --target benchmarks -j "$jobs")
if [ "$fuzz" = yes ]; then
  bash scripts/install-deps.sh clang libclang-rt-14-dev
  side=(bash -c 'cmake --build --preset "$0" --target benchmarks -j "$1" && bash scripts/fuzz.sh --check --build-only' "$preset" "$jobs")
fi
mkdir -p build
# A new session is a scheduling group of its own (the kernel's autogroups), and a nice value counts only
# within its group: the side build's session takes the lowest priority for its group first, or it would
# take half of a two-core machine from the tests and the walk, whatever its processes' nice.
setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec nice -n 19 "$@"' side-build "${side[@]}" >build/side-build.log 2>&1 &
side_build=$!
trap '[ -z "$side_build" ] || kill -- "-$side_build" 2>/dev/null || true' EXIT
side_wait() {
  local status=0
  wait "$side_build" || status=$?
  side_build=
  [ "$status" -eq 0 ] || { tail -n 80 build/side-build.log >&2; echo "test: the benchmarks' or the fuzz targets' build failed (build/side-build.log)" >&2; }
  return "$status"
}

# Two tests a core: most of a test's time is spent waiting (on the stand-in, a timer, an animation's
# end), so one a core leaves the cores idle half the time; the suite passes at twice the cores on a
# machine whose every core is busy with other work besides.
export QT_QPA_PLATFORM=offscreen
stage tests suite "$preset" -j "$((jobs * 2))"

# Then the walk of the run command: the real program under a virtual display, driven from outside
# along each device's whole road, the steps of PHONE_ROAD and TABLET_ROAD in scripts/walk/__main__.py
# (screenshots in build/<preset>/walk/). The two devices walk at once, each on a display, a stand-in and
# a network of its own: a walk spends much of its time waiting for its app's animations, which leaves
# a processor idle that the other's app takes. Beside them walks the part of two apps at once
# (two-people: the client's phone and the agent's tablet against one stand-in, each one's work reaching
# the other's screens), the agent's phone asked about his clients' invitations (phone-consent), and a
# screen reader's road on both devices over the desktop's accessibility bus (reader), and sign-in, the four
# main tasks and the results map by keys alone on both devices (keys). Each walk's output
# comes in one piece once all are done (build/walk-<part>.log meanwhile).
walk_devices() {
  local device status=0 pids=()
  for device in phone tablet two-people phone-consent reader keys; do
    bash scripts/walk.sh --no-build "$device" >"build/walk-$device.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
  done
  cat build/walk-phone.log build/walk-tablet.log build/walk-two-people.log build/walk-phone-consent.log \
    build/walk-reader.log build/walk-keys.log
  return "$status"
}
stage walk walk_devices

# Then the fuzz check (scripts/fuzz.sh --check): every fuzz target replays its corpus, the kept
# findings among it, and runs VELTMOOR_FUZZ_RUNS executions (10000 by default; 0 skips the check)
# from a fixed seed. The same sources give the same answer on every run, so the check fails only
# where the sources changed; open-ended fuzzing is scripts/fuzz.sh. First the side build must be done.
stage side-build-wait side_wait
if [ "$fuzz" = yes ]; then
  stage fuzz bash scripts/fuzz.sh --check --no-build all
fi

# Last, the sanitized suite, where the machine has the cores for it: its build and its run cost about
# three times the debug tree's processor time, some 20 minutes of 15 cores but two hours of two, beyond
# a small machine's budget. It runs on a machine of 8 cores or more; VELTMOOR_ASAN_MIN_CORES moves that
# bound (0 runs it on any machine, a number above the machine's cores skips it).
asan_min_cores=${VELTMOOR_ASAN_MIN_CORES:-8}
if [ "$(nproc)" -ge "$asan_min_cores" ]; then
  stage asan sanitized_suite "$jobs"
else
  echo "test: skipped the sanitized suite (the asan preset): $(nproc) cores here, it runs on $asan_min_cores or more" \
    "(VELTMOOR_ASAN_MIN_CORES); scripts/test.sh --asan runs it alone"
fi
