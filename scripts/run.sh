#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in server with its sample market and opens the app on it.
#   scripts/run.sh [--device phone|tablet] [other veltmoor options]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

preset=${VELTMOOR_PRESET:-debug}
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"

bin="build/$preset"
data="${XDG_DATA_HOME:-$HOME/.local/share}/veltmoor-server"
mkdir -p "$data"
port=${VELTMOOR_PORT:-8787}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  cat >&2 <<MSG
This machine has no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the app cannot open a window.
Run it under a virtual display instead:
    xvfb-run -a -s "-screen 0 1280x1400x24" scripts/run.sh
or without any window at all:
    QT_QPA_PLATFORM=offscreen scripts/run.sh
MSG
  exit 2
fi

"$bin/server/veltmoor-server" --port "$port" --db "$data/market.sqlite" --seed &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

exec_status=0
"$bin/Veltmoor/veltmoor" --api "http://127.0.0.1:$port" "$@" || exec_status=$?
exit $exec_status
