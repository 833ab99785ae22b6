#!/usr/bin/env bash
# Runs every benchmark of a frame (an animation or scroll step: budget 8.3 ms, one frame at 120 Hz) and of a
# screen opened or laid out anew (budget 16.7 ms, one frame at 60 Hz) in the release build, and prints a
# table: the median of the repetitions (the time of the thread that lays out and draws, judged; the wall
# clock beside it, which on a busy machine also counts the neighbours), the budget, the aim (three quarters of the budget, room for a noisy
# machine) and whether it holds. A benchmark over its budget is run once more on its own (the machine is
# shared; a neighbour's build can land in one run) and the table says so.
#
#   scripts/frame-budgets.sh [--no-build] [--repetitions N] [PATTERN]
#
# PATTERN (an extended regular expression) keeps only the rows whose program or benchmark matches it.
# Exit status: 0 when every median is within its budget, 1 otherwise. On a shared machine, pin it:
#   taskset -c 2-14 scripts/frame-budgets.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=yes
repetitions=3
pattern=
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=no ;;
    --repetitions)
      repetitions=$2
      shift
      ;;
    -h | --help)
      sed -n '2,12p' "$0"
      exit 0
      ;;
    *) pattern=$1 ;;
  esac
  shift
done

# program  benchmark (as the program names it, arguments included)  kind
catalogue=$(
  cat <<'LIST'
DimFade             BM_DimFadeFrame/0                                  frame
DimFade             BM_DimFadeFrame/1                                  frame
TabletModal         BM_BackdropFadeFrame                               frame
TabletModal         BM_SearchMenuSlideFrame                            frame
TabletStateChange   BM_BackHome                                        frame
TabletStateChange   BM_PushListingState                                screen
Animations          BM_SearchMenuFrame                                 frame
Animations          BM_StreetSignFlipFrame                             frame
Animations          BM_ProgressHUDFrame                                frame
Animations          BM_AlertFrame                                      frame
Animations          BM_TagBubblesFrame                                 frame
Animations          BM_DataSetButtonsFrame                             frame
Animations          BM_ChartCatalogueSlideDownFrame                    frame
NewListingPhotos    BM_NewListingPhotosAScreenAtATime                  frame
PhotoGrid           BM_PhotoGridAScreenAtATime                         frame
ChatThread          BM_ScrollAScreenAtATime                            frame
ReportWizard        BM_ReportWizardReloadAfterMove                     frame
ReportWizard        BM_ReportWizardOpenListingStep                     screen
ResultsList         ScrollAThousandRowsAScreenAtATime                  frame
SearchCells         BM_ScrollSearchCardsAScreenAtATime                 frame
TableScrolling      ScrollTenThousandRowsAScreenAtATime                frame
MapFrame            PanAcrossTheCityWith2000Markers/13                 frame
MapFrame            PanAcrossTheCityWith2000Markers/16                 frame
MarketReport        BM_ReorderFrame                                    frame
MarketReport        BM_ChartGridAScreenAtATime                         frame
Calculator          SalePriceMoveToThePaintedFrame/tablet:0            frame
Calculator          SalePriceMoveToThePaintedFrame/tablet:1            frame
CalendarPickers     BM_CalendarPageAMonthAndDraw                       frame
BoundaryCanvas      BM_HandleDragStep                                  frame
BoundaryCanvas      BM_CameraRestRedraw                                screen
CoachMarks          OverlayFrameOverTheResultsList                     frame
CoachMarks          StepChange                                         screen
ContactList         BM_ScrollAScreenAtATime                            frame
DiscussionInbox     BM_ScrollAScreenAtATime                            frame
TagEditor           BM_ScrollTagsAScreenAtATime                        frame
TaggedItems         ScrollAThousandItemsAScreenAtATime                 frame
DetailList          ScrollTheFirstPageAScreenAtATime                   frame
NeighborhoodSearch  BM_ScrollFilteredNeighborhoodsAScreenAtATime       frame
ScreenScrolls       BM_AddressSearchAScreenAtATime/tablet:0            frame
ScreenScrolls       BM_AddressSearchAScreenAtATime/tablet:1            frame
ScreenScrolls       BM_OpenHousesAScreenAtATime                        frame
ScreenScrolls       BM_ListingHistoryAScreenAtATime                    frame
ScreenScrolls       BM_UnitHistoryAScreenAtATime                       frame
ScreenScrolls       BM_ListingDetailAScreenAtATime                     frame
ScreenScrolls       BM_BuildingDetailAScreenAtATime                    frame
ScreenScrolls       BM_RecordedSalesAScreenAtATime                     frame
ScreenScrolls       BM_SavedSearchesAScreenAtATime                     frame
ScreenScrolls       BM_ClientGroupsAScreenAtATime                      frame
ScreenScrolls       BM_ClientGroupPickerAScreenAtATime                 frame
ScreenScrolls       BM_ChartCatalogueAScreenAtATime                    frame
SearchForm          BM_OpenSearchForm                                  screen
TagEditor           BM_TwoHundredBubblesInTitleOrder                   screen
ListingDetailOpen   OpenListingDetail                                  screen
ChartCells          BM_CarouselOfTwo                                   screen
DetailList          FirstPageShownAndPainted                           screen
DetailList          SecondPageAppendedAndPainted                       screen
Compare             OpenTheScreenWithSixToItsFirstFrame                screen
Account             BM_AccountPanelToFirstFrame                        screen
SavedSearchList     BM_ReadAnswerAndConfigureFirstScreen               screen
LIST
)
if [ -n "$pattern" ]; then
  catalogue=$(grep -E -- "$pattern" <<<"$catalogue" || true)
  [ -n "$catalogue" ] || {
    echo "frame-budgets: no benchmark matches '$pattern'" >&2
    exit 2
  }
fi
programs=$(awk '{ print $1 }' <<<"$catalogue" | awk '!seen[$0]++')

if [ "$build" = yes ]; then
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  targets=()
  for p in $programs; do targets+=("bench_$p"); done
  cmake --build --preset release -j 4 --target veltmoor-server "${targets[@]}"
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# One run of `program` for the benchmarks named, its results in JSON at `file`.
run() {
  local program=$1 file=$2
  shift 2
  local names=() name
  for name in "$@"; do names+=("$(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$name")"); done
  local filter
  # A benchmark's full name goes on with what its registration fixed (/iterations:20, /repeats:5).
  filter="^($(
    IFS='|'
    echo "${names[*]}"
  ))(/|\$)"
  echo "frame-budgets: bench_$program" >&2
  "build/release/bench/bench_$program" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$file" --benchmark_out_format=json >/dev/null
}

for p in $programs; do
  mapfile -t names < <(awk -v p="$p" '$1 == p { print $2 }' <<<"$catalogue")
  run "$p" "$out/$p.json" "${names[@]}" || echo "frame-budgets: bench_$p failed" >&2
done

# The table; the names of the benchmarks over their budget go to `$out/over`.
table() {
  python3 - "$out" "$1" <<'PY'
import json, os, re, sys

folder, final = sys.argv[1], sys.argv[2] == "final"
budgets = {"frame": 8.3, "screen": 16.7}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
rows = [line.split() for line in open(os.path.join(folder, "catalogue")) if line.strip()]

def medians(path):
    found = {}
    if not os.path.exists(path):
        return found
    with open(path) as f:
        text = f.read()
    try:
        data = json.loads(text)
    except ValueError:
        # A program that failed part way left its file unfinished: what it finished still counts.
        text = text[: text.rfind("}") + 1] if "}" in text else ""
        try:
            data = json.loads(text + "]}")
        except ValueError:
            return found
    for b in data.get("benchmarks", []):
        name = re.sub(r"/(iterations|repeats|min_time|real_time|manual_time)(:[^/]*)?", "", b["run_name"])
        if b.get("error_occurred"):
            found[name] = None
            continue
        if b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration" and name not in found):
            # The time of the thread that lays out and draws: no frame or screen measured here waits for
            # anything, and on a shared machine the wall clock also counts the neighbours' work.
            unit = scale[b.get("time_unit", "ns")]
            found[name] = (b["cpu_time"] * unit, b["real_time"] * unit)
    return found

over = []
print(f"{'benchmark':<58} {'kind':<6} {'median':>8} {'(wall)':>8} {'budget':>7} {'aim':>6}  verdict")
print("-" * 110)
for program, name, kind in rows:
    budget = budgets[kind]
    aim = budget * 0.75
    value = medians(os.path.join(folder, program + ".json")).get(name)
    again = os.path.exists(os.path.join(folder, f"{program}.{name.replace('/', '_')}.again.json"))
    if again:
        value = medians(os.path.join(folder, f"{program}.{name.replace('/', '_')}.again.json")).get(name, value)
    label = f"{program}/{name}"
    if value is None:
        print(f"{label:<58} {kind:<6} {'-':>8} {'-':>8} {budget:>7.1f} {aim:>6.1f}  NOT RUN")
        over.append((program, name))
        continue
    value, wall = value
    verdict = "ok" if value <= aim else ("within budget, above aim" if value <= budget else "OVER BUDGET")
    if again:
        verdict += " (run again)"
    if value > budget:
        over.append((program, name))
    print(f"{label:<58} {kind:<6} {value:>8.2f} {wall:>8.2f} {budget:>7.1f} {aim:>6.1f}  {verdict}")
with open(os.path.join(folder, "over"), "w") as f:
    for program, name in over:
        f.write(f"{program} {name}\n")
PY
}

printf '%s\n' "$catalogue" >"$out/catalogue"
table first >/dev/null
if [ -s "$out/over" ]; then
  while read -r p name; do
    echo "frame-budgets: $p/$name is over its budget; running it again on its own" >&2
    run "$p" "$out/$p.${name//\//_}.again.json" "$name" || true
  done <"$out/over"
fi
echo
table final
[ ! -s "$out/over" ]
