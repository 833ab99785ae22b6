#!/usr/bin/env bash
# Times the continuous integration run (.ci/run) as it runs on a developer's small machine: a fresh
# clone of the current commit in a temporary folder, pinned to two cores (so that nproc answers 2)
# and, unless told otherwise, with an empty compiler cache. Prints the time of every stage and the
# total; the clone, its build trees and the empty cache are removed at the end.
#
#   scripts/ci-time.sh [--cores LIST] [--ccache DIR] [--log FILE] [REF]
#
#   --cores LIST   the cores to pin the run to, as taskset takes them (0,1 by default)
#   --ccache DIR   use (and keep) this cache folder instead of an empty one: a run into a new folder
#                  is cold and fills it, a second run with the same folder shows the warm case
#   --log FILE     keep the run's whole output there (otherwise only its end, on failure)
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

git clone --quiet --no-checkout "$(git rev-parse --path-format=absolute --git-common-dir)" "$tmp/clone"
git -C "$tmp/clone" checkout --quiet --detach "$commit"

echo "ci-time: $(git log -1 --format='%h %s' "$commit" | cut -c1-90)"
echo "ci-time: $kind cache ($cache), cores $cores ($(taskset -c "$cores" nproc) for nproc), started $(date -u +%H:%M:%S) UTC"
stages=$tmp/stages
: >"$stages"
start=$SECONDS
status=0
taskset -c "$cores" env CCACHE_DIR="$cache" VELTMOOR_STAGE_LOG="$stages" bash "$tmp/clone/.ci/run" \
  >"$tmp/run.log" 2>&1 || status=$?
total=$((SECONDS - start))
[ -z "$log" ] || cp "$tmp/run.log" "$log"

# Sizes of the build trees, before they go.
for tree in debug fuzz; do
  [ -d "$tmp/clone/build/$tree" ] && echo "size $(du -sm "$tmp/clone/build/$tree" | cut -f1)M build/$tree"
done >"$tmp/sizes"

mmss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
seconds() { awk -v s="$1" '$1 == s { t += $2 } END { print t + 0 }' "$stages"; }
fuzz=$(seconds fuzz)
fuzzbuild=$(seconds fuzz-build)
for s in deps configure build tests walk; do
  grep -q "^$s " "$stages" && printf 'ci-time: %-12s %8s\n' "$s" "$(mmss "$(seconds "$s")")"
done
if grep -q '^fuzz ' "$stages"; then
  printf 'ci-time: %-12s %8s\n' "fuzz build" "$(mmss "$fuzzbuild")"
  printf 'ci-time: %-12s %8s\n' "fuzz check" "$(mmss $((fuzz - fuzzbuild)))"
fi
printf 'ci-time: %-12s %8s\n' total "$(mmss "$total")"
sed 's/^size /ci-time: size of /' "$tmp/sizes"
if [ "$status" -ne 0 ]; then
  echo "ci-time: the run FAILED (exit $status); its end:" >&2
  tail -n 60 "$tmp/run.log" >&2
  exit "$status"
fi
echo "ci-time: passed"
