#!/usr/bin/env bash
# Walks the run command itself: starts the stand-in server with a small seeded market and the real
# `veltmoor` program under a virtual display (Xvfb), drives it from outside with xdotool as a user
# would (clicks, typing, the wheel) and, after each step, checks what the app shows through its
# test-only view dump (VELTMOOR_VIEW_DUMP: every visible view with its text and its frame on the
# display). Each step keeps a screenshot under build/<preset>/walk/<device>/.
#
#   scripts/walk.sh [--no-build] [phone|tablet]...     # both devices by default
#   VELTMOOR_PRESET=asan scripts/walk.sh ...           # the sanitizers' build: any report fails the walk
#
# A step that does not show what it should fails the walk, which prints the step, the dump and the
# screenshot's path. Waits poll the dump for what they expect, with a time-out, never a fixed sleep.
#
# Each step also prints what the user waited for in it: the longest time from one of the walk's inputs
# (a click, a key, typing, the wheel, a drag let go) to the first view dump that shows what the walk
# waits for after it (or no longer shows what it waits to see go, or shows it on its way out, sliding or
# fading), taken from the dump file's own time; the clock starts when the display delivered the input,
# which the app writes beside the dump.
# Every step has a budget for that wait (300 ms unless STEP_BUDGETS_MS names another). The release build,
# which the run command runs (VELTMOOR_PRESET=release scripts/walk.sh), fails a step over its budget; the
# debug build, which the test command walks, prints each time beside its budget and fails none on time:
# a debug build on a loaded two-core machine takes one and a half to three times as long as the release
# build and says nothing of what a user waits for. VELTMOOR_WALK_BUDGETS=enforce|report chooses otherwise.
#
# VELTMOOR_WALK_DRIVER=python runs the same walk through its Python driver, scripts/walk/ (one reader of the
# view dump into records, one set of waits; the same steps, order, waits, budgets, screenshots and logs).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${VELTMOOR_WALK_DRIVER:-shell}" = python ]; then
  exec python3 -B scripts/walk "$@"
fi

# Steps whose screens are still being mended: they run and report, but their failure does not fail
# the walk (and a pending step that passes says so, so that it can leave this list).
PENDING_STEPS=()

# What a step may make the user wait (ms), where it is not the 300 ms of a screen, a modal, a listing or
# a building opening, a search applied or a save.
declare -A STEP_BUDGETS_MS=(
  # The charts tab's six tiles of the demo search, each a request of its own.
  [market-report-open]=1000
  [tablet-saved-searches]=1000
)
default_budget_ms=300

# Steps that make the user wait past their budget in the release build, each with what it waits for
# (none today: add a step here only with its reason). They print their time and the walk goes on; a slow
# step that comes within its budget says so, so that it can leave the list.
SLOW_STEPS=(
)

# The app runs on the virtual display's X server, whatever platform the caller's tests used.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

preset=${VELTMOOR_PRESET:-debug}
budgets=${VELTMOOR_WALK_BUDGETS:-}
if [ -z "$budgets" ]; then
  if [ "$preset" = release ]; then budgets=enforce; else budgets=report; fi
fi
build=yes
devices=()
for arg in "$@"; do
  case "$arg" in
    phone | tablet) devices+=("$arg") ;;
    --no-build) build=no ;;
    *)
      echo "usage: scripts/walk.sh [--no-build] [phone|tablet]..." >&2
      exit 2
      ;;
  esac
done
[ ${#devices[@]} -gt 0 ] || devices=(phone tablet)

bash scripts/install-deps.sh
# The test command has just built everything and says so with --no-build.
if [ "$build" = yes ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${VELTMOOR_JOBS:-$(nproc)}" --target veltmoor veltmoor-server
fi

# The app and the stand-in talk over loopback only, and what the app shows must not depend on the
# machine's own links (a build machine may have no route out, and the app then said "No Internet
# Connection" and refused to open a listing). Where it may, the walk runs in a network namespace of
# its own whose one link is loopback, so every machine walks the same network.
if [ -z "${VELTMOOR_WALK_ISOLATED:-}" ] && command -v ip >/dev/null && unshare -rn true 2>/dev/null; then
  VELTMOOR_WALK_ISOLATED=1 exec unshare -rn bash -c 'ip link set lo up && exec bash "$0" --no-build "${@:1}"' \
    "$0" "${devices[@]}"
fi

bin="$PWD/build/$preset"
# A sanitizer build reports into the app's and the server's logs and leaves the library leaks the test
# suite leaves (the same suppressions).
if [ "$preset" = asan ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0}
fi
walk_root="$bin/walk"
# The demo accounts' password for this walk's own database.
password="walk-$$-password"
# How long a step waits for what it expects (seconds); a sanitizer build runs several times slower.
step_timeout=${VELTMOOR_WALK_TIMEOUT:-20}
[ "$preset" != asan ] || step_timeout=${VELTMOOR_WALK_TIMEOUT:-60}
# How long the app may take to answer a dump: a quarter of that, whatever a step's own wait (a look with a
# short wait of its own still gives a slow app its time to answer).
dump_timeout=$((step_timeout / 4))

# ---- Processes ---------------------------------------------------------------------------------

pids=()
# The processes end in the reverse order of their start, each before the next is asked: the app before
# the server it talks to and the display it draws on. Asked together, the app could lose its display as
# it quit and leave through Qt's "X11 connection broke" exit instead of its own way out, whose teardown
# the sanitizers' build is there to check.
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    end_process "${pids[i]}"
  done
  pids=()
}

# Asks a process the walk started to end and waits for it. The app and the server end cleanly (status
# 0) when asked; any other status (a crash or an abort as either quit, a sanitizer's exit code, a death
# earlier in the walk) fails the walk, whatever their logs say.
end_process() {
  local pid=$1 status=0 name
  case "$pid" in
    "${app:-}") name=app ;;
    "${server:-}") name=server ;;
    *) name="" ;;
  esac
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || status=$?
  if [ -n "$name" ] && [ "$status" -ne 0 ]; then
    echo "walk: ${device:-}: the $name ended with status $status (its log: ${walk_dir:-}/$name.log)" >&2
    failures=$((failures + 1))
  fi
}
# A device's scratch folder goes too when the walk stops early (a failed start, an interrupt).
trap 'cleanup; [ -z "${work:-}" ] || rm -rf "$work"' EXIT

# Starts Xvfb on a free display of the given size, the first number from 0 that no other X server holds,
# unless VELTMOOR_WALK_DISPLAY names one (a number). The walk names the number and lets the server take
# its lock file: walks in network namespaces of their own still share /tmp, where the display's lock
# file and socket are, and the keyboard map the server compiles is named by the number too; a server
# left to pick its number itself (-displayfd) neither takes nor heeds the lock, and two walks at once
# both ran on :0.
start_display() {
  local size=$1 wanted=${VELTMOOR_WALK_DISPLAY:-} number xvfb
  wanted=${wanted#:}
  for number in $(if [ -n "$wanted" ]; then echo "$wanted"; else seq 0 63; fi); do
    # A lock file whose server still runs is another server's display (the server itself removes a lock
    # left by one that has gone, and refuses a number taken meanwhile).
    if [ -z "$wanted" ] && [ -e "/tmp/.X$number-lock" ] &&
      kill -0 "$(tr -dc 0-9 2>/dev/null <"/tmp/.X$number-lock")" 2>/dev/null; then
      continue
    fi
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
      kill -0 "$xvfb" 2>/dev/null || break
      # Ready once it holds the display's lock and answers. An answer before that may come from another
      # server that took the number first (through the socket file in /tmp, which a display of no server in
      # the walk's namespace falls back to); this one then ends, refused, and the next number is tried.
      if [ "$(tr -dc 0-9 2>/dev/null <"/tmp/.X$number-lock")" = "$xvfb" ] &&
        DISPLAY=":$number" command xdotool getdisplaygeometry >/dev/null 2>&1; then
        pids+=("$xvfb")
        xvfb_pid=$xvfb
        DISPLAY=":$number"
        export DISPLAY
        display_width=${size%x*}
        display_height=${size#*x}
        return 0
      fi
      sleep 0.1
    done
    # Ended (the number was taken just now: the next one) or did not answer within 10 s.
    kill -0 "$xvfb" 2>/dev/null && break
    wait "$xvfb" 2>/dev/null || true
    grep -q "already active" "$work/xvfb.log" || break
  done
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  cat "$work/xvfb.log" >&2
  echo "walk: Xvfb did not start" >&2
  return 1
}

# A GET of one of the stand-in's admin paths ("/__admin/…"), with the key this run's server wrote (the
# key goes to curl through its standard input, never on a command line).
admin_get() {
  printf 'X-Veltmoor-Admin-Key: %s\n' "$(cat "$work/admin-key")" | curl -fsS -H @- "$api$1"
}

# Starts the stand-in on a free port with a small seeded market of its own.
start_server() {
  local log="$work/server.log"
  "$bin/server/veltmoor-server" --port 0 --db "$work/market.sqlite" --seed --seed-size 600 --fast-hash \
    --demo-password "$password" --admin-key-file "$work/admin-key" >"$log" 2>&1 &
  pids+=($!)
  server=$!
  for _ in $(seq 1 300); do
    if grep -q 'listening on' "$log"; then
      api=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$log" | head -n 1)
      return 0
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log" >&2
  echo "walk: veltmoor-server did not start" >&2
  return 1
}

start_app() {
  local device=$1 home=${2:-home}
  # A fresh home for the app: no remembered user, search or prompt answer from another run.
  env XDG_DATA_HOME="$work/$home/data" XDG_CONFIG_HOME="$work/$home/config" XDG_CACHE_HOME="$work/$home/cache" \
    VELTMOOR_VIEW_DUMP="$dump" \
    VELTMOOR_STATIC_MAP_BASE_ADDRESS="$api" VELTMOOR_STATIC_MAP_API_KEY=stand-in-placeholder-key \
    VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS="$api/maps/marker.png" \
    "$bin/Veltmoor/veltmoor" --api "$api" --device "$device" >>"$work/app.log" 2>&1 &
  pids+=($!)
  app=$!
}

# Ends the app the walk started and starts it again in a home of its own, signed out.
restart_app() {
  local device=$1 home=$2 pid kept=()
  end_process "$app"
  for pid in "${pids[@]}"; do
    [ "$pid" = "$app" ] || kept+=("$pid")
  done
  pids=("${kept[@]}")
  start_app "$device" "$home"
  # A start is no input of the user's: nothing is timed from the last click of the app that went.
  input_ms=0
  input_before=0
  input_timed=yes
  window_geometry
}

# ---- What the user waits for ---------------------------------------------------------------------
# The time of the walk's last input (and of the one before) and whether a wait has been timed since; the
# longest wait of the step on show and what it waited for.
input_ms=0
input_before=0
input_timed=yes
step_wait_ms=0
step_wait_what=""

now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  now=$((t / 1000))
}

# Every input the walk gives goes through xdotool: an input starts the clock of the wait that follows.
xdotool() {
  local status=0
  command xdotool "$@" || status=$?
  case " $* " in
    *" click "* | *" mouseup "* | *" key "* | *" type "*)
      now_ms
      input_before=$input_ms
      input_ms=$now
      input_timed=no
      ;;
  esac
  return $status
}

# When the display delivered the walk's last input, as the app saw it (into `delivered`): xdotool returns
# some 100 ms after its click has landed. An older input than the walk's last one (the app has not had it
# yet) or none leaves the walk's own time.
delivered_ms() {
  delivered=$input_ms
  read -r delivered <"$dump.input" 2>/dev/null || delivered=$input_ms
  case "$delivered" in
    '' | *[!0-9]*) delivered=$input_ms ;;
  esac
  [ "$delivered" -le "$input_ms" ] && [ "$delivered" -gt "${input_before:-0}" ] &&
    [ "$delivered" -ge $((input_ms - 1000)) ] || delivered=$input_ms
}

# A wait just ended on the last dump (or on the one taken at SHOWN, ms since the epoch), which its first
# look (first=yes) found or a later one: it counts when it measures the screen, not the walk. A later
# look brackets the moment what it waits for came;
# a first look counts only when it came at once after the input (not after a pause of the walk's own,
# which would time the pause). Waits the walk makes for its own sake (a view at rest) set `untimed`.
time_wait() {
  local first=$1 what=$2 asked=$3 shown=${4:-}
  [ -z "${untimed:-}" ] || return 0
  [ "$input_ms" -gt 0 ] || return 0
  if [ "$first" = yes ]; then
    [ "$input_timed" = no ] && [ $((asked - input_ms)) -le 60 ] || return 0
  fi
  input_timed=yes
  if [ -z "$shown" ]; then
    shown=$(stat -c %.3Y "$dump" 2>/dev/null) || return 0
    shown=${shown/./}
  fi
  local delivered
  delivered_ms
  local waited=$((shown - delivered))
  [ "$waited" -ge 0 ] || waited=0
  if [ "$waited" -gt "$step_wait_ms" ]; then
    step_wait_ms=$waited
    step_wait_what=$what
  fi
}

# ---- The dump ----------------------------------------------------------------------------------
# One line a visible view: x, y, width, height (display pixels), class, text, identifier, flags,
# separated by tabs; later lines are drawn above earlier ones.

# Asks the app for a fresh dump; fails when it does not answer within dump_limit seconds: 5 s (a quarter of
# a step's time-out, longer under the sanitizers) from an app that runs, a step's whole time-out from one that
# is starting (see window_geometry).
dump_now() {
  local limit=${dump_limit:-$dump_timeout}
  rm -f "$dump"
  : >"$dump.request"
  for _ in $(seq 1 $((limit * 100))); do
    [ -f "$dump" ] && return 0
    kill -0 "$app" 2>/dev/null || {
      reason="the app has ended"
      return 1
    }
    sleep 0.01
  done
  app_threads
  reason="the app wrote no view dump within $limit s (its threads then: $walk_dir/app-threads.txt)"
  return 1
}

# What each of the app's threads is doing, for a dump it did not answer: its name, its state (R runs, S
# sleeps, D waits on the disk), its processor ticks, the kernel function it waits in and, where the kernel
# shows them, its system call and kernel stack. Added to app-threads.txt in the device's folder.
threads_of() {
  local task
  for task in /proc/"$1"/task/*; do
    [ -d "$task" ] || continue
    # The name is in parentheses and may hold spaces: the fields after it are counted from its end.
    awk '{ s = $0; sub(/^[^(]*\(/, "", s); name = substr(s, 1, index(s, ")") - 1); sub(/^.*\) /, "", s);
           split(s, f, " "); printf "thread %s %s: state %s, user %s sys %s ticks", $1, name, f[1], f[12], f[13] }' "$task/stat"
    printf ', in %s\n' "$(cat "$task/wchan" 2>/dev/null || echo ?)"
    [ ! -r "$task/syscall" ] || echo "  syscall: $(cat "$task/syscall" 2>/dev/null)"
    [ ! -r "$task/stack" ] || sed 's/^/  /' "$task/stack" 2>/dev/null
  done
  # With a debugger at hand, where in the program each thread is.
  if command -v gdb >/dev/null; then
    timeout 60 gdb -batch -p "$1" -ex "thread apply all bt 25" 2>/dev/null | grep -E '^(Thread|#)'
  fi
}

app_threads() {
  {
    echo "== $(date -u +%T) step ${step_number:-0}: no dump from the app ($app) within ${limit:-?} s"
    threads_of "$app"
    # An app that waits in its display connection waits for the X server: what the server was doing, and
    # the connections queued at its socket.
    if [ -n "${xvfb_pid:-}" ]; then
      echo "-- the X server ($xvfb_pid)"
      threads_of "$xvfb_pid"
      # Whether a client holds the server grabbed (the number of that client, 0 for none): a grab keeps every
      # other connection, a new one's setup too, waiting.
      if command -v gdb >/dev/null; then
        timeout 60 gdb -batch -p "$xvfb_pid" -ex "printf \"server grabbed by client %d of %d\\n\", (int) GrabInProgress, (int) currentMaxClients" 2>/dev/null |
          grep -F "server grabbed" || true
      fi
      # The server's connections with what each has not read yet, and their peers.
      ss -xap 2>/dev/null | grep -F -e ".X11-unix" -e "pid=$xvfb_pid," || true
    fi
  } >>"$walk_dir/app-threads.txt" 2>&1
}

# The views of the last dump that match a query, as "x y w h<TAB>text" lines, topmost last.
# Queries: text=T (the whole text, any case), prefix=T, re=REGEX (on the text, any case),
# id=I (identifier), idprefix=I, class=C, classre=REGEX (on the class), flag=F (one of the flags),
# noflag=F (not among the flags);
# several queries must all match.
matches() {
  # Through the environment: awk -v would take the backslashes of a regex for escapes.
  WALK_QUERIES="$(printf '%s\n' "$@")" awk -F'\t' '
    BEGIN { n = split(ENVIRON["WALK_QUERIES"], q, "\n") }
    {
      text = tolower($6)
      for (i = 1; i <= n; i++) {
        if (q[i] == "") continue
        key = substr(q[i], 1, index(q[i], "=") - 1)
        value = substr(q[i], index(q[i], "=") + 1)
        if (key == "text" && text != tolower(value)) next
        if (key == "prefix" && index(text, tolower(value)) != 1) next
        if (key == "re" && text !~ tolower(value)) next
        if (key == "id" && $7 != value) next
        if (key == "idprefix" && index($7, value) != 1) next
        if (key == "class" && $5 != value) next
        if (key == "classre" && $5 !~ value) next
        if (key == "flag" && index(" " $8 " ", " " value " ") == 0) next
        if (key == "noflag" && index(" " $8 " ", " " value " ") != 0) next
      }
      print $1 " " $2 " " $3 " " $4 "\t" $6
    }' "$dump"
}

# Polls the dump until a view matches the queries; then `found` holds "x y w h<TAB>text" of the
# topmost one.
wait_for() {
  local deadline=$((SECONDS + step_timeout)) first=yes asked now
  [ -z "${VELTMOOR_WALK_TRACE:-}" ] || echo "walk: trace: $(date +%T) wait for [$*] ($step_timeout s)" >&2
  now_ms
  asked=$now
  while :; do
    if dump_now; then
      found=$(matches "$@" | tail -n 1)
      if [ -n "$found" ] && { [ "${wanted_views:-1}" -le 1 ] || [ "$(matches "$@" | wc -l)" -ge "$wanted_views" ]; }; then
        time_wait "$first" "${wanted_views:+$wanted_views x }$*" "$asked"
        return 0
      fi
    else
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      reason="nothing shows [$*] within ${step_timeout} s"
      return 1
    fi
    first=no
    poll_pause
  done
}

# Between two looks at the dump: often while the screen still answers an input (to time it closely),
# seldom once it has had its time.
poll_pause() {
  local now
  now_ms
  if [ $((now - input_ms)) -lt 3000 ]; then sleep 0.03; else sleep 0.2; fi
}

# wait_for_views N QUERIES...: as wait_for, until at least N views match.
wait_for_views() {
  local wanted_views=$1
  shift
  wait_for "$@" || {
    reason="fewer than $wanted_views views show [$*] within ${step_timeout} s"
    return 1
  }
}

# wait_until WHAT TEST: polls the dump until the function TEST (run after each look) succeeds; timed as
# wait_for is, and told as WHAT.
wait_until() {
  local what=$1 test=$2 deadline=$((SECONDS + step_timeout)) first=yes asked now
  now_ms
  asked=$now
  while :; do
    dump_now || return 1
    if "$test"; then
      time_wait "$first" "$what" "$asked"
      return 0
    fi
    if [ $SECONDS -ge $deadline ]; then
      reason="not within ${step_timeout} s: $what"
      return 1
    fi
    first=no
    poll_pause
  done
}

# Polls the dump until no view matches the queries. What an input sends away answers the input from the
# first frame of its slide or fade out (as a screen that slides or fades in shows from its first frame):
# the wait is timed to the first dump on which every view that matches is gone or on its way out.
wait_gone() {
  local deadline=$((SECONDS + step_timeout)) first=yes asked now leaving="" leaving_first=""
  now_ms
  asked=$now
  while :; do
    dump_now || return 1
    if [ -z "$(matches "$@")" ]; then
      # A screen at rest is the walk's own wait (before a click), not what an input led to.
      case " $* " in
        *" flag=sliding "* | *" flag=fading "* | *" flag=moving "*) ;;
        *)
          if [ -n "$leaving" ]; then
            local gone_after
            gone_after=$(stat -c %.3Y "$dump" 2>/dev/null) || gone_after=$leaving
            gone_after=${gone_after/./}
            time_wait "$leaving_first" "gone: $* (on its way out; gone $((gone_after - leaving)) ms later)" "$asked" "$leaving"
          else
            time_wait "$first" "gone: $*" "$asked"
          fi
          ;;
      esac
      return 0
    fi
    if [ -z "$leaving" ] && [ -z "$(matches "$@" noflag=sliding noflag=fading noflag=moving)" ]; then
      leaving=$(stat -c %.3Y "$dump" 2>/dev/null) && leaving=${leaving/./}
      leaving_first=$first
    fi
    if [ $SECONDS -ge $deadline ]; then
      reason="[$*] still shows after ${step_timeout} s"
      return 1
    fi
    first=no
    poll_pause
  done
}

# clock_after MS: what the last input leads to comes by design only after an animation MS long that
# runs first: what follows is timed from the end of that animation (the input's delivery and MS), as
# from an input of its own, so that the step still times all the app's own work after it.
clock_after() {
  [ -z "${untimed:-}" ] || return 0
  local delivered
  delivered_ms
  input_ms=$((delivered + $1))
  # The app's delivery of the input is older than this: no input stands between.
  input_before=$input_ms
  input_timed=no
}

# wait_dismissed MS QUERIES...: a choice in an alert or a sheet whose action runs only once the alert
# or sheet has left the screen, its dismissal MS long (an alert's fade, 404 ms; a sheet's slide down,
# 350 ms). The click is answered by the alert on its way out, timed as wait_gone times it; what the
# action then shows is timed from the end of the dismissal. (The dump leaves out a view fading out from
# the fade's first frame on: the end cannot be seen in it.)
wait_dismissed() {
  local length=$1
  shift
  wait_gone "$@" || return 1
  clock_after "$length"
}

# Whether a view matches now (one dump, no waiting).
shows() {
  dump_now && [ -n "$(matches "$@")" ]
}

center_of() { # "x y w h..." -> "cx cy"
  local x y w h
  read -r x y w h _ <<<"${1%%$'\t'*}"
  echo "$((x + w / 2)) $((y + h / 2))"
}

# Until no screen slides or fades anywhere: a screen that slides takes no press at all (the app drops
# it, as what the finger aimed at moves on) and what it holds is not yet where it will stand, and one
# fading in or out over a view takes the press meant for it; nor while an animation moves or fades a view
# (a panel's spring, a menu's buttons, the rows of a list that reloads): what stands under a point then
# is not what will stand there, and a control that animates may take no request until it stands. A view
# clicked at its place is looked up after this.
wait_at_rest() {
  wait_gone flag=sliding || return 1
  wait_gone flag=fading || return 1
  wait_gone flag=moving
}

# A click at a point of the display, once nothing slides or fades.
# (No --sync: it waits for the pointer to move, forever when it stands there already.)
click_at() {
  wait_at_rest || return 1
  xdotool mousemove "$1" "$2" click 1
}

# The app's own permission prompts come when they like (the location one some seconds after the
# map first shows); the walk answers them "Not now" whenever they stand in the way.
answer_prompts() {
  local question untimed=yes
  for question in "Would you like to receive notifications" "Want to see nearby homes"; do
    if [ -n "$(matches prefix="$question")" ]; then
      found=$(matches text="Not now" | tail -n 1)
      # shellcheck disable=SC2046
      [ -z "$found" ] || click_at $(center_of "$found")
      wait_gone prefix="$question" || return 1
    fi
  done
}

# Waits for the view, then clicks its middle.
click() {
  wait_for "$@" || return 1
  if [ -n "$(matches prefix="Would you like to receive notifications")$(matches prefix="Want to see nearby homes")" ]; then
    local wanted=$found
    answer_prompts || return 1
    wait_for "$@" || return 1
    [ -n "$found" ] || found=$wanted
  fi
  # A view still moving (a list scrolling to rest) would take the click somewhere else: wait until it
  # stands still. Then until no screen slides or fades anywhere: a sliding one takes no press at all (the
  # app drops it, as what the finger aimed at moves on), however still it looks near the end of its slide,
  # and one fading in or out over the view takes the press meant for it.
  local before="" deadline=$((SECONDS + step_timeout)) untimed=yes
  while [ "${found%%$'\t'*}" != "$before" ] && [ $SECONDS -lt $deadline ]; do
    before=${found%%$'\t'*}
    sleep 0.1
    wait_for "$@" || return 1
  done
  wait_at_rest || return 1
  wait_for "$@" || return 1
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
}

# tap_until CLICK-QUERIES... -- EXPECTED-QUERIES...: clicks the view once it can take the click (see
# click) and waits for what it leads to.
tap_until() {
  local clicked=() expected=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    clicked+=("$1")
    shift
  done
  shift
  expected=("$@")
  click "${clicked[@]}" || return 1
  # A permission question that comes up just as the click lands takes it (the screen under it is dimmed
  # and takes no touch): once it is answered, the click is made again, once.
  local deadline=$((SECONDS + step_timeout)) answered=no
  while [ $SECONDS -lt $deadline ]; do
    dump_now || return 1
    [ -n "$(matches "${expected[@]}")" ] && break
    if [ "$answered" = no ] && [ -n "$(matches prefix="Would you like to receive notifications")$(matches prefix="Want to see nearby homes")" ]; then
      answer_prompts || return 1
      answered=yes
      click "${clicked[@]}" || return 1
    fi
    poll_pause
  done
  wait_for "${expected[@]}" && return 0
  reason="clicking [${clicked[*]}] never led to [${expected[*]}]"
  return 1
}

# Waits until the view matching the queries stands still (the same frame on two looks 0.1 s apart) and
# nothing slides or fades; then `found` holds it. A drag begun while a list still moves its rows (after a
# reload) is taken for a scroll, not a swipe.
wait_still() {
  local before="" deadline=$((SECONDS + step_timeout)) untimed=yes
  wait_for "$@" || return 1
  while [ "${found%%$'\t'*}" != "$before" ] && [ $SECONDS -lt $deadline ]; do
    before=${found%%$'\t'*}
    sleep 0.1
    wait_for "$@" || return 1
  done
  wait_at_rest || return 1
  wait_for "$@"
}

# Drags with the mouse button held from one point to another, in steps, as a finger would.
drag_from_to() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i steps=12
  xdotool mousemove "$x1" "$y1" mousedown 1
  for i in $(seq 1 $steps); do
    xdotool mousemove $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
    sleep 0.02
  done
  xdotool mouseup 1
}

type_text() {
  xdotool type --delay 25 "$1"
}

# Turns the mouse wheel over a point: positive clicks scroll down.
wheel() {
  local x=$1 y=$2 clicks=$3 button=5
  [ "$clicks" -ge 0 ] || {
    button=4
    clicks=$((-clicks))
  }
  xdotool mousemove "$x" "$y"
  xdotool click --repeat "$clicks" --delay 30 "$button"
}

# Scrolls the view under (x, y) down until a view matching the queries shows whole between the
# heights `top` and `bottom` of the display.
scroll_to() {
  local x=$1 y=$2 top=$3 bottom=$4 _try
  shift 4
  for _try in $(seq 1 30); do
    dump_now || return 1
    found=$(matches "$@" | tail -n 1)
    if [ -n "$found" ]; then
      local fy fh
      read -r _ fy _ fh _ <<<"${found%%$'\t'*}"
      if [ "$fy" -ge "$top" ] && [ $((fy + fh)) -le "$bottom" ]; then
        # The list may still be moving from the last turn of the wheel: a click then lands on another row.
        # It is in place once it stands still where it shows.
        wait_still "$@" || return 1
        found=$(matches "$@" | tail -n 1)
        read -r _ fy _ fh _ <<<"${found%%$'\t'*}"
        [ "$fy" -ge "$top" ] && [ $((fy + fh)) -le "$bottom" ] && return 0
      fi
    fi
    [ -z "${VELTMOOR_WALK_TRACE:-}" ] || echo "walk: trace: $(date +%T) scroll for [$*]" >&2
    wheel "$x" "$y" 5
    sleep 0.2
  done
  reason="scrolling never brought [$*] between heights $top and $bottom"
  return 1
}

# Answers a permission prompt when it shows within a few seconds.
dismiss_prompt() {
  local question=$1 deadline=$((SECONDS + 4))
  while [ $SECONDS -lt $deadline ]; do
    if shows prefix="$question"; then
      answer_prompts
      return
    fi
    sleep 0.2
  done
}

# ---- Steps -------------------------------------------------------------------------------------

screenshot() {
  local file=$1 x=0 y=0 w=$display_width h=$display_height line
  # The app's screen, when the dump tells where it stands.
  if [ -f "$dump" ]; then
    line=$(awk -F'\t' '$5 == "platform::Screen" { print; exit }' "$dump")
    [ -z "$line" ] || read -r x y w h _ <<<"$line"
  fi
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$x" -top "$y" -width "$w" -height "$h" |
    pnmtopng >"$file" 2>/dev/null || echo "walk: no screenshot for $file" >&2
}

# colour_at X Y: the display's pixel there, as "r g b".
colour_at() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left "$1" -top "$2" -width 1 -height 1 |
    pnmdepth 255 2>/dev/null | pnmtoplainpnm 2>/dev/null | tail -n +4 | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'
}

is_slow() {
  local step
  for step in "${SLOW_STEPS[@]}"; do
    [ "$step" = "$1" ] && return 0
  done
  return 1
}

is_pending() {
  local step
  for step in "${PENDING_STEPS[@]}"; do
    [ "$step" = "$1" ] && return 0
  done
  return 1
}

# run_step NAME FUNCTION: runs the step, keeps its screenshot and reports it. A failed step that is
# not pending ends this device's walk (what follows needs its screen).
run_step() {
  local name=$1 fn=$2 began=$SECONDS
  step_number=$((step_number + 1))
  local shot
  shot="$walk_dir/$(printf '%02d' "$step_number")-$name.png"
  reason=""
  # A permission prompt left from the step before stands in the way of this one.
  dump_now && answer_prompts
  # A pending step is expected to fail: it waits less for what does not come.
  local step_timeout=$step_timeout
  is_pending "$name" && step_timeout=$((step_timeout < 6 ? step_timeout : 6))
  # A wait may begin in the step before (its last click, whose screen this step checks first).
  step_wait_ms=0
  step_wait_what=""
  if "$fn"; then
    # The screenshot shows what the dump checked.
    screenshot "$shot"
    if is_pending "$name"; then
      echo "walk: $device: $name passes now: take it out of PENDING_STEPS in scripts/walk.sh"
      return 0
    fi
    local budget=${STEP_BUDGETS_MS[$name]:-$default_budget_ms} verdict=""
    echo "$device $name $step_wait_ms $budget" >>"$walk_root/times-$device.txt"
    if [ "$step_wait_ms" -gt "$budget" ]; then
      verdict=", over its budget of $budget ms"
      if [ "$budgets" != enforce ]; then
        verdict="$verdict (reported only for the $preset build)"
      elif is_slow "$name"; then
        verdict="$verdict (a slow step being mended)"
      fi
    elif [ "$budgets" = enforce ] && is_slow "$name"; then
      verdict=", within its budget now: take it out of SLOW_STEPS in scripts/walk.sh"
    fi
    echo "walk: $device: $name ok ($((SECONDS - began)) s; waited $step_wait_ms ms for [$step_wait_what]$verdict)"
    if [ "$budgets" = enforce ] && [ "$step_wait_ms" -gt "$budget" ] && ! is_slow "$name"; then
      failures=$((failures + 1))
      {
        echo "walk: $device: step '$name' FAILED: the user waited $step_wait_ms ms for [$step_wait_what], over the step's budget of $budget ms ($preset build)"
        echo "----- screenshot: $shot"
      } >&2
    fi
    # A slow step still showed what it should: the walk goes on to the next.
    return 0
  fi
  screenshot "$shot"
  if is_pending "$name"; then
    echo "walk: $device: $name fails as expected (pending): $reason (screenshot: $shot)"
    return 0
  fi
  failures=$((failures + 1))
  {
    echo "walk: $device: step '$name' FAILED: $reason"
    echo "----- view dump (x y width height class text identifier flags) -----"
    if [ -s "$dump" ]; then cat "$dump"; else echo "(the app wrote no views)"; fi
    echo "----- screenshot: $shot"
    echo "----- app log: $walk_dir/app.log"
  } >&2
  return 1
}

# The phone's main road.

step_sign_in() {
  sign_in_as "agent@veltmoor.example"
}

sign_in_as() {
  tap_until text="Sign in with e-mail" -- id=SigninEmail || return 1
  click id=SigninEmail || return 1
  type_text "$1"
  click id=SigninPassword || return 1
  type_text "$password"
  click id=SigninButton || return 1
  signed_in_shows id="Account Bar Button"
}

# After the sign-in's click: the main window fades in over the sign-in window for half a second, showing
# from its first frame; what the user waited for is that window (the queries), the end of its fade is not.
signed_in_shows() {
  wait_for "$@" || return 1
  local untimed=yes
  wait_gone id=SigninButton
}

step_list() {
  # The results first (the wait since the sign-in), then the question that may come over them.
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$' || return 1
  dismiss_prompt "Would you like to receive notifications" || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$' || return 1
  listing_count=$(cut -f2 <<<"$found" | tr -dc '0-9')
  wait_for re='^\$[0-9]'
}

# A new user's first-time hints: each one shows and a click on it moves on, until the last goes.
walk_hints() {
  local hint last=""
  for hint in "$@"; do
    wait_for prefix="$hint" || return 1
    click prefix="$hint" || return 1
    last=$hint
  done
  wait_gone prefix="$last"
}

# The welcome tour over the results list: the saved-search bar, the account button, the charts and
# the map tabs.
step_welcome_tour() {
  walk_hints "EDIT SEARCH FILTERS" "MANAGE YOUR PROFILE" "TRANSFORM DATA INTO MARKET INSIGHTS" \
    "EXPLORE SEARCH RESULTS BY LOCATION" || return 1
  wait_for idprefix="Listing Results: "
}

# The first listing detail: the share button's hint once its buttons have bounced. The hint comes by
# itself when the share button's spring ends, a second after the listing opened (half a second's delay,
# then the half-second spring): no input asks for it, and the walk waits for it untimed.
step_listing_hint() {
  wait_for_untimed prefix="DISCUSS THIS WITH YOUR CLIENT OR AGENT" || return 1
  walk_hints "DISCUSS THIS WITH YOUR CLIENT OR AGENT" || return 1
  wait_for id=NavigationBar.back
}

# As wait_for, for what no input of the walk's asks for (or what shows after the screen that answered it).
wait_for_untimed() {
  local untimed=yes
  wait_for "$@"
}

# The first compare screen with listings on it: the swipes' hint.
step_compare_hint() {
  walk_hints "SWIPE UP TO REMOVE A PROPERTY" || return 1
  wait_for class=CompareCell
}

step_map() {
  click id=mapViewButton || return 1
  # The map flips in over the list from its first frame. Its first markers come by design only after the
  # camera's move to the results, 0.4 s and the loading HUD's hide (which keeps the HUD a second at least),
  # or as the flip ends and the map hands its loaded locations to the clusters again: waited for untimed.
  wait_for class=platform::map::MapView id=PropertiesMapView || return 1
  local untimed=yes
  wait_for class=MapMarker re='^cluster [0-9]+$' || return 1
  # A fresh install's map asks for the location five seconds after it first shows: answered before the
  # next step's click, which it would take.
  wait_for prefix="Want to see nearby homes" || return 1
  answer_prompts || return 1
  wait_for class=MapMarker re='^cluster [0-9]+$'
}

step_cluster() {
  # The card strip of the cluster's listings, each card named after its address.
  tap_until class=MapMarker re='^cluster [0-9]+$' -- class=SelectedPropertyCollectionViewCell idprefix="Cell: " ||
    return 1
  wait_for re='^\$[0-9.,]+[kmb]?$'
}

step_listing() {
  # The first card that shows whole. The location prompt may come up just as the card is clicked
  # and take the click, so the walk answers it and clicks again.
  local _try opened=
  for _try in 1 2 3 4 5; do
    dump_now || return 1
    answer_prompts || return 1
    dump_now || return 1
    found=$(matches class=SelectedPropertyCollectionViewCell | awk -v left="$window_x" '{ if ($1 >= left) print }' | head -n 1)
    [ -n "$found" ] || {
      reason="no card shows whole"
      return 1
    }
    # shellcheck disable=SC2046
    click_at $(center_of "$found")
    if step_timeout=5 wait_for id=NavigationBar.back; then
      opened=1
      break
    fi
  done
  [ -n "$opened" ] || return 1
  wait_for prefix="Asking" || wait_for prefix="Rent" || return 1
  # The monthlies beside their parts: the figure is the common charges and the taxes together.
  if shows text=Monthlies; then
    local monthly common taxes caption
    # The figure is the amount standing right above the caption.
    caption=$(matches text=Monthlies | tail -n 1)
    monthly=$(matches re='^\$[0-9,]+$' | awk -v caption="${caption%%$'\t'*}" '
      BEGIN { split(caption, c, " "); middle = c[1] + c[3] / 2 }
      {
        split($0, f, " "); d = f[1] + f[3] / 2 - middle
        if (d < 0) d = -d
        if (d < 60 && f[2] + f[4] <= c[2] + 2 && f[2] > best) { best = f[2]; text = $0 }
      }
      END { sub(/^[^\t]*\t/, "", text); print text }' | tr -dc '0-9')
    common=$(matches re='^\$[0-9,]+ common$' | cut -f2 | tr -dc '0-9')
    taxes=$(matches re='^\$[0-9,]+ taxes$' | cut -f2 | tr -dc '0-9')
    if [ -n "$monthly" ] && [ -n "$common" ] && [ -n "$taxes" ] && [ "$monthly" -ne $((common + taxes)) ]; then
      reason="the monthlies \$$monthly are not the \$$common common charges and \$$taxes taxes beside them"
      return 1
    fi
  fi
}

step_photo_viewer() {
  # The header's photo: the topmost image view high on the screen.
  local photo
  dump_now || return 1
  photo=$(awk -F'\t' -v top=$((window_y + 200)) -v wide=$((window_w * 3 / 4)) '$5 ~ /ImageView/ && $2 < top && $3 > wide { print $1 " " $2 " " $3 " " $4 }' "$dump" | tail -n 1)
  [ -n "$photo" ] || {
    reason="no header photo"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$photo")
  if ! wait_for re='^[0-9]+ of [0-9]+$'; then
    return 1
  fi
  click text=Done || return 1
  wait_gone re='^[0-9]+ of [0-9]+$'
}

step_listing_tags() {
  # The listing's tags row opens the tag-and-untag screen.
  wait_for id=NavigationBar.back || return 1
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 120)) class=TagsContainerTableViewCell ||
    return 1
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  wait_for text="Add tag" || return 1
  # A name no tag has offers to create it; the new tag is applied at once and shows as a bubble.
  local name="Walk $((RANDOM % 9000 + 1000))"
  click text="[Type to find or create a tag]" || return 1
  type_text "$name"
  click id="button: create tag" || return 1
  wait_for id="Remove Button: $name" || return 1
  # A tag row dragged left uncovers its edit and bell buttons, once the list the new tag reloaded has come
  # to rest.
  wait_still class=TagTableViewCell || return 1
  local row rx ry rw rh
  row=$(matches class=TagTableViewCell | head -n 1)
  read -r rx ry rw rh _ <<<"${row%%$'\t'*}"
  drag_from_to $((rx + rw - 30)) $((ry + rh / 2)) $((rx + rw / 3)) $((ry + rh / 2))
  wait_for idprefix="button: edit tag " || return 1
  # Back on the listing, its tags row names the new tag.
  click id="bar button: back" || return 1
  wait_for class=TagsContainerTableViewCell || return 1
  wait_for text="$name"
}

# The listing's payment summary row (a listing for sale): its total and ring, then the calculator modal it
# opens, with its four slider rows and its chart pages.
step_calculator() {
  wait_for id=NavigationBar.back || return 1
  if shows prefix="Rent"; then
    echo "walk: $device: the walk's listing is a rental: it has no payment summary row" >&2
    return 0
  fi
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 60)) id=totalMonthlyPayment \
    re='^\$[0-9,]+$' || return 1
  tap_until id=totalMonthlyPayment -- text="MORTGAGE CALCULATOR" || return 1
  wait_for text="SALE PRICE" || return 1
  wait_for text="DOWN PAYMENT" || return 1
  wait_for text="30 years" || return 1
  wait_for text="4.75%" || return 1
  wait_for re='^20% \(\$[0-9,]+\)$' || return 1
  wait_for text="MONTHLY PAYMENT"
}

# The term slider dragged to its left end: five years, and the pages follow.
step_calculator_term() {
  shows text="MORTGAGE CALCULATOR" || return 0
  dump_now || return 1
  local slider sx sy sw sh
  # The third slider from the top is the term's.
  slider=$(matches class=platform::Slider | sort -t' ' -k2,2n | sed -n 3p)
  [ -n "$slider" ] || {
    reason="no term slider"
    return 1
  }
  read -r sx sy sw sh _ <<<"${slider%%$'\t'*}"
  drag_from_to $((sx + sw - 14)) $((sy + sh / 2)) $((sx + 4)) $((sy + sh / 2))
  wait_for text="5 years"
}

# The close control returns to the listing.
step_calculator_close() {
  shows text="MORTGAGE CALCULATOR" || return 0
  click id="bar button: close" || return 1
  wait_gone text="MORTGAGE CALCULATOR" || return 1
  wait_for id=NavigationBar.back
}

# The listing's charts row: its tiles drawn from the stand-in (the premium against similar listings
# and the price-per-foot percentiles), each under its header.
step_listing_charts() {
  wait_for id=NavigationBar.back || return 1
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 60)) $((window_y + window_h - 20)) \
    re='^(asking price per foot percentiles|doorman premium)$' || return 1
  # Drawn by a chart tile, not an empty one.
  shows class=MarketReportMultipleBarChartTableViewCell || shows class=MarketReportBarChartTableViewCell || {
    reason="the chart's title shows without its tile"
    return 1
  }
}

# The charts row ends with its lower tile: no empty room (an empty tile's worth) below the tiles, and
# the next row follows at once (on the listing the map above the similar listings).
step_charts_row_end() {
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2)) _try tile row next turned=0
  for _try in $(seq 1 30); do
    dump_now || return 1
    tile=$(awk -F'\t' '$5 ~ /^MarketReport.*TableViewCell$/ { b = $2 + $4; if (b > m) m = b } END { print m + 0 }' "$dump")
    row=$(awk -F'\t' '$5 == "AnalyticsTableViewCell" { b = $2 + $4; if (b > m) m = b } END { print m + 0 }' "$dump")
    if [ "$tile" -gt 0 ] && [ "$row" -gt 0 ] && [ "$row" -lt $((window_y + window_h - 60)) ]; then
      if [ $((row - tile)) -gt 40 ]; then
        reason="$((row - tile)) px of empty room under the charts row's tiles"
        return 1
      fi
      next=$(awk -F'\t' -v at="$row" '$2 == at && $5 != "platform::View" { print $5; exit }' "$dump")
      [ -n "$next" ] || {
        reason="nothing follows the charts row"
        return 1
      }
      # Back where the step found the listing, for the steps after it.
      [ "$turned" -eq 0 ] || wheel "$middle_x" "$middle_y" "-$turned"
      return 0
    fi
    wheel "$middle_x" "$middle_y" 2
    turned=$((turned + 2))
    sleep 0.2
  done
  reason="scrolling never showed the end of the charts row"
  return 1
}
step_listing_similar() { step_charts_row_end; }
step_building_charts_end() { step_charts_row_end; }

# The building's charts row: closings by year and listings by bedrooms.
step_building_charts() {
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 60)) $((window_y + window_h - 20)) \
    re='^(closings by year|listings by bedrooms)$' || return 1
  shows class=MarketReportStackedBarChartTableViewCell || shows class=MarketReportMultiplePiecePieChartTableViewCell || {
    reason="the chart's title shows without its tile"
    return 1
  }
}

step_building() {
  wait_for id=NavigationBar.back || return 1
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 120)) prefix="Sales: " || return 1
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  # The building's header and its blocks.
  wait_for re='^(active (sales?|rentals?)|pending|closings?)$' || return 1
}

# The building's contact rows: the front desk's number asks to call the desk.
step_building_call() {
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 160)) \
    re='^management & contacts$' || return 1
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 120)) text="FRONT DESK" || return 1
  # The desk's number: the lowest number on screen, under its row's title.
  found=$(matches id=contactPhone | sort -t' ' -k2,2n | tail -n 1)
  [ -n "$found" ] || {
    reason="the front desk shows no number"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  wait_for text=CANCEL || return 1
  # The prompt is addressed to the desk: its title stands beside the row's own.
  [ "$(matches text="FRONT DESK" | wc -l)" -ge 2 ] || {
    reason="the call prompt is not addressed to the front desk"
    return 1
  }
  click text=CANCEL || return 1
  wait_gone text=CANCEL
}

step_back_to_results() {
  click id=NavigationBar.back || return 1
  wait_for id=NavigationBar.back || return 1
  click id=NavigationBar.back || return 1
  wait_for id=saveSearchButton || return 1
  # Back on the map the listing came from (the road went there by a cluster's cards): its markers are
  # there as soon as the map is, in the same dump.
  shows class=MapMarker || {
    reason="the map shows again without its markers"
    return 1
  }
}

# The results row's discussion button pushes the inbox about that listing; its back arrow returns.
step_results_discuss() {
  if shows id=listViewButton; then
    click id=listViewButton || return 1
  fi
  wait_for class=ListingTableViewCell || return 1
  # The discussion button: the rightmost button under the photo of the first row shown whole.
  local button
  button=$(awk -F'\t' -v bottom=$((window_y + window_h - 60)) '
    $5 == "ListingTableViewCell" && !row && $2 >= 0 && $2 + $4 <= bottom { row = 1; cx = $1; cy = $2; cw = $3; ch = $4; next }
    row && $5 == "platform::Button" && $1 >= cx && $1 + $3 <= cx + cw && $2 > cy + ch / 2 && $2 + $4 <= cy + ch {
      if ($1 > best) { best = $1; found = $1 " " $2 " " $3 " " $4 }
    }
    END { print found }' "$dump")
  [ -n "$button" ] || {
    reason="no discussion button on a results row"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$button")
  wait_for id=messagesTitle text="DISCUSS THIS LISTING" || return 1
  wait_for id=recommendButtonLabel text="DISCUSS WITH ANOTHER CLIENT" || return 1
  click id=messagesBack || return 1
  wait_gone id=messagesTitle || return 1
  wait_for class=ListingTableViewCell
}

step_edit_search() {
  click id=listViewButton || true
  open_search_form_from_menu text="Tap to edit or save"
}

# The saved-search bar's tap drops the search menu: its four buttons slide down from under the bar one
# after another, the close button first and the edit entry last, a tenth of a second apart. What the tap
# answers is the menu starting to show, its close button coming out below the bar (timed); the walk then
# waits, untimed, until the entry it means to click has come down and stands still.
#   search_menu_opens BAR-QUERIES... -- ENTRY-QUERIES...    (after the tap on the saved-search bar)
search_menu_opens() {
  menu_bar=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    menu_bar+=("$1")
    shift
  done
  shift
  menu_bar_bottom=""
  wait_until "the search menu coming out below the bar" menu_shows_below_its_bar || return 1
  local untimed=yes
  wait_still "$@"
}

# Whether the last dump shows the search menu's close button come out below the bar (menu_bar: its
# queries); the bar's bottom edge is read once, into menu_bar_bottom.
menu_shows_below_its_bar() {
  if [ -z "$menu_bar_bottom" ]; then
    local bar by bh
    bar=$(matches "${menu_bar[@]}" | tail -n 1)
    [ -n "$bar" ] || return 1
    read -r _ by _ bh _ <<<"${bar%%$'\t'*}"
    menu_bar_bottom=$((by + bh))
  fi
  [ -n "$(matches id="Close Button" | awk -v bottom="$menu_bar_bottom" '$2 + $4 > bottom')" ]
}

# The bar's tap, then the menu's edit entry: the search form slides up over the results.
open_search_form_from_menu() {
  click "$@" || return 1
  search_menu_opens class=platform::NavigationBar -- text="Edit search" || return 1
  click text="Edit search" || return 1
  wait_for re="reset filters$" || return 1
  wait_for text=Location
}

# Clicks the keys of the number pad that stands open, one digit after another.
tap_number_pad() {
  wait_for id=numberPad || return 1
  local pad digit slot
  pad=${found%%$'\t'*}
  for digit in $(grep -o . <<<"$1"); do
    slot=$((digit == 0 ? 10 : digit - 1))
    # shellcheck disable=SC2046
    click_at $(awk -v slot="$slot" '{
      gap = 6; w = ($3 - 4 * gap) / 3; h = ($4 - 5 * gap - 20) / 4
      printf "%d %d\n", $1 + gap + (slot % 3) * (w + gap) + w / 2, $2 + gap + int(slot / 3) * (h + gap) + h / 2
    }' <<<"$pad")
    sleep 0.1
  done
}

step_price_picker() {
  # The price fields take numbers from the number pad; Done writes the figure back to the form.
  click id="Asking Price Minimum Value Input" || return 1
  tap_number_pad 750000 || {
    reason="no number pad for the price ($reason)"
    return 1
  }
  click text=Done || return 1
  wait_gone id=numberPad || return 1
  wait_for id="Asking Price Minimum Value Input" re='^\$?750,?000$' || {
    reason="the price typed did not reach the form ($reason)"
    return 1
  }
}

# A Max, and then a Min above that Max: the form refuses the range and says so above the pad's bar; a click
# into the Max moves the editing there; back in the Min, still editing, the form's X closes the form all
# the same: the app lives on, back on its results.
step_price_min_above_max() {
  click id="Asking Price Maximum Value Input" || return 1
  wait_for id=numberPad || return 1
  type_text 3000000
  wait_for id="Asking Price Maximum Value Input" re='^\$?3,?000,?000$' || return 1
  click id="Asking Price Minimum Value Input" || return 1
  wait_for id="Asking Price Minimum Value Input" flag=focused || wait_for class=QLineEdit flag=focused || return 1
  type_text 5000000
  wait_for re='^\$?5,?000,?000$' || return 1
  # The form says why, above the number pad's bar, where it can be read.
  wait_for text="Min must be less than max" || return 1
  local message bar my mh by
  message=${found%%$'\t'*}
  wait_for class=platform::Toolbar || return 1
  bar=${found%%$'\t'*}
  read -r _ my _ mh _ <<<"$message"
  read -r _ by _ <<<"$bar"
  if [ $((my + mh)) -gt "$by" ]; then
    reason="the message ends at y $((my + mh)), under the pad's bar at $by"
    return 1
  fi
  # A click into the Max moves the editing there: the next digit lands in the Max, not in the Min.
  click id="Asking Price Maximum Value Input" || return 1
  type_text 0
  wait_for id="Asking Price Maximum Value Input" re='^\$?30,?000,?000$' || return 1
  wait_for id="Asking Price Minimum Value Input" re='^\$?5,?000,?000$' || return 1
  click id="Asking Price Minimum Value Input" || return 1
  # The X: the button at the left end of the form's navigation bar.
  wait_for id=NavigationBar || return 1
  local bar close
  bar=${found%%$'\t'*}
  close=$(matches class=platform::Button | awk -v bar="$bar" '{
      split(bar, b, " ")
      if ($1 < b[1] + 60 && $2 >= b[2] && $2 + $4 <= b[2] + b[4]) print $1 " " $2 " " $3 " " $4
    }' | tail -n 1)
  [ -n "$close" ] || {
    reason="no close button at the left of the form's bar"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$close")
  wait_gone id="Apply search" || return 1
  wait_for id=saveSearchButton
}

# The form again, after the X: the bar's status says whether the search was touched, either way it opens.
step_edit_search_again() {
  open_search_form_from_menu re='^(tap to edit or save|unsaved)$'
}

# ---- The search form on a saved search: its prices closed in every state, its amenities kept ---------------

# MY SAVED SEARCHES from the bar's menu, then the search named: it becomes the current search.
form_load_saved_search() {
  local name=$1 _try
  if [ "$device" = tablet ]; then
    tablet_to_home || return 1
    tap_until id=savedSearchBarContainer -- text="MY SAVED SEARCHES" || return 1
    click text="MY SAVED SEARCHES" || return 1
    click text="$name" || return 1
    wait_gone text="MY SAVED SEARCHES" || return 1
  else
    for _try in 1 2 3 4 5 6; do
      if shows id="NavigationBar.back"; then
        click id="NavigationBar.back"
        wait_gone id="NavigationBar.back"
      elif shows id="bar button: close"; then
        click id="bar button: close"
        wait_gone id="bar button: close"
      elif shows id=AccountViewController; then
        close_panel
      else
        break
      fi
      wait_at_rest || return 1
    done
    tap_until id=SavedSearchBar -- id="My Saved Searches Button" || return 1
    tap_until id="My Saved Searches Button" -- id=SavedSearchesTableViewController || return 1
    click text="$name" || return 1
    wait_gone id=SavedSearchesTableViewController || return 1
  fi
  wait_for text="$name"
}

# The form of the current search, from the bar's menu; on the phone the bar must call the search unchanged.
form_open() {
  if [ "$device" = tablet ]; then
    tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
    click text="EDIT SEARCH" || return 1
    wait_for id="Apply search"
  else
    click id=listViewButton || true
    open_search_form_from_menu text="Tap to edit or save" || return 1
    # The form answered from the first frame of its slide up (its top, timed above); SHOW at its foot comes
    # into the display only as the slide ends.
    wait_for_untimed id="Apply search"
  fi
}

# Leaves the form without its search: the X at the left end of the form's navigation bar.
form_close_without_search() {
  close_search_form "Asking Price Minimum Value Input"
}

# The demo agent's rentals, whose search has a maximum price of its own: a Min typed above it (the form
# refuses the range and says so), and the form left while that Min still edits. The app lives on, its
# search keeps its price and the bar still calls it unchanged.
step_form_saved_price_close() {
  form_load_saved_search 'Rentals under $5,000' || return 1
  form_open || return 1
  wait_for id="Asking Price Maximum Value Input" re='^\$?5,?000$' || return 1
  click id="Asking Price Minimum Value Input" || return 1
  type_text 9000
  wait_for id="Asking Price Minimum Value Input" re='^\$?9,?000$' || return 1
  wait_for text="Min must be less than max" || return 1
  # A click into the filled Max keeps its figure, the caret at its end: a 0 typed makes it $50,000, above
  # the Min, and the message goes.
  click id="Asking Price Maximum Value Input" || return 1
  wait_for id="Asking Price Maximum Value Input" re='^\$?5,?000$' || return 1
  type_text 0
  wait_for id="Asking Price Maximum Value Input" re='^\$?50,?000$' || return 1
  wait_gone text="Min must be less than max" || return 1
  # The Min again, above the Max once more, and the form left while it edits.
  click id="Asking Price Minimum Value Input" || return 1
  type_text 0
  wait_for id="Asking Price Minimum Value Input" re='^\$?90,?000$' || return 1
  wait_for text="Min must be less than max" || return 1
  form_close_without_search || return 1
  wait_for text='Rentals under $5,000' || return 1
  if [ "$device" = tablet ]; then
    bar_shows id=savedSearchBarContainer || return 1
  else
    wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$' || return 1
  fi
  wait_for text="Tap to edit or save"
}

# ---- The map after SHOW: the new search's clusters as its located results answer -------------------------

# The map's markers in the last dump, by what they say ("cluster 12", "pin ..."), sorted: where they stand
# changes with the camera, what they count only with a clustering.
map_markers() {
  matches class=MapMarker | cut -f2 | sort | tr '\n' ','
}

# Whether the map shows markers and they are no longer those of the search before (in map_markers_before).
map_markers_changed() {
  local now
  now=$(map_markers)
  [ -n "$now" ] && [ "$now" != "$map_markers_before" ]
}

# Whether the results list shows, or the map already shows the new search's clusters.
list_or_new_clusters() {
  [ -n "$(matches idprefix="Listing Results: ")" ] || map_markers_changed
}

# On the map, the current search's form: another search made of it, then SHOW. On the tablet the stand-in
# holds the map's located results a second (map_answer_delay_ms), so that their answer comes at a known
# moment: SHOW shows the progress card at once (timed from the click), and the new search's clusters replace
# the old ones as that answer comes (timed from the answer). The phone's SHOW brings the list, and its map
# tab then shows the new search's clusters (timed from the tab's tap).
map_answer_delay_ms=1000
step_map_after_show() {
  if [ "$device" = tablet ]; then
    tablet_to_home || return 1
  else
    click id=mapViewButton || return 1
  fi
  wait_for class=platform::map::MapView id=PropertiesMapView || return 1
  wait_for_untimed class=MapMarker || return 1
  wait_at_rest || return 1
  map_markers_before=$(map_markers)
  form_open || return 1
  wait_at_rest || return 1
  # Another search, whose clusters are others: its maximum price emptied where it has one (a wider search,
  # with clusters wherever the narrower one had some), else its first 3+ (the bedrooms') chosen.
  if [ -n "$(matches id="Asking Price Maximum Value Input" re='^\$[0-9]')" ]; then
    click id="Asking Price Maximum Value Input" || return 1
    wait_for id=numberPad || return 1
    xdotool key --delay 20 --repeat 12 BackSpace
    wait_for id="Asking Price Maximum Value Input" re='^\[' || {
      reason="the maximum price did not empty: $reason"
      return 1
    }
    click text=Done || return 1
    wait_gone id=numberPad || return 1
  else
    found=$(matches text="3+" | head -n 1)
    [ -n "$found" ] || {
      reason="the form shows neither a maximum price nor a bedroom chip"
      return 1
    }
    # shellcheck disable=SC2046
    click_at $(center_of "$found")
  fi
  wait_at_rest || return 1
  if [ "$device" = phone ]; then
    click id="Apply search" || return 1
    wait_gone id="Apply search" || return 1
    # SHOW brings the list, unless the results stay on the map: then the new clusters come there.
    wait_until "the list, or the new search's clusters on the map" list_or_new_clusters || {
      reason="neither the list nor the new search's clusters came after SHOW: $reason"
      return 1
    }
    map_markers_changed && return 0
    click id=mapViewButton || return 1
    wait_until "the new search's clusters on the map" map_markers_changed || {
      reason="the map still shows the clusters of the search before SHOW: $reason"
      return 1
    }
    return 0
  fi
  stand_in_fault /search/fetchall "\"delay_ms\": $map_answer_delay_ms" || return 1
  click id="Apply search" || { stand_in_fault; return 1; }
  wait_for id=HUDFrameView || { stand_in_fault; return 1; }
  clock_after "$map_answer_delay_ms"
  wait_until "the new search's clusters on the map" map_markers_changed || {
    reason="the map still shows the clusters of the search before SHOW: $reason"
    stand_in_fault
    return 1
  }
  stand_in_fault
}

# The yes/no control on the line of the amenity named, from the last dump: "x y w h<TAB>flags" in
# amenity_control.
amenity_control_of() {
  local lx ly lw lh
  found=$(matches text="$1" | tail -n 1)
  [ -n "$found" ] || return 1
  read -r lx ly lw lh _ <<<"${found%%$'\t'*}"
  amenity_control=$(awk -F'\t' -v cy=$((ly + lh / 2)) \
    '$5 == "UnselectSegmentedControl" && $2 <= cy && $2 + $4 >= cy { print $1 " " $2 " " $3 " " $4 "\t" $8 }' "$dump" |
    tail -n 1)
  [ -n "$amenity_control" ]
}

# The form scrolled to the amenity's line, its control in amenity_control.
form_scroll_to_amenity() {
  local name=$1 lx ly top bottom
  wait_for text=Location || return 1
  read -r lx ly _ <<<"${found%%$'\t'*}"
  wait_for id="Apply search" || return 1
  read -r _ bottom _ <<<"${found%%$'\t'*}"
  top=$((ly + 40))
  scroll_to $((lx + 40)) $(((top + bottom) / 2)) "$top" $((bottom - 20)) text="$name" || return 1
  wait_at_rest || return 1
  dump_now || return 1
  amenity_control_of "$name" || {
    reason="no yes/no control on the line of $name"
    return 1
  }
}

# Doorman's check mark in the form, then SHOW: the search has changed; saved over the saved search
# (OVERWRITE), loaded again from the list, its form still has Doorman's check mark chosen.
step_form_amenity_saved() {
  form_open || return 1
  form_scroll_to_amenity Doorman || return 1
  local x y w h
  read -r x y w h _ <<<"${amenity_control%%$'\t'*}"
  click_at $((x + w / 4)) $((y + h / 2))
  local deadline=$((SECONDS + step_timeout))
  while :; do
    dump_now || return 1
    amenity_control_of Doorman && [[ "$amenity_control" == *"segment=0"* ]] && break
    if [ $SECONDS -ge $deadline ]; then
      reason="Doorman's check mark does not take the click (${amenity_control#*$'\t'})"
      return 1
    fi
    sleep 0.2
  done
  click id="Apply search" || return 1
  wait_gone id="Apply search" || return 1
  if [ "$device" = tablet ]; then
    click id=iPadNavigationBarSave || return 1
  else
    wait_for text=Unsaved || return 1
    click id=saveSearchButton || return 1
  fi
  click text=OVERWRITE || return 1
  wait_dismissed 404 text=OVERWRITE || return 1
  [ "$device" = tablet ] || wait_for text="Tap to edit or save" || return 1
  form_load_saved_search 'Rentals under $5,000' || return 1
  form_open || return 1
  form_scroll_to_amenity Doorman || return 1
  [[ "$amenity_control" == *"segment=0"* ]] || {
    reason="the saved search lost Doorman (${amenity_control#*$'\t'})"
    return 1
  }
  form_close_without_search
}

step_neighbourhoods() {
  tap_until id="Add Button: NEIGHBORHOODS" -- re='^port averell \([0-9]+\)$' || return 1
  wait_for text="[Type a neighborhood]"
}

step_neighbourhood_group() {
  # The row in place before its arrow is clicked: the list may still be moving from the search form's
  # opening, and the click would then land elsewhere.
  wait_still re='^port averell \([0-9]+\)$' || return 1
  # The group's arrow: the rightmost view on the group's row.
  local gy gh arrow
  read -r _ gy _ gh _ <<<"${found%%$'\t'*}"
  arrow=$(awk -F'\t' -v top="$gy" -v bottom=$((gy + gh)) -v right=$((window_x + window_w)) \
    '{ m = $2 + $4 / 2; if (m >= top && m <= bottom && $3 < 60 && $1 + $3 > right - 80) print $1 " " $2 " " $3 " " $4 }' "$dump" | tail -n 1)
  [ -n "$arrow" ] || arrow="$((window_x + window_w - 40)) $gy 30 $gh"
  # shellcheck disable=SC2046
  click_at $(center_of "$arrow")
  # The group opens on its neighborhoods; one of them is chosen alone.
  click text=Quayside || return 1
  wait_for text=Quayside || return 1
  click id=NavigationBar.back || return 1
  wait_for id="Apply search" || return 1
  wait_for text=Quayside
}

# After the pending neighbourhood steps, whatever they left: back on the form.
leave_neighbourhoods() {
  if shows id=NavigationBar.back && ! shows id="Apply search"; then
    click id=NavigationBar.back || return 1
  fi
  wait_for id="Apply search"
}

# The search form's CUSTOM BOUNDARIES (of its location row): the drawing map. A click at each corner of a
# square round the middle of the map sets its points, a click on the first closes the shape; its name field
# in the bar over the map takes a name; the back arrow asks before the shape is dropped, and Yes drops it:
# the form again, its search untouched.
draw_and_drop_boundary() {
  tap_until id="Add Button: CUSTOM BOUNDARIES" -- text="Tap the map to begin drawing a boundary" || return 1
  wait_still class=CustomBoundaryView || return 1
  local cx cy half=70 corner prompts at sx sy
  read -r cx cy <<<"$(center_of "$found")"
  prompts=("Tap to add another point" "Tap to add another point"
    "Tap the first point or tap finish to close the boundary"
    "Tap the first point or tap finish to close the boundary"
    "Tap save to add this boundary to your search")
  corner=0
  for at in "-1 -1" "1 -1" "1 1" "-1 1" "-1 -1"; do
    read -r sx sy <<<"$at"
    click_at $((cx + sx * half)) $((cy + sy * half))
    wait_for text="${prompts[$corner]}" || {
      reason="the click at corner $((corner + 1)) of the boundary did not take ($reason)"
      return 1
    }
    corner=$((corner + 1))
  done
  click idprefix="Polygon Name TextField" || return 1
  xdotool key ctrl+a BackSpace
  type_text "Walk boundary"
  wait_for idprefix="Polygon Name TextField" text="Walk boundary" || return 1
  click id=NavigationBar.back || return 1
  tap_until text=Yes -- id="Apply search" || return 1
  wait_gone text="Walk boundary"
}

step_custom_boundary() {
  leave_neighbourhoods || return 1
  draw_and_drop_boundary
}

step_bedrooms() {
  leave_neighbourhoods || return 1
  # The bedroom chips sit under their heading: the first "2+" of the form.
  wait_at_rest || return 1
  wait_for text="2+" || return 1
  found=$(matches text="2+" | head -n 1)
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  wait_for text=Show
}

step_apply() {
  click text=Show || return 1
  wait_gone id="Apply search" || return 1
  # The narrower search finds fewer listings, one ("1 Listing") or none at all in the walk's small
  # market, which the list says with its empty state.
  local count
  if wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$' || {
    click id=listViewButton || true
    wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$'
  }; then
    count=$(cut -f2 <<<"$found" | tr -dc '0-9')
  elif shows text="No listings found"; then
    count=0
  else
    return 1
  fi
  if [ "$count" -ge "$listing_count" ]; then
    reason="the search still finds $count listings (before: $listing_count)"
    return 1
  fi
  wait_for text=Unsaved
}

step_save() {
  click id=saveSearchButton || return 1
  wait_for id=TextInputSave || return 1
  # Typing goes where the keys go: the name field, once it has them.
  tap_until class=platform::TextField -- class=QLineEdit flag=focused || return 1
  type_text "Walk search"
  wait_for class=platform::TextField text="Walk search" || return 1
  # The sheet's own SAVE (the bar has one too).
  click id=TextInputSave || return 1
  wait_gone id=TextInputSave || return 1
  wait_for text="Walk search"
}

# The round account button, the panel's "MY TAGS": the tags screen over the panel.
step_tags() {
  tap_until id="Account Bar Button" -- id=tagsActionView || return 1
  tap_until id=tagsActionView -- text="MY TAGS" || return 1
  wait_for text="Shared with clients" || return 1
  wait_for text="Other Tags"
}

# A row dragged left uncovers its edit and bell buttons.
step_tags_swipe() {
  wait_still idprefix="label: Doorman buildings" || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  local row_y=$((y + h / 2)) right=$((window_x + window_w - 30))
  drag_from_to "$right" "$row_y" $((right - 200)) "$row_y"
  wait_for idprefix="button: edit tag " || return 1
  wait_for idprefix="button: set notification "
}

# Two tags chosen by their rows, applied: their items with the server's count and the sort.
step_tags_apply() {
  tap_until idprefix="label: Favorites" -- idprefix="image: tag selected " || return 1
  click idprefix="label: Open house tour" || return 1
  wait_for text="Open house tour" || return 1
  click text=APPLY || return 1
  wait_for text="TAGGED ITEMS" || return 1
  wait_for re='^[0-9]+ items$' || return 1
  wait_for text="Date added" || return 1
  wait_for id="Share Tagged Items Button"
}

# A tap on the dimmed backdrop left of the panel closes it.
close_panel() {
  wait_for id=accountWrapperView || return 1
  click_at $((window_x + 20)) $((window_y + window_h / 2))
  wait_gone id=AccountViewController
}

# ---- The account panel itself: its rows, the discussions over it and back, the invitations, the profile
# editor with its terms page, and the way out by the backdrop.
step_account_open() {
  tap_until id="Account Bar Button" -- id=accountWrapperView || return 1
  wait_for id=accountName || return 1
  wait_for id=inviteActionView || return 1
  wait_for id=inviteFriendsButton text=HELP || return 1
  wait_for id=logoutButton text="LOG OUT"
}

step_account_discussions() {
  tap_until id=discussionsActionView -- id=messagesTitle text="DISCUSSIONS" || return 1
  click id=closeMessages || return 1
  wait_gone id=messagesTitle || return 1
  wait_for id=discussionsActionView
}

step_account_invite() {
  tap_until id=inviteActionView -- id=inviteByEmail || return 1
  wait_for id=inviteBySms || return 1
  click id=inviteBack || return 1
  wait_gone id=inviteByEmail || return 1
  wait_for id=inviteActionView
}

step_account_settings() {
  tap_until id=accountName -- id=settingsName || return 1
  wait_for id=settingsEmail || return 1
  wait_for id=settingsSave || return 1
  tap_until id=settingsTerms -- text="TERMS AND PRIVACY" || return 1
  wait_for id=WebViewViewController || return 1
  click id=webPageClose || return 1
  wait_gone id=WebViewViewController || return 1
  click id=settingsBack || return 1
  wait_gone id=settingsName || return 1
  wait_for id=accountWrapperView
}

step_account_close() {
  close_panel || return 1
  wait_for id="Account Bar Button"
}

# ---- The account panel's CLIENTS: the agent's clients, searched, a row swiped and removed, closed.
step_clients() {
  tap_until id="Account Bar Button" -- id=accountActionView || return 1
  tap_until id=accountActionView -- text="MY CLIENTS" || return 1
  wait_for id=userNameLabel text="CASEY CLIENT" || return 1
  wait_for text="ADD NEW CLIENT" || return 1
  wait_for id=groupsButton
}

# Each keystroke narrows the list at once.
step_clients_search() {
  tap_until id=contactsSearchBar -- class=QLineEdit flag=focused || return 1
  type_text "ra"
  wait_for id=userNameLabel text="THEO BRANDT" || return 1
  wait_gone id=userNameLabel text="CASEY CLIENT" || return 1
  wait_for id=userNameLabel text="MARA QUIST"
}

# A row dragged left with the mouse uncovers the removal; its tap removes the client.
step_clients_swipe() {
  # The search key ends the editing and takes the dimming away from the rows.
  xdotool key Return
  wait_gone id=transParentView || return 1
  wait_still id=userNameLabel text="MARA QUIST" || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  local row_y=$((y + h / 2)) right=$((window_x + window_w - 30))
  drag_from_to "$right" "$row_y" $((right - 200)) "$row_y"
  click class=platform::SwipeActionsView || return 1
  wait_gone id=userNameLabel text="MARA QUIST" || return 1
  wait_for id=userNameLabel text="PRIYA RAMAN"
}

# A row opens the client's card: name, e-mail, group and the discussions button.
step_clients_card() {
  tap_until id=userNameLabel text="PRIYA RAMAN" -- text="CLIENT DETAIL" || return 1
  wait_for id=clientNameField text="PRIYA RAMAN" || return 1
  wait_for id="Text Field: Buyers Group" || return 1
  wait_for text="SEE OUR DISCUSSIONS"
}

# Clicks a group of the group picker: its row takes the checkmark at once, which is what the user waited
# for; the picker goes by itself a moment later (0.4 s), so that the choice can be seen.
choose_group() {
  click id=groupLabel text="$1" || return 1
  local row ry rh deadline=$((SECONDS + step_timeout)) first=yes asked now
  now_ms
  asked=$now
  while :; do
    dump_now || return 1
    # The checkmark of the group's row.
    row=$(matches id="Table View Cell: $1" | tail -n 1)
    read -r _ ry _ rh _ <<<"${row%%$'\t'*}"
    if [ -n "$row" ] && [ -n "$(matches id=groupCheckmark | awk -v top="$ry" -v bottom=$((ry + rh)) '{ c = $2 + $4 / 2; if (c >= top && c <= bottom) print }')" ]; then
      time_wait "$first" "the checkmark of $1" "$asked"
      break
    fi
    # The picker may have gone already, on a slow machine.
    [ -n "$(matches text="SELECT A GROUP")" ] || break
    if [ $SECONDS -ge $deadline ]; then
      reason="the group $1 never took the checkmark"
      return 1
    fi
    first=no
    poll_pause
  done
  local untimed=yes
  wait_gone text="SELECT A GROUP"
}

# The group row opens the picker; a group chosen there closes it and shows on the card; leaving the
# card saves the group.
step_clients_card_group() {
  tap_until id=groupCoverButton -- text="SELECT A GROUP" || return 1
  wait_for id=numberOfMembersLabel text="3 Clients" || return 1
  choose_group Renters || return 1
  wait_for id="Text Field: Renters Group" || return 1
  click id=clientDetailBack || return 1
  wait_gone text="CLIENT DETAIL" || return 1
  wait_for id=userNameLabel text="PRIYA RAMAN"
}

# GROUPS opens the groups to show: a tap switches "past clients" off, a row dragged left offers the
# rename (its input cancelled here); "Done" takes the list (still searched for "ra") back without them.
step_clients_groups() {
  wait_for id=userNameLabel text="RAVI SHAH" || return 1
  tap_until id=groupsButton -- text="SELECT GROUPS TO SHOW" || return 1
  wait_for id="Table View Cell: Not Grouped" || return 1
  # The marks counted once the list has come to rest: the same count on two looks in a row.
  local marks=-1 seen _try
  wait_gone flag=sliding || return 1
  for _try in $(seq 1 50); do
    seen=$(matches id=groupCheckmark | wc -l)
    [ "$seen" -eq "$marks" ] && break
    marks=$seen
    sleep 0.2
    dump_now || return 1
  done
  click id=editGroupNameField text="past clients" || return 1
  local deadline=$((SECONDS + step_timeout))
  until dump_now && [ "$(matches id=groupCheckmark | wc -l)" -eq $((marks - 1)) ]; do
    if [ $SECONDS -ge $deadline ]; then
      reason="the tap on past clients left $marks check marks"
      return 1
    fi
    sleep 0.2
  done
  wait_still id=editGroupNameField text=Renters || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  local row_y=$((y + h / 2)) right=$((window_x + window_w - 30))
  drag_from_to "$right" "$row_y" $((right - 200)) "$row_y"
  click class=platform::SwipeActionsView || return 1
  wait_for text="[Rename this group...]" || return 1
  click id=TextInputCancel || return 1
  wait_gone text="[Rename this group...]" || return 1
  click id=clientGroupsDone || return 1
  wait_gone text="SELECT GROUPS TO SHOW" || return 1
  wait_gone id=userNameLabel text="RAVI SHAH" || return 1
  wait_for id=userNameLabel text="PRIYA RAMAN"
}

# The add button opens the new client's form; its back arrow returns to the list.
step_clients_add() {
  tap_until id=addContactButton -- text="ADD CLIENT" || return 1
  wait_for text="SEND INVITATION" || return 1
  click id=NavigationBar.back || return 1
  wait_gone text="ADD CLIENT" || return 1
  wait_for id=userNameLabel text="PRIYA RAMAN"
}

# The form filled in and sent: the group from its picker, which closes by itself; the invitation
# returns to the list, which shows the new client, and says so.
step_clients_add_send() {
  tap_until id=addContactButton -- text="ADD CLIENT" || return 1
  tap_until id=clientNameField -- class=QLineEdit flag=focused || return 1
  type_text "Cora  Walker "
  tap_until id=clientEmailField -- class=QLineEdit flag=focused || return 1
  type_text "cora.walker@example.com"
  tap_until id=selectGroupButton -- text="SELECT A GROUP" || return 1
  choose_group Buyers || return 1
  wait_for id=clientGroupField text=Buyers || return 1
  click id=inviteButton || return 1
  wait_for text="CLIENT SUCCESSFULLY ADDED" || return 1
  click text=OK || return 1
  wait_gone text="CLIENT SUCCESSFULLY ADDED" || return 1
  wait_gone text="ADD CLIENT" || return 1
  wait_for id=userNameLabel text="CORA WALKER"
}

# The list's close control, then the panel's: back on the results.
step_clients_close() {
  tap_until id=closeContacts -- id=accountActionView || return 1
  close_panel
}

# The card's "SEE OUR DISCUSSIONS" opens the inbox narrowed to the client (none yet: the no-results
# row); its close control returns to the card.
step_clients_card_discussions() {
  tap_until id=conversationsButton -- id=messagesTitle text="DISCUSSIONS" || return 1
  wait_for id=noResultsLabel || return 1
  click id=closeMessages || return 1
  wait_gone id=messagesTitle || return 1
  wait_for text="CLIENT DETAIL"
}

# ---- The demo client's agents: a second session of the app, signed in as the client.

step_client_sign_in() {
  sign_in_as "client@veltmoor.example" || return 1
  dismiss_prompt "Would you like to receive notifications"
  wait_for id="Account Bar Button"
}

# The account panel's agents: the agent's card, without a group row, whose phone row offers the call.
step_client_agent_card() {
  tap_until id="Account Bar Button" -- id=accountActionView || return 1
  tap_until id=accountActionView -- text="MY AGENTS" || return 1
  wait_for text="ADD NEW AGENT" || return 1
  tap_until id=userNameLabel text="AVERY AGENT" -- text="AGENT DETAIL" || return 1
  wait_for id=clientNameField text="AVERY AGENT" || return 1
  wait_for id=companyTextField text="Veltmoor Realty" || return 1
  wait_gone id=contactGroupContainer || return 1
  tap_until id=contactPhoneTextField -- text=CALL || return 1
  wait_for text=CANCEL || return 1
  click text=CANCEL || return 1
  wait_gone text=CALL || return 1
  # (The click waits for the call sheet to have faded out.)
  click id=clientDetailBack || return 1
  wait_gone text="AGENT DETAIL" || return 1
  wait_for text="MY AGENTS"
}

# "ADD NEW AGENT" opens the agent form; its back arrow returns to the list.
step_client_add_agent() {
  tap_until id=addContactButton -- text="ADD MY AGENT" || return 1
  wait_for id=agentEmailField || return 1
  click id=addAgentBack || return 1
  wait_gone text="ADD MY AGENT" || return 1
  wait_for text="MY AGENTS"
}

# ---- The profile editor: the client's name cut to its first word empties the last name; the save
# says so only once the service has it, so after the app starts again in a fresh home and the client
# signs in again, the panel and the editor show the first name alone.
step_profile_empty_last_name() {
  tap_until id="Account Bar Button" -- id=accountWrapperView || return 1
  tap_until id=accountName -- id=settingsName || return 1
  wait_for id=settingsName re='^[^ ]+ [^ ]' || return 1
  profile_first_name=$(cut -f2 <<<"$found" | awk '{ print $1 }')
  click id=settingsName || return 1
  wait_for class=QLineEdit flag=focused || return 1
  xdotool key ctrl+a
  type_text "$profile_first_name"
  wait_for id=settingsName text="$profile_first_name" || return 1
  click id=settingsSave || return 1
  wait_for text="SUCCESSFULLY SAVED" || return 1
  click text="OK" || return 1
  wait_gone text="SUCCESSFULLY SAVED" || return 1
  click id=settingsBack || return 1
  wait_gone id=settingsName || return 1
  wait_for id=accountName text="$profile_first_name" || return 1
  close_panel
}

step_profile_after_restart() {
  sign_in_as "client@veltmoor.example" || return 1
  dismiss_prompt "Would you like to receive notifications"
  walk_hints "EDIT SEARCH FILTERS" "MANAGE YOUR PROFILE" "TRANSFORM DATA INTO MARKET INSIGHTS" \
    "EXPLORE SEARCH RESULTS BY LOCATION" || return 1
  tap_until id="Account Bar Button" -- id=accountWrapperView || return 1
  wait_for id=accountName text="$profile_first_name" || return 1
  tap_until id=accountName -- id=settingsName || return 1
  wait_for id=settingsName text="$profile_first_name" || return 1
  click id=settingsBack || return 1
  wait_gone id=settingsName || return 1
  close_panel
}

# ---- Quick compare: two listings added from their detail screens, the account panel's QUICK
# COMPARE with their columns, one column swiped up and removed.

# Two of the tagged items on the tags screen put on the compare list by their detail screens'
# compare icon (an item that opens as a building has none: the walk goes back and takes the next, and
# scrolls the list on for more once it has tried every row it shows).
step_compare_add() {
  local tried="" row texts added=0 _try
  # The tagged items begin with buildings, which have no compare button, and a look that finds every row in
  # view tried only scrolls on: room for all of those before two listings are found.
  for _try in $(seq 1 16); do
    [ "$added" -lt 2 ] || break
    next_item_row || return 1
    [ -n "$row" ] || continue
    texts=${row#*$'\t'}
    local rx ry rw rh
    read -r rx ry rw rh _ <<<"${row%%$'\t'*}"
    # A click on its photo opens it.
    click_at $((rx + rw / 2)) $((ry + 80))
    wait_for id=NavigationBar.back || {
      reason="a click on the photo of the item row [$texts] opened nothing"
      return 1
    }
    if step_timeout=5 wait_for id="Compare Bar Button"; then
      click id="Compare Bar Button" || return 1
      added=$((added + 1))
    fi
    click id=NavigationBar.back || return 1
    wait_gone id="Compare Bar Button" || return 1
  done
  [ "$added" -eq 2 ] || {
    reason="only $added listings could be put on the compare list"
    return 1
  }
}

# The next tagged item row to try into `row` ("x y w h<TAB>texts"; its texts join `tried`), looked up
# once nothing slides, fades or moves (a list still sliding in, or back after an item that opened
# without what the step wants, takes no click). With every row in view tried, the list scrolls on and
# `row` stays empty: the caller looks again.
next_item_row() {
  row=""
  wait_at_rest || return 1
  wait_for class=ListingTableViewCell || return 1
  row=$(untried_item_row "$tried")
  if [ -z "$row" ]; then
    wheel $((window_x + window_w / 2)) $((window_y + window_h / 2)) 8
    return 0
  fi
  tried+="${row#*$'\t'}"$'\n'
}

# The first row of the tags screen's item list in the last dump (not of the results list under the
# screen) whose photo shows below the bars and whose texts (joined by " | ") are not among the lines of
# TRIED, as "x y w h<TAB>texts".
untried_item_row() {
  awk -F'\t' -v top=$((window_y + 150)) -v bottom=$((window_y + window_h - 150)) -v tried="$1" '
    BEGIN { n = split(tried, t, "\n"); for (i = 1; i <= n; i++) seen[t[i]] = 1 }
    $7 == "tagSearchTableView" { inlist = 1; next }
    !inlist { next }
    function flush() {
      if (incell && texts != "" && !(texts in seen)) { print cx " " cy " " cw " " ch "\t" texts; found = 1; exit }
      incell = 0
    }
    $5 == "ListingTableViewCell" { flush(); incell = ($2 >= top && $2 <= bottom); cx = $1; cy = $2; cw = $3; ch = $4; texts = ""; next }
    incell && ($2 < cy || $2 >= cy + ch) { flush(); next }
    incell && $6 != "" { texts = texts (texts == "" ? "" : " | ") $6 }
    END { if (!found) flush() }' "$dump"
}

# The account panel's "QUICK COMPARE": the compare screen with a column for each listing added.
step_compare_open() {
  # Back from the tags screen to the panel it was opened over.
  tap_until id="bar button: close" -- id=compareActionView || return 1
  tap_until id=compareActionView -- id=compareCollectionView || return 1
  wait_for class=CompareCell || return 1
  local columns
  columns=$(matches class=CompareCell | wc -l)
  [ "$columns" -eq 2 ] || {
    reason="the compare screen shows $columns columns, not the 2 listings added"
    return 1
  }
  wait_for re='^\$[0-9.,]+[kmb]?$'
}

# A quick stroke up the first column asks; REMOVE leaves one column.
step_compare_remove() {
  local column x y w h
  column=$(matches class=CompareCell | sort -n | head -n 1)
  read -r x y w h _ <<<"${column%%$'\t'*}"
  drag_from_to $((x + w / 2)) $((y + h * 2 / 3)) $((x + w / 2)) $((y + h / 3))
  wait_for text="REMOVE PROPERTY?" || return 1
  click text=REMOVE || return 1
  wait_gone text="REMOVE PROPERTY?" || return 1
  local deadline=$((SECONDS + step_timeout)) columns=2
  while [ "$columns" -ne 1 ] && [ $SECONDS -lt $deadline ]; do
    dump_now || return 1
    columns=$(matches class=CompareCell | wc -l)
    sleep 0.2
  done
  [ "$columns" -eq 1 ] || {
    reason="$columns columns after the removal, not 1"
    return 1
  }
}

# ---- Discussions: the listing's share menu, "SEND WITHIN VELTMOOR": the sharing sheet; "NEW" opens
# the clients list, whose pick opens the thread; a message sent shows as a bubble; the thread's header
# opens its listing; back through the list, the sheet shows the client's bubble, which opens the thread.

step_discuss_sheet() {
  wait_for id=NavigationBar.back || return 1
  tap_until id="Share Button" -- text="SEND WITHIN VELTMOOR" || return 1
  click text="SEND WITHIN VELTMOOR" || return 1
  wait_dismissed 404 text="SHARE THIS LISTING:" || return 1
  # The sheet slides up from the foot of the screen from its first frame: its panel comes into the display
  # with the slide.
  wait_for id=SharingViewController || return 1
  local untimed=yes
  wait_for text="DISCUSS WITH MY CLIENT" || return 1
  wait_for id="sharing: NEW"
}

step_discuss_new() {
  tap_until id="sharing: NEW" -- id=userNameLabel text="CASEY CLIENT" || return 1
  click id=userNameLabel text="CASEY CLIENT" || return 1
  wait_for id=chatTable || return 1
  wait_for id=chatPartner text="CASEY CLIENT"
}

step_discuss_send() {
  discussion_text="Walk message $((RANDOM % 9000 + 1000))"
  click id=messageInput || return 1
  type_text "$discussion_text"
  click id=sendButton || return 1
  wait_for class=RightChatBubbleTableViewCell || return 1
  wait_for text="$discussion_text"
}

step_discuss_header() {
  click id=chatHeader || return 1
  wait_for prefix="Asking" || wait_for prefix="Rent" || return 1
  click id=NavigationBar.back || return 1
  wait_for id=chatTable
}

step_discuss_bubble() {
  # Back to the clients list, closed: the sheet again, now with the client's bubble.
  click id=NavigationBar.back || return 1
  wait_for id=closeContacts || return 1
  click id=closeContacts || return 1
  # The list slides away over the sheet: a tap before it has gone may land on it.
  wait_gone id=closeContacts || return 1
  tap_until id="sharing: client@veltmoor.example" -- text="$discussion_text" || return 1
  # The thread's close control, then the sheet's: back on the listing.
  click id=chatCloseButton || return 1
  wait_for id=closeButton || return 1
  click id=closeButton || return 1
  wait_gone id=closeButton
}

# The sheet's "VIEW ALL DISCUSSIONS FOR THIS LISTING" opens the inbox about the listing: the walk's
# discussion is its row, under the floating button to discuss it with another client.
step_discuss_inbox() {
  tap_until id="Share Button" -- text="SEND WITHIN VELTMOOR" || return 1
  click text="SEND WITHIN VELTMOOR" || return 1
  wait_dismissed 404 text="SHARE THIS LISTING:" || return 1
  # The sheet from its first frame, as it slides up; its panel, with the button, comes in with the slide.
  wait_for id=SharingViewController || return 1
  untimed=yes click text="VIEW ALL DISCUSSIONS FOR THIS LISTING" || return 1
  # The sheet goes first; the inbox opens once it has.
  wait_dismissed 350 text="DISCUSS WITH MY CLIENT" || return 1
  wait_for id=messagesTitle text="DISCUSS THIS LISTING" || return 1
  # The inbox slides up from its first frame: its floating button, at the foot, comes in with the slide.
  local untimed=yes
  wait_for id=recommendButtonLabel text="DISCUSS WITH ANOTHER CLIENT" || return 1
  wait_for id=messagePreview text="$discussion_text"
}

# A row opens its thread; back again on the inbox.
step_discuss_inbox_row() {
  tap_until id=messagePreview text="$discussion_text" -- id=chatTable || return 1
  wait_for text="$discussion_text" || return 1
  tap_until id=NavigationBar.back -- id=messagesTitle text="DISCUSS THIS LISTING"
}

# The floating button opens the clients list to start another discussion; its back arrow returns.
step_discuss_inbox_button() {
  tap_until id=recommendButton -- text="SELECT CLIENT" || return 1
  click id=contactsBack || return 1
  wait_for id=messagesTitle text="DISCUSS THIS LISTING"
}

# A row dragged left with the mouse uncovers the delete action; its tap leaves the no-results row.
step_discuss_inbox_swipe() {
  wait_still id=messagePreview text="$discussion_text" || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  local row_y=$((y + h / 2)) right=$((window_x + window_w - 30))
  drag_from_to "$right" "$row_y" $((right - 200)) "$row_y"
  click class=platform::SwipeActionsView || return 1
  wait_for id=noResultsLabel || return 1
  click id=closeMessages || return 1
  wait_gone id=messagesTitle
}

# ---- Contacting listing agents: the listing's agent row opens the form with every agent chosen; Send
# asks to confirm the names, Confirm has the stand-in write to each, and the form closes by itself.

step_contact_agent() {
  wait_for id=NavigationBar.back || return 1
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 120)) \
    re="^(seller|landlord)'s agents?$" || return 1
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  wait_for re='^contact listing agents?$' || return 1
  # The form slides in from the right from its first frame: its send button, at the right, and the agents'
  # rows come into the display with the slide.
  local untimed=yes
  wait_for id=sendMessageButton || return 1
  wait_for id=agentName
}

step_contact_agent_sent() {
  click id=sendMessageButton || return 1
  wait_for text="MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:" || return 1
  click text=CONFIRM || return 1
  # The mail goes once the question has gone; the answer's alert follows.
  wait_dismissed 404 text="MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:" || return 1
  wait_for text="MESSAGE SUCCESSFULLY SENT" || return 1
  # The stand-in's outbox holds the mail, from the walk's agent.
  if command -v curl >/dev/null; then
    admin_get /__admin/outbox | grep -q '"kind":"contact_broker_with_listing"' || {
      reason="the stand-in's outbox holds no mail to the listing's agents"
      return 1
    }
  fi
  # The form closes two seconds after the answer, with the alert: a click on its OK could land, as the
  # form goes, on the listing under it. (The answer is what the user waited for; the close comes on a timer.)
  local untimed=yes
  wait_gone id=sendMessageButton || return 1
  wait_for re='^(asking|rent)'
}

# The results list: two listings selected, the top bar's more button, "Contact Listing Agents": the
# several-listings form; a message sent goes to the stand-in's outbox and the form goes back to the list.
step_contact_agents() {
  click id=listViewButton || true
  local nth picked=""
  for nth in 1 2; do
    wait_for idprefix="Select button: " || return 1
    # A listing not picked yet, whole between the bars (its button's name may keep its state until redrawn).
    found=$(awk -F'\t' -v top=$((window_y + 130)) -v bottom=$((window_y + window_h - 100)) -v picked="$picked" '
      index($7, "Select button: ") == 1 && $2 >= top && $2 <= bottom {
        id = $7; sub(/^Select button: [a-z]+ /, "", id)
        if (id != picked) { print $1 " " $2 " " $3 " " $4 "\t" id; exit }
      }' "$dump")
    [ -n "$found" ] || {
      reason="no unselected listing shows whole"
      return 1
    }
    picked=$(cut -f2 <<<"$found")
    # shellcheck disable=SC2046
    click_at $(center_of "$found")
    wait_for idprefix="Number of selected listings: $nth" || return 1
  done
  # The more button stands right of "Deselect all", in the same bar.
  wait_for id="Deselect all button" || return 1
  local dx dy dw dh more
  read -r dx dy dw dh _ <<<"${found%%$'\t'*}"
  more=$(awk -F'\t' -v left=$((dx + dw)) -v top="$dy" -v bottom=$((dy + dh)) \
    '$5 == "platform::Button" && $1 >= left && $2 >= top - 10 && $2 + $4 <= bottom + 10 { print $1 " " $2 " " $3 " " $4 }' \
    "$dump" | tail -n 1)
  [ -n "$more" ] || {
    reason="no more button beside \"Deselect all\""
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$more")
  click id="cell: Contact Listing Agents" || return 1
  wait_for id=contactAgentsSentence || return 1
  wait_for id=contactAgentsSendButton || return 1
  # The message is taken once its input ends editing (a tap on the subject); then Send comes on.
  click re='^\[write message here' || return 1
  type_text "Walk inquiry about both listings"
  wait_for text="Walk inquiry about both listings" || return 1
  click id=subjectInput || return 1
  wait_gone id=contactAgentsSendButton flag=disabled || return 1
  click id=contactAgentsSendButton || return 1
  wait_gone id=contactAgentsSentence || return 1
  if command -v curl >/dev/null; then
    admin_get /__admin/outbox | grep -q '"kind":"contact_brokers_with_listings"' || {
      reason="the stand-in's outbox holds no mail to the listings' agents"
      return 1
    }
  fi
  # Back on the list, still choosing: "Deselect all" leaves the choice.
  wait_for text=Selected || return 1
  click id="Deselect all button" || return 1
  wait_for idprefix="Listing Results: "
}

# ---- The report wizard: opened from a listing's share sheet, a building comparison chosen,
# walked to its last step and created on the stand-in, then left.

step_report_open() {
  # Out of the compare screen; the panel's MY TAGS, its tagged items (the walk's search may hold none).
  tap_until id="bar button: close" -- id=tagsActionView || return 1
  tap_until id=tagsActionView -- text="MY TAGS" || return 1
  if ! step_timeout=3 wait_for text="TAGGED ITEMS"; then
    step_timeout=3 wait_for idprefix="image: tag selected " ||
      tap_until idprefix="label: Favorites" -- idprefix="image: tag selected " || return 1
    click text=APPLY || return 1
    wait_for text="TAGGED ITEMS" || return 1
  fi
  # The first tagged item that opens as a listing: its share sheet offers "Create Report".
  local _try row tried="" rx ry rw rh opened=
  for _try in 1 2 3 4 5 6 7 8; do
    next_item_row || return 1
    [ -n "$row" ] || continue
    read -r rx ry rw rh _ <<<"${row%%$'\t'*}"
    click_at $((rx + rw / 2)) $((ry + 80))
    wait_for id=NavigationBar.back || return 1
    # The share button, at the right, comes in with the listing's slide.
    if untimed=yes step_timeout=5 wait_for id="Share Button"; then
      opened=1
      break
    fi
    click id=NavigationBar.back || return 1
    wait_gone id=NavigationBar.back || return 1
  done
  [ -n "$opened" ] || {
    reason="no tagged item opened as a listing with a share button"
    return 1
  }
  tap_until id="Share Button" -- text="SHARE THIS LISTING:" || return 1
  click text="CREATE REPORT" || return 1
  wait_dismissed 404 text="SHARE THIS LISTING:" || return 1
  wait_for id=ReportWizardViewController || return 1
  # The wizard slides in from its first frame; it loads its report types once it is on display and shows
  # them through its refresh's two fades.
  local untimed=yes
  wait_for text="Select Report" || return 1
  wait_for text="Building Comparison"
}

step_report_type() {
  tap_until text="Building Comparison" -- id="bar button: next" || return 1
  wait_for text="Customize Report"
}

step_report_generate() {
  tap_until id="bar button: next" -- id=reportWizardApplyButton || return 1
  wait_for text="Generate Report" || return 1
  wait_gone id="bar button: next"
}

step_report_created() {
  # The comparison needs its title before the button takes a tap.
  tap_until id="Report Title textField" -- class=QLineEdit flag=focused || return 1
  type_text "Walk comparison"
  # The row takes the title when its editing ends.
  xdotool key Return
  wait_gone class=QLineEdit flag=focused || return 1
  wait_for id=reportWizardApplyButton text="GENERATE REPORT" || return 1
  local _try
  for _try in $(seq 1 25); do
    [ -z "$(matches id=reportWizardApplyButton flag=disabled)" ] && break
    sleep 0.2
    dump_now || return 1
  done
  tap_until id=reportWizardApplyButton -- text="REPORT CREATED" || return 1
  wait_for re="^building comparison was created with 1 listing" || return 1
  click text=OK || return 1
  # OK acts once the alert's fade ends: the wizard's going is timed from there.
  wait_dismissed 404 text="REPORT CREATED"
}

step_report_leave() {
  # A report made is not thrown away: OK on "REPORT CREATED" takes the wizard back to the listing that
  # opened it, with no question to discard it.
  wait_gone id=ReportWizardViewController || return 1
  wait_for id="Share Button" || return 1
  if shows text="DISCARD REPORT?"; then
    reason="the wizard asked to discard a report already made"
    return 1
  fi
}

# A drawn chart tile of the market report (neither a placeholder nor a failed one).
chart_tile_classes='^MarketReport(TwoPiecePie|MultiplePiecePie|Pie|Bar|MultipleBar|StackedBar|TrendsBar|Line)ChartTableViewCell$|^MarketReportChartMedianTableViewCell$'

# ---- The market report: the demo search's six charts, the limit, the reorder screen, the PDF menu.
# Backs out of whatever stands over the shell (a listing, the account panel) and opens the demo
# agent's first saved search from the bar's menu.
open_demo_saved_search() {
  local _try
  for _try in 1 2 3 4 5 6 7 8; do
    # Topmost first: the listing's back, the tags screen's close, then the panel's own close (the
    # panel's views are in the dump under the screens over it too).
    if shows id="NavigationBar.back"; then
      click id="NavigationBar.back"
      wait_gone id="NavigationBar.back"
    elif shows id="bar button: close"; then
      click id="bar button: close"
      wait_gone id="bar button: close"
    elif shows id=AccountViewController; then
      close_panel
    else
      break
    fi
    wait_at_rest || return 1
  done
  wait_gone id=AccountViewController || return 1
  tap_until id=SavedSearchBar -- id="My Saved Searches Button" || return 1
  tap_until id="My Saved Searches Button" -- id=SavedSearchesTableViewController || return 1
  click re="^Two bedrooms under three million$" || return 1
  wait_gone id=SavedSearchesTableViewController
}

# The saved search opens with every criterion it holds: its list counts two bedrooms and up, and its
# form has the bedrooms' 2+ chip chosen. Closed again unchanged.
saved_search_count=""
step_saved_search_open() {
  open_demo_saved_search || return 1
  click id=listViewButton || true
  wait_for text="Two bedrooms under three million" || return 1
  # The list's count once the search's first page is in: the same on two dumps in a row.
  local count before="" deadline=$((SECONDS + step_timeout))
  while :; do
    wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$' || return 1
    count=$(cut -f2 <<<"$found" | tr -dc '0-9')
    [ "$count" = "$before" ] && break
    before=$count
    if [ $SECONDS -ge $deadline ]; then
      reason="the list's count does not settle"
      return 1
    fi
    sleep 0.5
  done
  saved_search_count=$count
  open_search_form_from_menu text="Tap to edit or save" || return 1
  # The bedroom chips are the form's first "1+", "2+" and "3+"; the chosen one is filled with the
  # form's colour, the others with their grey (sampled beside the chip's text), once the form has
  # come to rest: while it slides and fades in, every chip reads as the same pale colour. (The form
  # answered the click from its first frame; the chips' row comes into the display later in the slide.)
  wait_for_untimed text="2+" || return 1
  wait_at_rest || return 1
  # The screen is read until its pixels show the form at rest too (the last frame may follow the dump).
  local chip colour two one three deadline=$((SECONDS + step_timeout))
  while :; do
    for chip in 1+ 2+ 3+; do
      found=$(matches text="$chip" | head -n 1)
      [ -n "$found" ] || {
        reason="the form shows no bedroom chip $chip"
        return 1
      }
      local x y w h
      read -r x y w h _ <<<"${found%%$'\t'*}"
      colour=$(colour_at $((x + 5)) $((y + h / 2)))
      case $chip in
        1+) one=$colour ;;
        2+) two=$colour ;;
        3+) three=$colour ;;
      esac
    done
    [ "$two" != "$one" ] && [ "$one" = "$three" ] && break
    if [ $SECONDS -ge $deadline ]; then
      reason="the saved search's form does not have its 2+ bedroom chip chosen ([$one] [$two] [$three])"
      return 1
    fi
    sleep 0.2
  done
  # The form's X: the bar's leftmost button (its item's identifier does not reach the button it shows).
  local close
  close=$(awk -F'\t' -v bottom=$((window_y + 91)) -v left=$((window_x + 60)) \
    '$5 == "platform::Button" && $1 < left && $2 < bottom && $3 <= 44 { print $1 " " $2 " " $3 " " $4 }' "$dump" | tail -n 1)
  [ -n "$close" ] || {
    reason="the form's bar shows no close button"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$close")
  wait_gone re="reset filters$" || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$'
}

# The demo agent's first saved search and the charts tab: its report's charts.
step_market_report_open() {
  open_demo_saved_search || return 1
  tap_until id=analyticsButton -- id=chartGrid || return 1
  # The report's tiles drawn, as many as the display shows (two); the limit's step counts all six.
  wait_for_views 2 classre="$chart_tile_classes" || return 1
  wait_for class=MarketReportTwoPiecePieChartTableViewCell || return 1
  if shows prefix="THIS CHART COULD NOT LOAD"; then
    reason="a chart of the demo report did not load"
    return 1
  fi
}

# The report's doorman doughnut counts the listings of the search on screen: the list's count.
step_market_report_count() {
  [ -n "$saved_search_count" ] || {
    reason="no count of the saved search's list to compare with"
    return 1
  }
  wait_for class=MarketReportTwoPiecePieChartTableViewCell || return 1
  # The doughnut's figure counts up to its total: read it once it stands still.
  local cx cy cw ch total before="" deadline=$((SECONDS + step_timeout))
  read -r cx cy cw ch _ <<<"${found%%$'\t'*}"
  while :; do
    dump_now || return 1
    total=$(awk -F'\t' -v x="$cx" -v y="$cy" -v r=$((cx + cw)) -v b=$((cy + ch)) \
      '$5 == "CountingLabel" && $1 >= x && $2 >= y && $1 + $3 <= r && $2 + $4 <= b { print $6 }' "$dump" | tail -n 1 | tr -dc '0-9')
    [ -n "$total" ] && [ "$total" = "$before" ] && break
    before=$total
    if [ $SECONDS -ge $deadline ]; then
      reason="the doughnut shows no steady total"
      return 1
    fi
    sleep 0.5
  done
  if [ "$total" != "$saved_search_count" ]; then
    reason="the doughnut counts $total listings, the list $saved_search_count"
    return 1
  fi
}

# The add button with six charts on the report: the limit's alert.
step_market_report_limit() {
  click id=addChart || return 1
  wait_for text="MAXIMUM 6 CHARTS ALLOWED" || return 1
  click text=OK || return 1
  wait_gone text="MAXIMUM 6 CHARTS ALLOWED"
}

# A chart held down: the reorder screen with its wobbling tiles over its own grey.
step_market_report_reorder() {
  # Held down once the grid stands still: a press on a tile still moving is no long press.
  wait_still class=MarketReportTwoPiecePieChartTableViewCell || return 1
  local cx cy
  read -r cx cy <<<"$(center_of "$found")"
  xdotool mousemove "$cx" "$cy" mousedown 1
  sleep 1.2
  xdotool mouseup 1
  wait_for id=MarketReportChartReorderViewController || return 1
  wait_for id=reorderGrid || return 1
  # Below the last row of tiles the screen shows its own grey, nothing of the report it covers.
  local gx gy gw gh colour deadline=$((SECONDS + step_timeout))
  read -r gx gy gw gh _ <<<"${found%%$'\t'*}"
  # (The screen may still be sliding up.)
  while colour=$(colour_at $((gx + 20)) $((gy + gh - 30))) && [ "$colour" != "247 247 247" ]; do
    if [ $SECONDS -ge $deadline ]; then
      reason="the reorder screen shows [$colour] below its tiles, not its grey"
      return 1
    fi
    sleep 0.2
  done
}

# The reorder screen closed without a change: the report's grid again.
step_market_report_reorder_close() {
  click id=reorderDismiss || return 1
  wait_gone id=MarketReportChartReorderViewController || return 1
  wait_for id=chartGrid
}

# The PDF button: whom to send the report to; cancelled.
step_market_report_pdf() {
  click id=reportPDF || return 1
  wait_for text="SEND REPORT PDF TO:" || return 1
  wait_for text="CLIENT EMAIL" || return 1
  click text=CANCEL || return 1
  wait_gone text="SEND REPORT PDF TO:"
}

# A whole chart of the report tapped: its pieces to pick from, each with its colour disc; the first
# opens its list in the same stack, with the piece's title and the floating sort button's count.
# What the piece's click answers is the list sliding in and its first page's rows; the sort button leaves
# while the page loads and comes back with its count once its half-second hide has run out, which the walk
# waits for untimed.
step_detail_list_open() {
  tap_until class=MarketReportTwoPiecePieChartTableViewCell -- id=MarketReportResultDetailItemSelector || return 1
  wait_for id=pieceTitle || return 1
  click id=pieceTitle || return 1
  wait_for id=MarketReportResultDetailList || return 1
  wait_for id="detailField:address" re='[a-z0-9]' || return 1
  local untimed=yes
  wait_for id=detailListSortText re='^[0-9,]+ listings? by address$' || return 1
  # The floating sort button stands inside the screen, centred, above the first row's address.
  local bx by bw bh ay first before="" deadline=$((SECONDS + step_timeout))
  wait_for id=detailListSortButton || return 1
  # The button springs in and takes its count's width: measure it once it stands still.
  while [ "${found%%$'\t'*}" != "$before" ] && [ $SECONDS -lt $deadline ]; do
    before=${found%%$'\t'*}
    sleep 0.3
    wait_for id=detailListSortButton || return 1
  done
  read -r bx by bw bh _ <<<"${found%%$'\t'*}"
  first=$(matches id="detailField:address" re='[a-z0-9]' | sort -t' ' -k2,2n | head -n 1)
  read -r _ ay _ _ _ <<<"${first%%$'\t'*}"
  if [ "$bx" -lt "$window_x" ] || [ $((bx + bw)) -gt $((window_x + window_w)) ]; then
    reason="the sort button ($bx+$bw) leaves the screen ($window_x+$window_w)"
    return 1
  fi
  local off=$(((bx + bw / 2) - (window_x + window_w / 2)))
  if [ "${off#-}" -gt 2 ]; then
    reason="the sort button is not centred ($off points off)"
    return 1
  fi
  if [ $((by + bh)) -gt "$ay" ]; then
    reason="the sort button (bottom $((by + bh))) covers the first row (top $ay)"
    return 1
  fi
}

# The floating sort button opens the panel; "Lowest Price" re-sorts and the button reads its order.
# What the choice answers is the list in its new order: it empties at once and takes the first page of
# the new order (timed). The sort button leaves while that page loads and comes back reading the new
# order once its half-second hide has run out, which the walk waits for untimed.
step_detail_list_sort() {
  click id=detailListSortButton || return 1
  # The panel slides down from above the list: its choice is clicked once it stands.
  local before
  before=$(detail_list_addresses)
  [ -n "$before" ] || {
    reason="the list shows no rows before its sort"
    return 1
  }
  click id="sortItem:Lowest Price" || return 1
  wait_until "the rows in their new order" detail_list_reordered || return 1
  local untimed=yes
  wait_for id=detailListSortText re=' by lowest price$'
}

# Whether the last dump shows the detail list's rows, in another order than the one in `before`.
detail_list_reordered() {
  local rows
  rows=$(detail_list_addresses)
  [ -n "$rows" ] && [ "$rows" != "$before" ]
}

# The addresses of the detail list's rows in the last dump, top to bottom, one a line.
detail_list_addresses() {
  matches id="detailField:address" re='[a-z0-9]' | sort -t' ' -k2,2n | cut -f2
}

# A row opens its listing above the list; back returns to the list.
step_detail_list_row() {
  local rows
  wait_at_rest || return 1
  wait_for id="detailField:address" re='[a-z0-9]' || return 1
  # The third row, well inside the list.
  rows=$(matches id="detailField:address" re='[a-z0-9]' | sort -t' ' -k2,2n | sed -n 3p)
  [ -n "$rows" ] || { reason="the list shows fewer than three rows"; return 1; }
  # shellcheck disable=SC2046
  click_at $(center_of "$rows")
  wait_for id=NavigationBar.back || return 1
  wait_gone id=detailListSortText || return 1
  click id=NavigationBar.back || return 1
  wait_for id=detailListSortText re=' by lowest price$'
}

# Back to the pieces, then the selector's own close: the report's grid again.
step_detail_list_close() {
  click id=NavigationBar.back || return 1
  wait_for id=MarketReportResultDetailItemSelector || return 1
  wait_gone id=MarketReportResultDetailList || return 1
  click id=pieceSelectorClose || return 1
  wait_gone id=MarketReportResultDetailItemSelector || return 1
  wait_for id=chartGrid
}

# The tablet's first screen: the landing, its buttons on the display.
step_landing() {
  local what
  for what in "Sign in with e-mail" "Sign up" "Skip for now"; do
    wait_for text="$what" || return 1
    local x y w h
    read -r x y w h _ <<<"${found%%$'\t'*}"
    if [ $((x + w)) -gt "$display_width" ] || [ $((y + h)) -gt "$display_height" ]; then
      reason="\"$what\" lies outside the ${display_width}x${display_height} display ($x,$y ${w}x$h)"
      return 1
    fi
  done
}

# The tablet's sign-in form, reached and typed into through the window, scaled or not.
step_tablet_sign_in() {
  tap_until id=LandingEmailSignIn -- id=SigninEmail || return 1
  click id=SigninEmail || return 1
  type_text "agent@veltmoor.example"
  wait_for id=SigninEmail text="agent@veltmoor.example" || return 1
  click id=SigninPassword || return 1
  type_text "$password"
  click id=SigninButton || return 1
  signed_in_shows id=iPadNavigationBar
}

# The tablet after sign-in: its screen in landscape, and the shell's panes once the start-up cover has
# gone: the default search's results in the inspector pane at the right, the map and the market reports
# beside it.
step_tablet_panes() {
  window_geometry || return 1
  if [ "$window_w" -le "$window_h" ]; then
    reason="the tablet's screen is ${window_w}x$window_h, not landscape"
    return 1
  fi
  wait_for id=inspectionContainer || return 1
  local ix
  read -r ix _ <<<"${found%%$'\t'*}"
  wait_gone id=opaqueOverlay || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$' || return 1
  local x
  read -r x _ <<<"${found%%$'\t'*}"
  if [ "$x" -lt "$ix" ]; then
    reason="the results count stands at x $x, left of the inspector pane at $ix"
    return 1
  fi
  wait_for re='^\$[0-9]' || return 1
  wait_for id=mapContainer || return 1
  wait_for id=analyticsContainer
}

# The tablet's bar changes its look (the saved-search bar at home; the back chevron and a title in any
# other state) by fading the old look out over 0.3 s and only then the new one in, while the panes show
# the new state at once: what the user waited for is a pane, which each step times; the bar's own views
# are waited for untimed.
bar_shows() {
  local untimed=yes
  wait_for "$@"
}
bar_gone() {
  local untimed=yes
  wait_gone "$@"
}

# The tablet's home state: the bar's saved-search bar, no back chevron, and the results list beside
# the map (the notifications question, when the shell asks it, answered first).
step_tablet_home() {
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$' || return 1
  dismiss_prompt "Would you like to receive notifications" || return 1
  bar_shows id=savedSearchBarContainer || return 1
  bar_gone id=iPadNavigationBarBack || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$'
}

# A row of the results list opens its listing in the inspector pane: the back chevron, the listing's
# address as the bar's title, and the home and discussions buttons.
step_tablet_listing() {
  tap_until class=ListingTableViewCell -- id=plane_icon_circle || return 1
  bar_shows id=iPadNavigationBarBack || return 1
  wait_for id=home_icon || return 1
  bar_shows id=iPadNavigationBarTitle re='[0-9A-Z]' || return 1
  bar_gone id=savedSearchBarContainer
}

# The listing's payment row opens the calculator as a modal over the dimmed panes.
step_tablet_modal() {
  wait_for id=plane_icon_circle || return 1
  if shows prefix="Rent"; then
    echo "walk: $device: the walk's listing is a rental: it has no payment summary row" >&2
    return 0
  fi
  wait_for id=inspectionContainer || return 1
  local ix iy iw ih
  read -r ix iy iw ih _ <<<"${found%%$'\t'*}"
  scroll_to $((ix + iw / 2)) $((iy + ih / 2)) $((iy + 60)) $((iy + ih - 40)) id=totalMonthlyPayment \
    re='^\$[0-9,]+$' || return 1
  tap_until id=totalMonthlyPayment -- text="MORTGAGE CALCULATOR" || return 1
  wait_for id=transparentOverlay || return 1
  wait_for text="SALE PRICE" || return 1
  wait_for text="MONTHLY PAYMENT"
}

# A click inside the modal leaves it open; a click on the dimmed area outside closes it, and the
# listing shows again under no backdrop.
step_tablet_backdrop_tap() {
  shows text="MORTGAGE CALCULATOR" || return 0
  click text="SALE PRICE" || return 1
  # Were it to close, it would fade out first.
  wait_at_rest || return 1
  shows text="MORTGAGE CALCULATOR" || {
    reason="a click inside the calculator closed it"
    return 1
  }
  window_geometry || return 1
  click_at $((window_x + 30)) $((window_y + window_h - 30))
  wait_gone text="MORTGAGE CALCULATOR" || return 1
  wait_gone id=transparentOverlay || return 1
  wait_for id=plane_icon_circle
}

# Back from the listing returns home; the listing once more, then the home button returns home too.
step_tablet_back_home() {
  click id=iPadNavigationBarBack || return 1
  wait_gone id=plane_icon_circle || return 1
  bar_shows id=savedSearchBarContainer || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$' || return 1
  # The search's markers back on the map in place of the listing's pin, within the step's budget.
  wait_for_views 2 class=MapMarker || return 1
  tap_until class=ListingTableViewCell -- id=home_icon || return 1
  click id=home_icon || return 1
  wait_gone id=home_icon || return 1
  bar_shows id=savedSearchBarContainer || return 1
  bar_gone id=iPadNavigationBarBack
}

# ---- The tablet's road, as the tablet tour walks it ----------------------------------------------

# The inspector pane's middle and its height on the display, for scrolling what it shows.
inspector_scroll_area() {
  wait_for id=inspectionContainer || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  inspector_x=$((x + w / 2))
  inspector_y=$((y + h / 2))
  inspector_top=$((y + 10))
  inspector_bottom=$((y + h - 90))
}

# Back to the home state from wherever an earlier step left the shell (a pending step may leave its
# screen open): the account panel closed, then the home button, or Back where a state has none
# (the discussions).
tablet_to_home() {
  local _try
  for _try in 1 2 3 4 5; do
    if shows id=accountWrapperView; then
      close_panel || return 1
    fi
    if shows id=home_icon; then
      click id=home_icon || return 1
      wait_gone id=home_icon || return 1
    elif shows id=iPadNavigationBarBack; then
      click id=iPadNavigationBarBack || return 1
      wait_at_rest || return 1
    else
      break
    fi
  done
  bar_shows id=savedSearchBarContainer
}

# MY SAVED SEARCHES from the menu: the demo agent's searches; one chosen becomes the current search.
step_tablet_saved_searches() {
  tablet_to_home || return 1
  tap_until id=savedSearchBarContainer -- text="MY SAVED SEARCHES" || return 1
  click text="MY SAVED SEARCHES" || return 1
  click text="Two bedrooms under three million" || return 1
  wait_gone text="MY SAVED SEARCHES" || return 1
  wait_for text="Two bedrooms under three million" || return 1
  # The market report pane under the map: the search's charts, the first two of its six on the display.
  wait_for_views 2 classre="$chart_tile_classes"
}

# A listing of the results, then its building from the listing's building row: the building's
# blocks in the inspector pane.
# The next step opens the building's closings, so the listings are tried from the top until one's
# building has some: which buildings the saved search's first listings stand in depends on the market.
step_tablet_building() {
  local row cell
  for row in 1 2 3 4 5; do
    tablet_to_home || return 1
    wait_at_rest || return 1
    wait_for class=ListingTableViewCell || return 1
    cell=$(matches class=ListingTableViewCell | awk -v left="$window_x" '$1 >= left' | sort -n -k2 | sed -n "${row}p")
    [ -n "$cell" ] || break
    # shellcheck disable=SC2046
    click_at $(center_of "$cell")
    wait_for id=plane_icon_circle || return 1
    inspector_scroll_area || return 1
    scroll_to "$inspector_x" "$inspector_y" "$inspector_top" "$inspector_bottom" prefix="Sales: " || return 1
    # shellcheck disable=SC2046
    click_at $(center_of "$found")
    wait_for re='^(active (sales?|rentals?)|pending|closings?)$' || return 1
    bar_shows id=iPadNavigationBarBack || return 1
    shows re='^closings?$' && return 0
  done
  reason="none of the first listings' buildings shows closings"
  return 1
}

# The building's closings block (CLOSING for one) opens its recorded sales (buyer and seller each); with more than a
# few, "VIEW ALL … ACRIS CLOSINGS" pushes the whole list into the inspector pane.
step_tablet_recorded_sales() {
  click re='^closings?$' || return 1
  wait_for text=BUYER || return 1
  wait_for text=SELLER || return 1
  if shows re='^view all [0-9,]+ acris closings$'; then
    click re='^view all [0-9,]+ acris closings$' || return 1
    # (The building stays in the pane's stack, under the list, so its button stays in the dump.)
    wait_for text="ACRIS CLOSINGS" || return 1
    wait_for re='search by unit, date, price, buyer or seller' || return 1
  else
    echo "walk: $device: this building has a few recorded sales only: they show inline, with no list to open" >&2
  fi
  bar_shows id=iPadNavigationBarBack
}


# The panel's MY TAGS: the tags state, the panel gone.
step_tablet_tags() {
  shows id=tagsActionView || tap_until id=iPadNavigationBarUser -- id=tagsActionView || return 1
  click id=tagsActionView || return 1
  wait_gone id=accountWrapperView || return 1
  bar_shows id=iPadNavigationBarTitle text="MY TAGS"
}

# From home, the bar's user button's panel, then one of its rows: the state it opens, the panel gone.
tablet_panel_row() {
  tablet_to_home || return 1
  tap_until id=iPadNavigationBarUser -- id="$1" || return 1
  click id="$1" || return 1
  wait_gone id=accountWrapperView
}

# The panel's CLIENTS: the contacts state with the demo agent's clients.
step_tablet_contacts() {
  tablet_panel_row accountActionView || return 1
  wait_for id=userNameLabel
}

# The panel's DISCUSSIONS: the discussions state with the demo discussions.
step_tablet_discussions() {
  tablet_panel_row discussionsActionView || return 1
  wait_for id=messagePreview
}

# The inbox's search key narrows the list to what was typed: a text that finds nobody leaves the
# no-results row; emptying the text shows every discussion again.
step_tablet_discussions_search() {
  click id=messagesSearchBar || return 1
  type_text "zzz"
  xdotool key Return
  wait_for id=noDiscussions || return 1
  wait_gone id=messagePreview || return 1
  click id=messagesSearchBar || return 1
  xdotool key ctrl+a BackSpace Return
  wait_for id=messagePreview
}

# The panel's MY LISTINGS: the agent's grid, its new-listing tile first.
step_tablet_my_listings() {
  tablet_panel_row myListingsActionView || return 1
  bar_shows id=iPadNavigationBarTitle text="MY LISTINGS"
}

# And home again at the end of the road.
step_tablet_home_again() {
  tablet_to_home || return 1
  bar_gone id=iPadNavigationBarBack || return 1
  wait_for idprefix="Listing Results: " re='^[0-9,]+ listings$'
}

# The bar's user picture: the account panel over the panes; the backdrop closes it.
step_tablet_account() {
  tap_until id=iPadNavigationBarUser -- id=accountWrapperView || return 1
  wait_for id=inviteActionView || return 1
  wait_for id=logoutButton || return 1
  close_panel
}

# The saved-search bar's tap drops the search menu over the white veil: its three choices and its close
# button below the bar, on the display.
# What the tap answers is the veil and the menu starting to show (see search_menu_opens); the walk then
# waits, untimed, for the entries to come down one after another.
step_tablet_search_menu() {
  tap_until id=savedSearchBarContainer -- id=transparentOverlay || return 1
  search_menu_opens id=iPadNavigationBar -- text="EDIT SEARCH" || return 1
  local what bar_bottom untimed=yes
  wait_for id=iPadNavigationBar || return 1
  local bx by bw bh
  read -r bx by bw bh _ <<<"${found%%$'\t'*}"
  bar_bottom=$((by + bh))
  for what in "EDIT SEARCH" "SEARCH BY ADDRESS" "MY SAVED SEARCHES"; do
    wait_for text="$what" || return 1
    local y
    # The buttons slide for 0.6 s: wait until this one has come below the bar.
    local deadline=$((SECONDS + 5))
    while :; do
      wait_for text="$what" || return 1
      read -r _ y _ <<<"${found%%$'\t'*}"
      [ "$y" -ge "$bar_bottom" ] && break
      if [ $SECONDS -ge $deadline ]; then
        reason="\"$what\" stays at y $y, above the bar's bottom $bar_bottom"
        return 1
      fi
      sleep 0.2
    done
  done
  wait_for id="Close Button"
}

# The menu's close button folds it away and lifts the veil; the bar opens it again, and a tap on the
# veil below the menu closes it too.
step_tablet_search_menu_close() {
  click id="Close Button" || return 1
  wait_gone id=transparentOverlay || return 1
  tap_until id=savedSearchBarContainer -- id=transparentOverlay || return 1
  wait_at_rest || return 1
  wait_for id=transparentOverlay || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  click_at $((x + w * 3 / 4)) $((y + h - 40))
  wait_gone id=transparentOverlay
}

# EDIT SEARCH closes the menu and opens the search form over the dimmed panes; a tap on the backdrop
# beside it closes it (the form's own cancel).
step_tablet_search_form() {
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  click_at $((window_x + 60)) $((window_y + window_h - 60))
  wait_gone id="Apply search"
}

# The same drawing in the search form over the dimmed panes; the backdrop closes the form after it.
step_tablet_custom_boundary() {
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  draw_and_drop_boundary || return 1
  click_at $((window_x + 60)) $((window_y + window_h - 60))
  wait_gone id="Apply search"
}

# The bar's SAVE with the start-up search (never saved) asks for a name at once in the bare saving
# form; CANCEL closes it.
step_tablet_save_name() {
  click id=iPadNavigationBarSave || return 1
  wait_for text="CANCEL" || return 1
  wait_gone id="Apply search" || return 1
  click text="CANCEL" || return 1
  wait_gone text="CANCEL"
}

# The form's price fields take the keys through the window: a click into Min and then Max, typed into
# each; the backdrop closes the form.
step_tablet_search_price() {
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  click id="Asking Price Minimum Value Input" || return 1
  type_text 500000
  wait_for id="Asking Price Minimum Value Input" re='^\$?500,?000$' || return 1
  click id="Asking Price Maximum Value Input" || return 1
  type_text 2000000
  wait_for id="Asking Price Maximum Value Input" re='^\$?2,?000,?000$' || return 1
  # Done ends the editing; the backdrop beside the form closes it.
  click text=Done || return 1
  wait_gone id=numberPad || return 1
  click_at $((window_x + 60)) $((window_y + window_h - 60))
  wait_gone id="Apply search"
}

# The name prompt of the bar's SAVE takes a click into its field and the name typed there; CANCEL
# closes it.
step_tablet_save_name_type() {
  click id=iPadNavigationBarSave || return 1
  wait_for text="CANCEL" || return 1
  tap_until class=platform::TextField -- class=QLineEdit flag=focused || return 1
  type_text "Walk tablet search"
  wait_for class=platform::TextField text="Walk tablet search" || return 1
  click text="CANCEL" || return 1
  wait_gone text="CANCEL"
}

# A click into a filled price field keeps its figure, the caret at its end: into the saved search's own
# prices with nothing editing, from one field into the other, and into a figure typed and left with Done.
# The form is left with its X, its edits dropped.
price_field_keeps() {
  local field=$1 before
  before=$(matches id="$field" | tail -n 1 | cut -f2)
  click id="$field" || return 1
  wait_for id="$field" flag=focused || wait_for class=QLineEdit flag=focused || return 1
  [ -z "$before" ] || [ "${before:0:1}" = "[" ] || wait_for id="$field" text="$before" || {
    reason="a click into the $field showing $before left it showing $(matches id="$field" | tail -n 1 | cut -f2)"
    return 1
  }
}

step_tablet_price_click_keeps() {
  tablet_to_home || return 1
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  wait_at_rest || return 1
  wait_for id="Asking Price Maximum Value Input" re='^\$[0-9,]+$' || {
    reason="the saved search shows no maximum price to click into"
    return 1
  }
  price_field_keeps "Asking Price Maximum Value Input" || return 1
  price_field_keeps "Asking Price Minimum Value Input" || return 1
  price_field_keeps "Asking Price Maximum Value Input" || return 1
  # A figure typed, the pad left with Done, then a click into it again.
  xdotool key --delay 20 --repeat 12 BackSpace
  type_text 2500000
  wait_for id="Asking Price Maximum Value Input" re='^\$?2,?500,?000$' || return 1
  click text=Done || return 1
  wait_gone id=numberPad || return 1
  price_field_keeps "Asking Price Maximum Value Input" || return 1
  type_text 0
  wait_for id="Asking Price Maximum Value Input" re='^\$?25,?000,?000$' || return 1
  form_close_without_search
}

# ---- The price range on the number pad, a guest's discussions and tags, and the market report's prompts over
# the tab bar. (Kept together: they run from the device's road below.)

# The frame of the topmost view matching the queries, in points of the app's screen: "x y w h" measured from
# the screen's top left corner, a point being the screen's width / 390 display pixels (the phone's width).
points_of() {
  local x y w h
  read -r x y w h _ <<<"${1%%$'\t'*}"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v sx="$window_x" -v sy="$window_y" -v sw="$window_w" 'BEGIN {
    s = sw / 390; printf "%d %d %d %d\n", (x - sx) / s + 0.5, (y - sy) / s + 0.5, w / s + 0.5, h / s + 0.5 }'
}

# A Min above the Max, both typed on the number pad: the form says so above the pad, where it can be read;
# a click into the Max moves the editing there, and the pad's next digit lands in the Max, not in the Min.
step_price_range_on_the_pad() {
  click id="Asking Price Maximum Value Input" || return 1
  tap_number_pad 4000000 || return 1
  wait_for id="Asking Price Maximum Value Input" re='^\$?4,?000,?000$' || return 1
  click id="Asking Price Minimum Value Input" || return 1
  wait_for id="Asking Price Minimum Value Input" flag=focused || wait_for class=QLineEdit flag=focused || return 1
  tap_number_pad 6000000 || return 1
  wait_for id="Asking Price Minimum Value Input" re='^\$?6,?000,?000$' || return 1
  wait_for text="Min must be less than max" || return 1
  local message pad my mh py
  message=${found%%$'\t'*}
  wait_for id=numberPad || return 1
  pad=${found%%$'\t'*}
  read -r _ my _ mh _ <<<"$message"
  read -r _ py _ <<<"$pad"
  if [ $((my + mh)) -gt "$py" ]; then
    reason="the message ends at y $((my + mh)), under the top of the number pad at $py"
    return 1
  fi
  # The Max clicked while the Min edits: the editing moves there, and so do the pad's digits.
  click id="Asking Price Maximum Value Input" || return 1
  wait_for id="Asking Price Maximum Value Input" flag=focused || wait_for class=QLineEdit flag=focused re='^\$?4,?000,?000$' || return 1
  tap_number_pad 0 || return 1
  wait_for id="Asking Price Maximum Value Input" re='^\$?40,?000,?000$' || {
    reason="the pad's digit did not land in the Max ($reason)"
    return 1
  }
  wait_for id="Asking Price Minimum Value Input" re='^\$?6,?000,?000$' || {
    reason="the Min changed though the Max was clicked ($reason)"
    return 1
  }
  click text=Done || return 1
  wait_gone id=numberPad
}

# Whether the guest's empty state of discussions stands in the middle of the screen, whole, with its button
# in full: the picture's title and LOG IN centred (within 2 points), the button 240 by 44 points inside the
# screen, below the text.
guest_discussions_centred() {
  wait_for prefix="It's quiet in here" || return 1
  wait_for text="LOG IN" class=platform::Button || return 1
  # Read at rest: not while the inbox slides in or the state fades in.
  wait_at_rest || return 1
  wait_for prefix="It's quiet in here" || return 1
  local title
  title=$(points_of "$found")
  wait_for text="LOG IN" class=platform::Button || return 1
  local button tx tw bx by bw bh
  button=$(points_of "$found")
  read -r tx _ tw _ <<<"$title"
  read -r bx by bw bh <<<"$button"
  local middle=195
  if [ $((tx + tw / 2 - middle)) -gt 2 ] || [ $((middle - tx - tw / 2)) -gt 2 ]; then
    reason="the title's middle stands at x $((tx + tw / 2)), not at the screen's middle ($middle)"
    return 1
  fi
  if [ $((bx + bw / 2 - middle)) -gt 2 ] || [ $((middle - bx - bw / 2)) -gt 2 ]; then
    reason="LOG IN's middle stands at x $((bx + bw / 2)), not at the screen's middle ($middle)"
    return 1
  fi
  if [ "$bw" -lt 238 ] || [ "$bw" -gt 242 ] || [ "$bh" -lt 42 ] || [ "$bh" -gt 46 ]; then
    reason="LOG IN is ${bw}x$bh points, not 240x44"
    return 1
  fi
  if [ "$bx" -lt 0 ] || [ $((bx + bw)) -gt 390 ] || [ $((by + bh)) -gt $((window_h * 390 / window_w)) ]; then
    reason="LOG IN ($button) lies partly outside the screen"
    return 1
  fi
}

# A guest: signed out, past the landing's "Skip for now", on the default search's list.
step_guest_skip() {
  tap_until text="Skip for now" -- idprefix="Listing Results: " || return 1
  # The notification question comes with the first list, maybe while the welcome tour fades in: it is
  # answered once nothing fades any more (a press on a fading screen is dropped).
  local deadline=$((SECONDS + 6))
  while [ $SECONDS -lt $deadline ]; do
    if shows prefix="Would you like to receive notifications"; then
      wait_gone flag=fading || return 1
      answer_prompts || return 1
      break
    fi
    sleep 0.2
  done
  wait_for class=ListingTableViewCell
}

# Clicks the discussion button of the first results row shown whole: the rightmost button under its photo.
click_row_discussion_button() {
  wait_for class=ListingTableViewCell || return 1
  wait_gone flag=sliding || return 1
  local button
  button=$(awk -F'\t' -v bottom=$((window_y + window_h - 60)) '
    $5 == "ListingTableViewCell" && !row && $2 >= 0 && $2 + $4 <= bottom { row = 1; cx = $1; cy = $2; cw = $3; ch = $4; next }
    row && $5 == "platform::Button" && $1 >= cx && $1 + $3 <= cx + cw && $2 > cy + ch / 2 && $2 + $4 <= cy + ch {
      if ($1 > best) { best = $1; found = $1 " " $2 " " $3 " " $4 }
    }
    END { print found }' "$dump")
  [ -n "$button" ] || {
    reason="no discussion button on a results row"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$button")
}

# The search form's X: the button at the left end of the form's navigation bar; then waits until the
# view named by $1 (SHOW, "Apply search", unless told) has gone with the form.
close_search_form() {
  local gone=${1:-Apply search}
  # The tablet's form moves up over the number pad as it opens and back as it goes: the X is looked up
  # where the form stands.
  wait_at_rest || return 1
  wait_for id=NavigationBar || return 1
  local bar close
  bar=${found%%$'\t'*}
  close=$(matches class=platform::Button | awk -v bar="$bar" '{
      split(bar, b, " ")
      if ($1 < b[1] + 60 && $2 >= b[2] && $2 + $4 <= b[2] + b[4]) print $1 " " $2 " " $3 " " $4
    }' | tail -n 1)
  [ -n "$close" ] || {
    reason="no close button at the left of the form's bar"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$close")
  wait_gone id="$gone"
}

# The guest's search form, fresh: the price range typed on the pad, then closed with its X.
step_guest_price_range() {
  step_edit_search || return 1
  step_price_range_on_the_pad || return 1
  close_search_form || return 1
  wait_for class=ListingTableViewCell
}

# The discussion button of a results row: the guest's inbox, its empty state in the middle.
step_guest_discussions_from_a_row() {
  click_row_discussion_button || return 1
  wait_for id=messagesTitle || return 1
  guest_discussions_centred || return 1
  click id=messagesBack || return 1
  wait_gone id=messagesTitle || return 1
  wait_for class=ListingTableViewCell
}

# The account panel's DISCUSSIONS: the same empty state, over the panel.
step_guest_discussions_from_the_panel() {
  tap_until id="Account Bar Button" -- id=discussionsActionView || return 1
  tap_until id=discussionsActionView -- id=messagesTitle text="DISCUSSIONS" || return 1
  guest_discussions_centred || return 1
  click id=closeMessages || return 1
  wait_gone id=messagesTitle || return 1
  wait_for id=discussionsActionView
}

# The panel's MY TAGS: the log-in state at once, with no load failure before or after it.
step_guest_tags() {
  tap_until id=tagsActionView -- text="Nothing tagged yet!" || return 1
  wait_for text="LOG IN" class=platform::Button || return 1
  wait_gone flag=fading || return 1
  if shows prefix="UNABLE TO LOAD"; then
    reason="the guest's tags show a load failure"
    return 1
  fi
  wait_for text="Nothing tagged yet!" || return 1
  click id="bar button: close" || return 1
  wait_gone text="Nothing tagged yet!" || return 1
  close_panel
}

# The report's PDF for a client: the address prompt's CANCEL and SAVE stand free of the tab bar (it steps
# aside while the prompt is up) and inside the screen; CANCEL closes the prompt and the bar comes back.
step_market_report_client_email() {
  click id=reportPDF || return 1
  wait_for text="SEND REPORT PDF TO:" || return 1
  click text="CLIENT EMAIL" || return 1
  wait_dismissed 404 text="SEND REPORT PDF TO:" || return 1
  wait_for id=TextInputSave || return 1
  wait_gone flag=fading || return 1
  local which button bar
  for which in TextInputCancel TextInputSave; do
    wait_for id="$which" || return 1
    button=${found%%$'\t'*}
    local x y w h
    read -r x y w h <<<"$button"
    if [ $((y + h)) -gt $((window_y + window_h)) ] || [ "$y" -lt "$window_y" ]; then
      reason="$which ($button) lies outside the screen"
      return 1
    fi
    # Drawn later means drawn above: the tab bar must not stand over the button.
    bar=$(awk -F'\t' -v id="$which" '$7 == id { seen = 1; next } seen && $7 == "tabBarView" { print $1 " " $2 " " $3 " " $4 }' "$dump")
    if [ -n "$bar" ]; then
      local ax ay aw ah
      read -r ax ay aw ah <<<"$bar"
      if [ "$ax" -lt $((x + w)) ] && [ $((ax + aw)) -gt "$x" ] && [ "$ay" -lt $((y + h)) ] && [ $((ay + ah)) -gt "$y" ]; then
        reason="the tab bar ($bar) covers $which ($button)"
        return 1
      fi
    fi
  done
  click id=TextInputCancel || return 1
  wait_gone id=TextInputSave || return 1
  wait_for id=tabBarView
}

# ---- A reply in a thread, a save by name and a search's figures following its prices ---------------

# The account panel's DISCUSSIONS, a demo thread opened: a reply typed and sent shows as the newest bubble
# of the thread, on the right, and back on the inbox the thread's row reads the reply.
step_thread_reply() {
  tap_until id=discussionsActionView -- id=messagesTitle text="DISCUSSIONS" || return 1
  wait_for id=messagePreview || return 1
  # The topmost thread.
  found=$(matches id=messagePreview | sort -t' ' -k2,2n | head -n 1)
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  wait_for id=chatTable || return 1
  wait_for id=messageInput || return 1
  local reply
  reply="Walk reply $((RANDOM % 9000 + 1000))"
  click id=messageInput || return 1
  type_text "$reply"
  # The lowest bubble before the reply: when it is the user's own, the reply's row comes in only once that
  # bubble has faded its icon, in 0.2 s; the input empties at once.
  local last_own=no
  [ "$(awk -F'\t' '$5 ~ /ChatBubbleTableViewCell$/ { print $2 " " $5 }' "$dump" | sort -k1,1n | tail -n 1 | cut -d' ' -f2)" != \
    RightChatBubbleTableViewCell ] || last_own=yes
  click id=sendButton || return 1
  wait_gone id=messageInput text="$reply" || return 1
  [ "$last_own" = no ] || clock_after 200
  wait_for class=RightChatBubbleTableViewCell || return 1
  wait_for text="$reply" || return 1
  # The reply is the thread's newest bubble, the lowest one: the sender's, on the right.
  local bubble
  bubble=$(awk -F'\t' '$5 ~ /ChatBubbleTableViewCell$/ { print $2 " " $5 }' "$dump" | sort -k1,1n | tail -n 1)
  [ "${bubble#* }" = RightChatBubbleTableViewCell ] || {
    reason="the thread's lowest bubble is a ${bubble#* }, not the reply"
    return 1
  }
  tap_until id=NavigationBar.back -- id=messagesTitle text="DISCUSSIONS" || return 1
  wait_for id=messagePreview text="$reply" || return 1
  click id=closeMessages || return 1
  wait_gone id=messagesTitle || return 1
  wait_for id=discussionsActionView
}

# The bar's SAVE with the start-up search (never saved): its name typed into the prompt and saved; the
# bar's menu, MY SAVED SEARCHES lists it.
step_tablet_save_search() {
  tablet_to_home || return 1
  click id=iPadNavigationBarSave || return 1
  wait_for text="CANCEL" || return 1
  tap_until class=platform::TextField -- class=QLineEdit flag=focused || return 1
  tablet_saved_name="Walk tablet search $((RANDOM % 9000 + 1000))"
  type_text "$tablet_saved_name"
  wait_for class=platform::TextField text="$tablet_saved_name" || return 1
  click id=TextInputSave || return 1
  wait_gone text="CANCEL" || return 1
  wait_for text="$tablet_saved_name" || return 1
  tap_until id=savedSearchBarContainer -- text="MY SAVED SEARCHES" || return 1
  click text="MY SAVED SEARCHES" || return 1
  wait_for text="Two bedrooms under three million" || return 1
  wait_for text="$tablet_saved_name" || return 1
  # Chosen again, it stays the current search.
  click text="$tablet_saved_name" || return 1
  wait_gone text="MY SAVED SEARCHES" || return 1
  wait_for text="$tablet_saved_name"
}

# The doughnut's total of the market report pane (the listings of the search it counts), once it stands
# still: in `doughnut_total`.
read_doughnut_total() {
  wait_for class=MarketReportTwoPiecePieChartTableViewCell || return 1
  local cx cy cw ch before="" deadline=$((SECONDS + step_timeout)) untimed=yes
  read -r cx cy cw ch _ <<<"${found%%$'\t'*}"
  while :; do
    dump_now || return 1
    doughnut_total=$(awk -F'\t' -v x="$cx" -v y="$cy" -v r=$((cx + cw)) -v b=$((cy + ch)) \
      '$5 == "CountingLabel" && $1 >= x && $2 >= y && $1 + $3 <= r && $2 + $4 <= b { print $6 }' "$dump" | tail -n 1 | tr -dc '0-9')
    [ -n "$doughnut_total" ] && [ "$doughnut_total" = "$before" ] && return 0
    before=$doughnut_total
    if [ $SECONDS -ge $deadline ]; then
      reason="the doughnut shows no steady total"
      return 1
    fi
    sleep 0.5
  done
}

# The list's count once it stands still: in `list_count`.
read_list_count() {
  local before="" deadline=$((SECONDS + step_timeout)) untimed=yes
  while :; do
    wait_for idprefix="Listing Results: " re='^[0-9,]+ listings?$' || return 1
    list_count=$(cut -f2 <<<"$found" | tr -dc '0-9')
    [ "$list_count" = "$before" ] && return 0
    before=$list_count
    if [ $SECONDS -ge $deadline ]; then
      reason="the list's count does not settle"
      return 1
    fi
    sleep 0.5
  done
}

# The demo saved search (six charts in the market report pane), a Min and a Max price typed in EDIT
# SEARCH and SHOW: the list counts fewer listings and the report's doughnut counts the same as the list.
step_tablet_price_show() {
  tablet_to_home || return 1
  wait_for text="Two bedrooms under three million" || return 1
  read_list_count || return 1
  local before=$list_count
  read_doughnut_total || return 1
  [ "$doughnut_total" = "$before" ] || {
    reason="before the prices the doughnut counts $doughnut_total listings, the list $before"
    return 1
  }
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  # The saved search has prices of its own: each field emptied, then typed into.
  click id="Asking Price Minimum Value Input" || return 1
  xdotool key --delay 20 --repeat 12 BackSpace
  type_text 1500000
  wait_for id="Asking Price Minimum Value Input" re='^\$?1,?500,?000$' || return 1
  click id="Asking Price Maximum Value Input" || return 1
  xdotool key --delay 20 --repeat 12 BackSpace
  type_text 2000000
  wait_for id="Asking Price Maximum Value Input" re='^\$?2,?000,?000$' || return 1
  click text=Done || return 1
  wait_gone id=numberPad || return 1
  click id="Apply search" || return 1
  wait_gone id="Apply search" || return 1
  # The list follows first; its count settles on fewer listings.
  local deadline=$((SECONDS + step_timeout))
  while :; do
    read_list_count || return 1
    [ "$list_count" -lt "$before" ] && break
    if [ $SECONDS -ge $deadline ]; then
      reason="the list still counts $list_count listings after the prices (before: $before)"
      return 1
    fi
    sleep 0.3
  done
  # Then the charts: the doughnut counts the narrower search's listings.
  deadline=$((SECONDS + step_timeout))
  while :; do
    read_doughnut_total || return 1
    [ "$doughnut_total" = "$list_count" ] && break
    if [ $SECONDS -ge $deadline ]; then
      reason="after the prices the doughnut counts $doughnut_total listings, the list $list_count"
      return 1
    fi
    sleep 0.3
  done
}

# ---- Everything in the app's one window: the photo viewer, and a progress HUD that ends with its save ----
# The photo viewer opens in the app's window (no window of its own beside it), its photo drawn and its close
# button there, and closes by that button. The profile save, slowed by the stand-in, outlives the screen that
# started it: leaving the editor and logging out leaves no HUD once the save has ended, the log-out question
# stands above the HUD while both show, and the landing's buttons take a tap as soon as they show.

# The app's top-level windows the display shows.
app_shown_windows() {
  command xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort -u | wc -l
}

# A fault of the stand-in on one path (a JSON object of delay_ms, status, ...); none lifts every fault. The
# run's admin key goes as admin_get sends it, through curl's standard input.
stand_in_fault() {
  command -v curl >/dev/null || {
    reason="curl is needed to set the stand-in's faults"
    return 1
  }
  if [ $# -eq 0 ]; then
    printf 'X-Veltmoor-Admin-Key: %s\n' "$(cat "$work/admin-key")" |
      curl -fsS -H @- -X DELETE "$api/__admin/faults" >/dev/null
  else
    printf 'X-Veltmoor-Admin-Key: %s\n' "$(cat "$work/admin-key")" |
      curl -fsS -H @- -X POST -H 'Content-Type: application/json' -d "{\"path\": \"$1\", $2}" \
        "$api/__admin/faults" >/dev/null
  fi || {
    reason="the stand-in took no fault for ${1:-every path}"
    return 1
  }
}

# The line of the dump's topmost view matching the queries (later lines are drawn above earlier ones).
dump_line_of() {
  WALK_QUERIES="$(printf '%s\n' "$@")" awk -F'\t' '
    BEGIN { n = split(ENVIRON["WALK_QUERIES"], q, "\n") }
    {
      for (i = 1; i <= n; i++) {
        if (q[i] == "") continue
        key = substr(q[i], 1, index(q[i], "=") - 1)
        value = substr(q[i], index(q[i], "=") + 1)
        if (key == "id" && $7 != value) next
        if (key == "re" && tolower($6) !~ tolower(value)) next
      }
      line = NR
    }
    END { print line + 0 }' "$dump"
}

# The header photo of the listing on show: the topmost wide image view near the top of `left width`.
header_photo_of() {
  local left=$1 width=$2 top=$3
  awk -F'\t' -v left="$left" -v right=$((left + width)) -v top=$((top + 260)) -v wide=$((width * 3 / 4)) \
    '$5 ~ /ImageView/ && $1 >= left - 2 && $1 + $3 <= right + 2 && $2 < top && $3 > wide { print $1 " " $2 " " $3 " " $4 }' \
    "$dump" | tail -n 1
}

step_viewer_in_app_window() {
  local before photo left width top
  before=$(app_shown_windows)
  if [ "$device" = tablet ]; then
    wait_for id=inspectionContainer || return 1
    read -r left top width _ <<<"${found%%$'\t'*}"
  else
    left=$window_x top=$window_y width=$window_w
  fi
  wait_at_rest || return 1
  dump_now || return 1
  photo=$(header_photo_of "$left" "$width" "$top")
  [ -n "$photo" ] || {
    reason="no header photo"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$photo")
  wait_for id=photoGalleryTitle re='^[0-9]+ of [0-9]+$' || return 1
  wait_for id=photoGalleryClose || return 1
  local x y w h
  read -r x y w h _ <<<"${found%%$'\t'*}"
  if [ "$x" -lt "$window_x" ] || [ "$y" -lt "$window_y" ] || [ $((x + w)) -gt $((window_x + window_w)) ] ||
    [ $((y + h)) -gt $((window_y + window_h)) ]; then
    reason="the viewer's close button ($x,$y ${w}x$h) lies outside the app's window"
    return 1
  fi
  local now
  now=$(app_shown_windows)
  if [ "$now" -gt "$before" ]; then
    reason="the viewer opened $((now - before)) window(s) of its own beside the app's"
    return 1
  fi
  # The photo is drawn, as large as the window lets it be: neither the middle of the viewer nor a point halfway
  # to its left edge is the bare black of an empty page.
  local probe
  for probe in $((window_w / 2)) $((window_w / 4)); do
    if [ "$(colour_at $((window_x + probe)) $((window_y + window_h / 2)))" = "0 0 0" ]; then
      reason="the viewer shows no photo, or a small one (black at $probe,$((window_h / 2)) of the window)"
      return 1
    fi
  done
  click id=photoGalleryClose || return 1
  wait_gone id=photoGalleryTitle
}

# SAVE in the profile editor with its save held back by the stand-in; the progress HUD shows.
start_slow_profile_save() {
  stand_in_fault /api/user/update '"delay_ms": 6000' || return 1
  tap_until id=accountName -- id=settingsName || return 1
  click id=settingsSave || return 1
  wait_for id=HUDFrameView
}

# The HUD goes once the held save has ended (6 s after it began), and the faults are lifted.
slow_save_leaves_no_hud() {
  local untimed=yes
  wait_gone id=HUDFrameView || {
    reason="the progress HUD stays after its save: $reason"
    stand_in_fault
    return 1
  }
  stand_in_fault
}

# The log-out question, asked with the HUD still up, stands above it; YES brings the landing, whose
# e-mail button takes the first tap.
log_out_to_landing() {
  click id=logoutButton || return 1
  wait_for re='log out\?' || return 1
  if shows id=HUDFrameView && [ "$(dump_line_of re='log out\?')" -lt "$(dump_line_of id=HUDFrameView)" ]; then
    reason="the progress HUD is drawn over the log-out question"
    return 1
  fi
  # YES logs out once the question has faded out (an alert's choice acts after its dismissal): the landing
  # is timed from there.
  click text=YES || return 1
  wait_dismissed 404 re='log out\?' || return 1
  wait_for text="Sign in with e-mail" || return 1
  tap_until text="Sign in with e-mail" -- id=SigninEmail
}

# The phone: in a fresh session of the agent's (the log-out ends it), the editor over the account panel, Back
# while the save runs, then LOG OUT.
walk_slow_save_log_out() {
  local device=$1
  if restart_app "$device" slow-save-home; then
    run_step slow-save-sign-in step_sign_in &&
      run_step slow-save-list step_list &&
      run_step slow-save-welcome-tour step_welcome_tour &&
      run_step slow-save-log-out step_slow_save_log_out || true
  else
    echo "walk: $device: the app did not start again: $reason" >&2
    failures=$((failures + 1))
  fi
}

step_slow_save_log_out() {
  tap_until id="Account Bar Button" -- id=accountWrapperView || return 1
  start_slow_profile_save || return 1
  click id=settingsBack || return 1
  wait_gone id=settingsName || return 1
  log_out_to_landing || return 1
  slow_save_leaves_no_hud
}

# The tablet: the editor's modal closed while the save runs; then LOG OUT from the panel.
step_tablet_slow_save_log_out() {
  tap_until id=iPadNavigationBarUser -- id=accountWrapperView || return 1
  start_slow_profile_save || return 1
  click id=settingsBack || return 1
  wait_gone id=settingsName || return 1
  tap_until id=iPadNavigationBarUser -- id=accountWrapperView || return 1
  log_out_to_landing || return 1
  slow_save_leaves_no_hud
}

window_geometry() {
  # A starting app answers its first dump once its window is up, which on a loaded machine can take longer
  # than a running app may take to answer.
  dump_limit=$step_timeout wait_for class=platform::Screen || return 1
  read -r window_x window_y window_w window_h _ <<<"${found%%$'\t'*}"
}

# A desktop session has a message bus, which Qt's desktop integration connects to as the app starts; with
# none, the failed connection leaves libdbus's error text allocated until the process ends (a leak under
# the sanitizers). The walk gives the app a bus of its own, as a desktop would.
start_session_bus() {
  command -v dbus-daemon >/dev/null || return 0
  local out
  out=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) || return 0
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
  pids+=("$(echo "$out" | sed -n 2p)")
}

# ---- What holds across a session: a new tag's list at its top, a listing's tags after a restart, the
# report PDF of unsaved edits (each device's calls are in walk_device) --------------------------------

# The list of tags a listing's tags row opens, once a new tag is created there: at rest at its top, its
# first section's header right under the search field and that section's first tag under it (a bare footer
# once made the list's content taller than its rows, and the scroll to the new tag put the first section
# out of sight over blank space). `kept_tag` names the new tag.
kept_tag=""
tag_list_starts_at_its_top() {
  local header field first hy hh fy fh ry
  wait_still class=TagTableViewCell || return 1
  dump_now || return 1
  header=$(matches text="Shared with clients" | tail -n 1)
  field=$(matches text="[Type to find or create a tag]" | tail -n 1)
  first=$(matches idprefix="label: Casey's shortlist" | tail -n 1)
  if [ -z "$header" ] || [ -z "$field" ] || [ -z "$first" ]; then
    reason="the tag list does not show its first section's header and first tag under the search field"
    return 1
  fi
  read -r _ hy _ hh _ <<<"${header%%$'\t'*}"
  read -r _ fy _ fh _ <<<"${field%%$'\t'*}"
  read -r _ ry _ _ _ <<<"${first%%$'\t'*}"
  if [ "$hy" -lt $((fy + fh)) ] || [ "$ry" -lt $((hy + hh - 1)) ]; then
    reason="the tag list is scrolled: its first header at $hy (the search field ends at $((fy + fh))), its first tag at $ry"
    return 1
  fi
}

# The demo saved search's list; its first row in `found`, its listing's id in `row_id`.
row_id=""
first_row_of_demo_search() {
  open_demo_saved_search || return 1
  click id=listViewButton || true
  wait_still class=ListingTableViewCell || return 1
  local row
  row=$(matches class=ListingTableViewCell | awk -v left="$window_x" '$1 >= left' | sort -n -k2 | head -n 1)
  [ -n "$row" ] || {
    reason="the demo saved search lists no listing"
    return 1
  }
  found=$row
  local x y w h
  read -r x y w h _ <<<"${row%%$'\t'*}"
  row_id=$(awk -F'\t' -v x="$x" -v y="$y" -v r=$((x + w)) -v b=$((y + h)) \
    '$1 >= x && $2 >= y && $1 + $3 <= r && $2 + $4 <= b && index($7, "TAG BUTTON ") == 1 { print substr($7, 12) }' \
    "$dump" | head -n 1)
  [ -n "$row_id" ] || {
    reason="the first row shows no tag button"
    return 1
  }
}

# The first listing of the demo saved search tagged from its row with a new tag: the tag list, at rest
# after the tag's creation, starts at its top.
kept_id=""
step_tag_list_after_create() {
  first_row_of_demo_search || return 1
  kept_id=$row_id
  click id="TAG BUTTON $kept_id" || return 1
  wait_for text="Add tag" || return 1
  kept_tag="Kept $((RANDOM % 9000 + 1000))"
  click text="[Type to find or create a tag]" || return 1
  type_text "$kept_tag"
  click id="button: create tag" || return 1
  wait_for id="Remove Button: $kept_tag" || return 1
  tag_list_starts_at_its_top || return 1
  click id="bar button: back" || return 1
  wait_for id="TAG BUTTON $kept_id" re='[0-9]'
}

# The listing tagged before the restart (nothing of that session kept on this side): its row counts the
# tag and its detail's tags row names it.
step_tags_after_restart() {
  [ -n "$kept_id" ] || {
    reason="no listing was tagged before the restart"
    return 1
  }
  first_row_of_demo_search || return 1
  if [ "$row_id" != "$kept_id" ]; then
    reason="the demo saved search's first listing is $row_id after the restart, $kept_id before"
    return 1
  fi
  wait_for id="TAG BUTTON $kept_id" re='[0-9]' || {
    reason="the tagged listing's row shows no tag after the restart"
    return 1
  }
  local row
  row=$(matches class=ListingTableViewCell | awk -v left="$window_x" '$1 >= left' | sort -n -k2 | head -n 1)
  # The row's middle: its address, clear of the tag and select buttons.
  local x y w h
  read -r x y w h _ <<<"${row%%$'\t'*}"
  click_at $((x + w / 2)) $((y + h / 3)) || return 1
  wait_for id=NavigationBar.back || return 1
  local middle_y=$((window_y + window_h / 2)) middle_x=$((window_x + window_w / 2))
  scroll_to "$middle_x" "$middle_y" $((window_y + 100)) $((window_y + window_h - 120)) class=TagsContainerTableViewCell ||
    return 1
  if shows text="Tap to add tags"; then
    reason="the tagged listing's detail says \"Tap to add tags\" after a restart"
    return 1
  fi
  wait_for text="$kept_tag"
}

# The stand-in's stored state of the demo agent's saved search named $1, read through a session of the
# walk's own beside the app's.
stored_search_state() {
  local token list id
  token=$(curl -fsS -H 'content-type: application/json' \
    -d "{\"user\": {\"email\": \"agent@veltmoor.example\", \"password\": \"$password\"}}" "$api/accounts/sign_in" |
    grep -o '"authentication_token":"[^"]*"' | head -n 1 | cut -d'"' -f4)
  [ -n "$token" ] || return 1
  list=$(curl -fsS -H "authorization: $token" "$api/api/favorites/searches")
  id=$(sed 's/},{/}\n{/g' <<<"$list" | grep -F "\"name\":\"$1\"" | grep -o '"id":[0-9]*' | head -n 1 | cut -d: -f2)
  [ -n "$id" ] || return 1
  curl -fsS -H "authorization: $token" "$api/api/search/state/$id"
}

# The demo saved search edited (3+ bedrooms) and shown, so the bar says it is not saved; the report's PDF
# sent to the user's own address: the app says the PDF is the search as saved, sends it on SEND, and the
# saved search on the stand-in is as it was, the bar still unsaved.
step_tablet_pdf_of_unsaved_edits() {
  local before after
  command -v curl >/dev/null || {
    reason="curl is needed to read the saved search from the stand-in"
    return 1
  }
  before=$(stored_search_state "Two bedrooms under three million") || {
    reason="the stand-in gives no state of the demo saved search"
    return 1
  }
  tablet_to_home || return 1
  tap_until id=savedSearchBarContainer -- text="EDIT SEARCH" || return 1
  click text="EDIT SEARCH" || return 1
  wait_for id="Apply search" || return 1
  wait_at_rest || return 1
  found=$(matches text="3+" | head -n 1)
  [ -n "$found" ] || {
    reason="the form shows no 3+ bedroom chip"
    return 1
  }
  # shellcheck disable=SC2046
  click_at $(center_of "$found")
  click text=Show || return 1
  wait_gone id="Apply search" || return 1
  wait_for re="^unsaved" || return 1
  # The report's PDF button comes back with the edited search's charts, six requests of their own (the
  # charts' wait, which tablet-saved-searches times against the charts' budget): waited for untimed.
  wait_for_untimed id=reportPDF || return 1
  click id=reportPDF || return 1
  wait_for text="SEND REPORT PDF TO:" || return 1
  # Each choice acts once its alert has faded out: what it brings is timed from there.
  click text="MY EMAIL" || return 1
  wait_dismissed 404 text="SEND REPORT PDF TO:" || return 1
  wait_for text="YOUR CHANGES ARE NOT SAVED" || return 1
  click text=SEND || return 1
  wait_dismissed 404 text="YOUR CHANGES ARE NOT SAVED" || return 1
  wait_for text="MARKET REPORT PDF SENT!" || return 1
  click text=OK || return 1
  wait_gone text="MARKET REPORT PDF SENT!" || return 1
  wait_for re="^unsaved" || return 1
  after=$(stored_search_state "Two bedrooms under three million") || {
    reason="the stand-in gives no state of the demo saved search after the PDF"
    return 1
  }
  if [ "$before" != "$after" ]; then
    reason="sending the PDF changed the saved search on the stand-in"
    return 1
  fi
}

# The phone's new tag on the demo search's first listing, then a restart in a home of its own, signed in
# again as the agent, and that listing's tags.
walk_tags_after_restart() {
  local device=$1
  run_step tag-list-after-create step_tag_list_after_create || return 0
  if restart_app "$device" agent-home-again; then
    run_step restart-sign-in step_sign_in &&
      run_step restart-list step_list &&
      run_step restart-welcome-tour step_welcome_tour &&
      run_step tags-after-restart step_tags_after_restart || true
  else
    echo "walk: $device: the app did not start again: $reason" >&2
    failures=$((failures + 1))
  fi
}

walk_device() {
  device=$1
  walk_dir="$walk_root/$device"
  rm -rf "$walk_dir"
  mkdir -p "$walk_dir"
  work=$(mktemp -d "${TMPDIR:-/tmp}/veltmoor-walk.XXXXXX")
  dump="$work/views.txt"
  step_number=0
  # The app's start is no input of the user's: nothing is timed from the last click of the device before.
  input_ms=0
  input_before=0
  input_timed=yes
  case "$device" in
    phone) start_display "${VELTMOOR_WALK_PHONE_DISPLAY:-1280x1000}" ;;
    # The tablet opens in landscape (1,366 x 1,024), which fits this display unscaled.
    tablet) start_display "${VELTMOOR_WALK_TABLET_DISPLAY:-1400x1100}" ;;
  esac || return 1
  start_session_bus
  start_server || return 1
  start_app "$device"
  if ! window_geometry; then
    echo "walk: $device: the app shows no window: $reason" >&2
    cat "$work/app.log" >&2
    failures=$((failures + 1))
    return 1
  fi
  echo "walk: $device on $DISPLAY, stand-in at $api, screenshots in $walk_dir"
  if [ "$device" = tablet ]; then
    run_step landing step_landing &&
      run_step tablet-sign-in step_tablet_sign_in &&
      run_step tablet-panes step_tablet_panes &&
      run_step tablet-home step_tablet_home &&
      run_step tablet-listing step_tablet_listing &&
      run_step tablet-viewer-in-app-window step_viewer_in_app_window &&
      run_step tablet-modal step_tablet_modal &&
      run_step tablet-backdrop-tap step_tablet_backdrop_tap &&
      run_step tablet-back-home step_tablet_back_home &&
      run_step tablet-search-menu step_tablet_search_menu &&
      run_step tablet-search-menu-close step_tablet_search_menu_close &&
      run_step tablet-search-form step_tablet_search_form &&
      run_step tablet-custom-boundary step_tablet_custom_boundary &&
      run_step tablet-save-name step_tablet_save_name &&
      run_step tablet-save-name-type step_tablet_save_name_type &&
      run_step tablet-search-price step_tablet_search_price &&
      run_step tablet-save-search step_tablet_save_search &&
      run_step tablet-saved-searches step_tablet_saved_searches &&
      run_step tablet-pdf-of-unsaved-edits step_tablet_pdf_of_unsaved_edits &&
      run_step tablet-building step_tablet_building &&
      run_step tablet-recorded-sales step_tablet_recorded_sales &&
      run_step tablet-account step_tablet_account &&
      run_step tablet-tags step_tablet_tags &&
      run_step tablet-contacts step_tablet_contacts &&
      run_step tablet-discussions step_tablet_discussions &&
      run_step tablet-discussions-search step_tablet_discussions_search &&
      run_step tablet-my-listings step_tablet_my_listings &&
      run_step tablet-price-click-keeps step_tablet_price_click_keeps &&
      run_step tablet-price-show step_tablet_price_show &&
      run_step tablet-home-again step_tablet_home_again &&
      run_step form-saved-price-close step_form_saved_price_close &&
      run_step form-amenity-saved step_form_amenity_saved &&
      run_step tablet-map-after-show step_map_after_show &&
      run_step tablet-slow-save-log-out step_tablet_slow_save_log_out || true
  else
    run_step sign-in step_sign_in &&
      run_step list step_list &&
      run_step welcome-tour step_welcome_tour &&
      run_step map step_map &&
      run_step cluster step_cluster &&
      run_step listing step_listing &&
      run_step listing-hint step_listing_hint &&
      run_step photo-viewer step_photo_viewer &&
      run_step viewer-in-app-window step_viewer_in_app_window &&
      run_step listing-tags step_listing_tags &&
      run_step calculator step_calculator &&
      run_step calculator-term step_calculator_term &&
      run_step calculator-close step_calculator_close &&
      run_step listing-charts step_listing_charts &&
      run_step listing-similar step_listing_similar &&
      run_step discuss-sheet step_discuss_sheet &&
      run_step discuss-new step_discuss_new &&
      run_step discuss-send step_discuss_send &&
      run_step discuss-header step_discuss_header &&
      run_step discuss-bubble step_discuss_bubble &&
      run_step discuss-inbox step_discuss_inbox &&
      run_step discuss-inbox-row step_discuss_inbox_row &&
      run_step discuss-inbox-button step_discuss_inbox_button &&
      run_step discuss-inbox-swipe step_discuss_inbox_swipe &&
      run_step contact-agent step_contact_agent &&
      run_step contact-agent-sent step_contact_agent_sent &&
      run_step building step_building &&
      run_step building-call step_building_call &&
      run_step building-charts step_building_charts &&
      run_step building-charts-end step_building_charts_end &&
      run_step back-to-results step_back_to_results &&
      run_step results-discuss step_results_discuss &&
      run_step contact-agents step_contact_agents &&
      run_step edit-search step_edit_search &&
      run_step price-min-above-max step_price_min_above_max &&
      run_step edit-search-again step_edit_search_again &&
      run_step price-picker step_price_picker &&
      run_step neighbourhoods step_neighbourhoods &&
      run_step neighbourhood-group step_neighbourhood_group &&
      run_step custom-boundary step_custom_boundary &&
      run_step bedrooms step_bedrooms &&
      run_step apply step_apply &&
      run_step save step_save &&
      run_step clients step_clients &&
      run_step clients-search step_clients_search &&
      run_step clients-swipe step_clients_swipe &&
      run_step clients-card step_clients_card &&
      run_step clients-card-discussions step_clients_card_discussions &&
      run_step clients-card-group step_clients_card_group &&
      run_step clients-groups step_clients_groups &&
      run_step clients-add step_clients_add &&
      run_step clients-add-send step_clients_add_send &&
      run_step clients-close step_clients_close &&
      run_step tags step_tags &&
      run_step tags-swipe step_tags_swipe &&
      run_step tags-apply step_tags_apply &&
      run_step compare-add step_compare_add &&
      run_step compare-open step_compare_open &&
      run_step compare-hint step_compare_hint &&
      run_step compare-remove step_compare_remove &&
      run_step report-open step_report_open &&
      run_step report-type step_report_type &&
      run_step report-generate step_report_generate &&
      run_step report-created step_report_created &&
      run_step report-leave step_report_leave &&
      run_step saved-search-open step_saved_search_open &&
      run_step market-report-open step_market_report_open &&
      run_step market-report-count step_market_report_count &&
      run_step market-report-limit step_market_report_limit &&
      run_step market-report-reorder step_market_report_reorder &&
      run_step market-report-reorder-close step_market_report_reorder_close &&
      run_step market-report-pdf step_market_report_pdf &&
      run_step market-report-client-email step_market_report_client_email &&
      run_step detail-list-open step_detail_list_open &&
      run_step detail-list-sort step_detail_list_sort &&
      run_step detail-list-row step_detail_list_row &&
      run_step detail-list-close step_detail_list_close &&
      run_step account-open step_account_open &&
      run_step account-discussions step_account_discussions &&
      run_step account-thread-reply step_thread_reply &&
      run_step account-invite step_account_invite &&
      run_step account-settings step_account_settings &&
      run_step account-close step_account_close &&
      run_step form-saved-price-close step_form_saved_price_close &&
      run_step form-amenity-saved step_form_amenity_saved &&
      run_step map-after-show step_map_after_show || true
    walk_tags_after_restart "$device"
    walk_slow_save_log_out "$device"
    profile_saved=no
    if restart_app "$device" client-home; then
      run_step client-sign-in step_client_sign_in &&
      run_step client-welcome-tour step_welcome_tour &&
        run_step client-profile-empty-last-name step_profile_empty_last_name &&
        run_step client-agent-card step_client_agent_card &&
        run_step client-add-agent step_client_add_agent &&
        profile_saved=yes || true
    else
      echo "walk: $device: the app did not start again: $reason" >&2
      failures=$((failures + 1))
    fi
    # Only a save that went through can be looked for after a restart.
    if [ "${profile_saved:-no}" = yes ]; then
      if restart_app "$device" client-home-again; then
        run_step client-profile-after-restart step_profile_after_restart || true
      else
        echo "walk: $device: the app did not start again: $reason" >&2
        failures=$((failures + 1))
      fi
    fi
    # A guest, signed out: the discussions from a row and from the panel, the price range on the pad, the tags.
    if restart_app "$device" guest-home; then
      run_step guest-skip step_guest_skip &&
        run_step guest-welcome-tour step_welcome_tour &&
        run_step guest-discussions-from-a-row step_guest_discussions_from_a_row &&
        run_step guest-price-range step_guest_price_range &&
        run_step guest-discussions-from-the-panel step_guest_discussions_from_the_panel &&
        run_step guest-tags step_guest_tags || true
    else
      echo "walk: $device: the app did not start again: $reason" >&2
      failures=$((failures + 1))
    fi
  fi
  # The app and the server end before their logs are kept, so that what a sanitizer build reports as
  # they exit (a leak) is in them.
  cleanup
  cp "$work/app.log" "$work/server.log" "$walk_dir/" 2>/dev/null || true
  rm -rf "$work"
  # Under the sanitizers (VELTMOOR_PRESET=asan) a report in either log fails the walk.
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$walk_dir/app.log" "$walk_dir/server.log" 2>/dev/null; then
    echo "walk: $device: sanitizer reports in $walk_dir/app.log or server.log:" >&2
    grep -hE -A12 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$walk_dir/app.log" "$walk_dir/server.log" | head -80 >&2
    failures=$((failures + 1))
  fi
}

failures=0
started=$SECONDS
mkdir -p "$walk_root"
for device in "${devices[@]}"; do
  : >"$walk_root/times-$device.txt"
  walk_device "$device"
done
# What the steps made the user wait, the longest first (every step's in times-<device>.txt: device,
# step, waited ms, budget ms).
echo "walk: the longest waits ($preset build, budgets $budgets):"
for device in "${devices[@]}"; do cat "$walk_root/times-$device.txt"; done | sort -k3,3nr | head -n 10 |
  awk '{ printf "walk:   %-7s %-32s %6d ms (budget %d ms)\n", $1, $2, $3, $4 }'
echo "walk: done in $((SECONDS - started)) s, $failures failed step(s)"
[ "$failures" -eq 0 ]
