#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in server with its sample market and opens the app on it.
#   scripts/run.sh [--device phone|tablet] [other veltmoor options]
set -euo pipefail
cd "$(dirname "$0")/.."

for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    cat <<'USAGE'
usage: scripts/run.sh [--device phone|tablet] [--api URL] [--push JSON] [--exit-after-first-frame] [LINK]

Installs what is missing, builds the release programs, starts veltmoor-server with its sample market (seeded
into ~/.local/share/veltmoor-server the first time, a minute or two) and opens the app on it. The options
are the app's own.

Environment:
  VELTMOOR_PRESET=debug     run another build preset (release by default)
  VELTMOOR_PORT=N           the stand-in's port (8787)
  VELTMOOR_DEMO_PASSWORD=P  the demo accounts' password at their first seed (else one is generated)
  IDENTITY_SIGNIN_TOKEN=T   the one token the stand-in takes for the identity provider's sign-in
  VELTMOOR_RUN_TRACE=1      print what each stage took, the stand-in's start step by step
USAGE
    exit 0
  fi
done

# VELTMOOR_RUN_TRACE=1 prints what each stage took ("run.sh: STAGE N ms", on stderr), and has the stand-in
# print its own start's steps into its log: where the wait for the window goes.
trace_stage() { :; }
if [ -n "${VELTMOOR_RUN_TRACE:-}" ]; then
  export VELTMOOR_START_TRACE=1
  stage_began=$(date +%s%N)
  trace_stage() {
    local now
    now=$(date +%s%N)
    echo "run.sh: $1 $(( (now - stage_began) / 1000000 )) ms" >&2
    stage_began=$now
  }
fi

bash scripts/install-deps.sh
trace_stage "dependency check"

# Without a display the app cannot open its window: say so before the build, not after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  cat >&2 <<MSG
This machine has no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the app cannot open a window.
Run it under a virtual display instead:
    xvfb-run -a -s "-screen 0 1400x1100x24" scripts/run.sh
or without any window at all:
    QT_QPA_PLATFORM=offscreen scripts/run.sh
MSG
  exit 2
fi

# An optimized build: a user of this command never waits at a debug build's speed. The test command
# keeps its debug build (and VELTMOOR_PRESET=debug runs that one here).
preset=${VELTMOOR_PRESET:-release}
# A build tree is configured once: the build configures it again by itself when a CMakeLists.txt changed, so
# only a new tree or a changed preset needs it here (it was a few seconds of every start).
if [ ! -f "build/$preset/CMakeCache.txt" ] || [ CMakePresets.json -nt "build/$preset/CMakeCache.txt" ]; then
  cmake --preset "$preset"
fi
trace_stage "configure check"
# Only the two programs this command runs; the tests and benchmarks are the test command's. Asking the
# build whether they are up to date costs a quarter of a second or more (it lists the source folders
# again), so it is skipped when no file of the checkout and no installed package changed since this
# command last built them.
built="build/$preset/.run-sh-built"
if [ -f "$built" ] && [ -x "build/$preset/Veltmoor/veltmoor" ] && [ -x "build/$preset/server/veltmoor-server" ] \
  && ! [ /var/lib/dpkg/status -nt "$built" ] \
  && [ -z "$(find . \( -path ./build -o -path ./.git \) -prune -o -newer "$built" -print -quit)" ]; then
  echo "run.sh: veltmoor and veltmoor-server are up to date (nothing changed since their last build here)"
else
  # Taken before the build: a file changed while it runs is seen by the next start.
  touch "$built.new"
  cmake --build --preset "$preset" -j "$(nproc)" --target veltmoor veltmoor-server
  mv "$built.new" "$built"
fi
trace_stage "build check"

bin="build/$preset"
data="${XDG_DATA_HOME:-$HOME/.local/share}/veltmoor-server"
mkdir -p "$data"
port=${VELTMOOR_PORT:-8787}

# The demo accounts' password: VELTMOOR_DEMO_PASSWORD when set, else the one the server generated at
# its first seed and keeps beside its database (readable by this user only).
db="$data/market.sqlite"
log="$data/server.log"
: >"$log"
if [ ! -s "$db" ]; then
  echo "veltmoor-server: seeding the sample market into $db (a minute or two, the first time only)"
fi
# The outbox (the mails the stand-in "sent") is read through its admin paths, with the key the server
# writes for each run to a file only this user can read.
admin_key="$data/admin-key"
# The identity provider's sign-in is off unless asked for: IDENTITY_SIGNIN_TOKEN (the token the app's
# local identity provider answers with) is then the one token the stand-in takes for its test account.
identity=()
if [ -n "${IDENTITY_SIGNIN_TOKEN:-}" ]; then
  identity=(--identity-token "$IDENTITY_SIGNIN_TOKEN")
fi
"$bin/server/veltmoor-server" --port "$port" --db "$db" --seed --admin-key-file "$admin_key" "${identity[@]}" >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

# Seeding ends before the server says it is listening. A start on a seeded market takes well under a
# second, so the log is looked at often; a first seed may take minutes on a busy machine.
until grep -q 'listening on' "$log"; do
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$log" >&2
    echo "veltmoor-server did not start" >&2
    exit 1
  fi
  sleep 0.02
done
trace_stage "stand-in start"
if [ -n "${VELTMOOR_RUN_TRACE:-}" ]; then
  sed -n 's/^veltmoor-server start: /run.sh:   stand-in /p' "$log" >&2
fi

password=${VELTMOOR_DEMO_PASSWORD:-}
if [ -z "$password" ] && [ -r "$db.demo-password" ]; then
  password=$(head -n 1 "$db.demo-password")
fi
cat <<MSG
veltmoor-server is running on http://127.0.0.1:$port (log: $log)
Demo accounts:
  agent:  agent@veltmoor.example
  client: client@veltmoor.example
  password: ${password:-(the one VELTMOOR_DEMO_PASSWORD held when the accounts were first seeded)}
The mails it "sent" (its outbox):
  curl -H "X-Veltmoor-Admin-Key: \$(cat $admin_key)" http://127.0.0.1:$port/__admin/outbox
MSG

# The map tiles follow --api (VELTMOOR_MAP_TILE_URL sets another tile server); the static map
# previews come from the stand-in too, with a placeholder key that it ignores.
export VELTMOOR_STATIC_MAP_BASE_ADDRESS=${VELTMOOR_STATIC_MAP_BASE_ADDRESS:-http://127.0.0.1:$port}
export VELTMOOR_STATIC_MAP_API_KEY=${VELTMOOR_STATIC_MAP_API_KEY:-stand-in-placeholder-key}
export VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS=${VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS:-http://127.0.0.1:$port/maps/marker.png}
# The market web site's pages shown in the app (the terms, the price-estimate help) and the address the
# invitations give: the stand-in serves both pages, so nothing needs the internet.
export VELTMOOR_MARKET_SITE_URL=${VELTMOOR_MARKET_SITE_URL:-http://127.0.0.1:$port}
export VELTMOOR_SELVOPRICE_HELP_URL=${VELTMOOR_SELVOPRICE_HELP_URL:-http://127.0.0.1:$port/selvoprice}

exec_status=0
"$bin/Veltmoor/veltmoor" --api "http://127.0.0.1:$port" "$@" || exec_status=$?
trace_stage "app"
exit $exec_status
