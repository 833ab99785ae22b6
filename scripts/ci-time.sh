#!/usr/bin/env bash
# Times the continuous integration run (.ci/run) as it runs on a developer's small machine: a fresh
# clone of the current commit in a temporary folder, pinned to two cores (so that nproc answers 2)
# and, unless told otherwise, with an empty compiler cache. Prints the time of every stage and the
# total, each with the processor time its processes used (which other work on the machine hardly
# changes, where it stretches the elapsed time). The clone, its build trees and the empty cache are
# removed at the end.
#
#   scripts/ci-time.sh [--cores LIST] [--ccache DIR] [--log FILE] [REF]
#
#   --cores LIST   the cores to pin the run to, as taskset takes them (0,1 by default)
#   --ccache DIR   use (and keep) this cache folder instead of an empty one: a run into a new folder
#                  is cold and fills it, a second run with the same folder shows the warm case
#   --log FILE     keep the run's whole output there (otherwise only its end, on failure), and on a failure
#                  the walk's logs in FILE's name less its extension, with -walk
#   REF            the commit to clone (HEAD by default)
set -euo pipefail
cd "$(dirname "$0")/.."

cores=0,1
cache=
log=
ref=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --ccache) cache=$2; shift 2 ;;
    --log) log=$2; shift 2 ;;
    -*) echo "usage: scripts/ci-time.sh [--cores LIST] [--ccache DIR] [--log FILE] [REF]" >&2; exit 2 ;;
    *) ref=$1; shift ;;
  esac
done
commit=$(git rev-parse --verify "$ref^{commit}")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/veltmoor-ci-time.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
if [ -z "$cache" ]; then
  cache=$tmp/ccache
  kind=cold
elif [ -n "$(ls -A "$cache" 2>/dev/null)" ]; then
  kind=warm
else
  kind=cold
fi
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
# A new cache gets room for a whole run (ccache's default of 5 GB would drop its first objects).
if [ "$kind" = cold ] && command -v ccache >/dev/null; then
  CCACHE_DIR=$cache ccache --set-config max_size=20G
fi

git clone --quiet --no-checkout "$(git rev-parse --path-format=absolute --git-common-dir)" "$tmp/clone"
git -C "$tmp/clone" checkout --quiet --detach "$commit"

echo "ci-time: $(git log -1 --format='%h %s' "$commit" | cut -c1-90)"
echo "ci-time: $kind cache ($cache), cores $cores ($(taskset -c "$cores" nproc) for nproc), started $(date -u +%H:%M:%S) UTC,"
echo "ci-time: load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc --all) cores (other work stretches the times, hardly the cpu times)"
# The cache's counters start from zero, so that the end can tell how much of this run it served.
if command -v ccache >/dev/null; then
  CCACHE_DIR=$cache ccache --zero-stats >/dev/null
fi
stages=$tmp/stages
: >"$stages"
start=$SECONDS
status=0
taskset -c "$cores" env CCACHE_DIR="$cache" VELTMOOR_STAGE_LOG="$stages" bash "$tmp/clone/.ci/run" \
  >"$tmp/run.log" 2>&1 || status=$?
total=$((SECONDS - start))
[ -z "$log" ] || cp "$tmp/run.log" "$log"
# A failed run keeps the walk's logs (the app's, the server's, what a stalled app's threads did) beside it.
if [ "$status" -ne 0 ] && [ -n "$log" ]; then
  for dir in "$tmp"/clone/build/*/walk/*/; do
    [ -d "$dir" ] || continue
    keep="${log%.*}-walk/$(basename "$(dirname "$(dirname "$dir")")")-$(basename "$dir")"
    mkdir -p "$keep"
    cp "$dir"/*.log "$dir"/*.txt "$keep/" 2>/dev/null || true
  done
fi

# Sizes of the build trees, before they go.
for tree in debug fuzz-check asan; do
  [ -d "$tmp/clone/build/$tree" ] && echo "size $(du -sm "$tmp/clone/build/$tree" | cut -f1)M build/$tree"
done >"$tmp/sizes"

mmss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
# A stage's seconds (column 2) or processor seconds (column 3), over every line with its name.
sum() { awk -v s="$1" -v c="$2" '$1 == s { t += $c } END { print t + 0 }' "$stages"; }
line() { printf 'ci-time: %-12s %8s %10s\n' "$1" "$(mmss "$2")" "$(mmss "$3")"; }
printf 'ci-time: %-12s %8s %10s\n' stage time "cpu time"
for s in deps configure build tests walk; do
  grep -q "^$s " "$stages" && line "$s" "$(sum "$s" 2)" "$(sum "$s" 3)"
done
if grep -q '^fuzz ' "$stages"; then
  # The fuzz build runs beside the tests and the walk, after the benchmarks' (its time overlaps
  # theirs); what the run still waited for the two after the walk is the wait, whose processor time
  # is the whole side build's.
  line "fuzz build" "$(sum fuzz-build 2)" "$(sum fuzz-build 3)"
  line "  (waited)" "$(sum side-build-wait 2)" "$(sum side-build-wait 3)"
  line "fuzz check" "$(sum fuzz 2)" "$(sum fuzz 3)"
fi
# The sanitized suite runs only where the run has the cores (scripts/test.sh): not at all on two.
grep -q '^asan ' "$stages" && line "asan" "$(sum asan 2)" "$(sum asan 3)"
times >"$tmp/times"
line total "$total" "$(tail -n 1 "$tmp/times" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%d", t }')"
if command -v ccache >/dev/null; then
  CCACHE_DIR=$cache ccache --print-stats | awk '
    { v[$1] = $2 }
    END {
      hits = v["direct_cache_hit"] + v["preprocessed_cache_hit"]; misses = v["cache_miss"]
      printf "ci-time: compiler cache: %d hits (%d direct), %d misses", hits, v["direct_cache_hit"], misses
      if (hits + misses > 0) printf " (%.1f %% hits)", 100 * hits / (hits + misses)
      printf "\n"
    }'
fi
echo "ci-time: load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc --all) cores"
sed 's/^size /ci-time: size of /' "$tmp/sizes"
if [ "$status" -ne 0 ]; then
  echo "ci-time: the run FAILED (exit $status); its end:" >&2
  tail -n 60 "$tmp/run.log" >&2
  exit "$status"
fi
echo "ci-time: passed"
