#!/usr/bin/env bash
# Walks the run command itself: starts the stand-in server with a small seeded market and the real
# `veltmoor` program under a virtual display (Xvfb), drives it from outside with xdotool as a user
# would and, after each step, checks what the app shows through its test-only view dump. Each step
# keeps a screenshot under build/<preset>/walk/<device>/.
#
#   scripts/walk.sh [--no-build] [PART]...             # both devices by default; --help lists the parts
#   scripts/walk.sh --no-build --repeat 5 tablet-kill  # a part of a road, five times from a fresh start
#   VELTMOOR_PRESET=asan scripts/walk.sh ...           # the sanitizers' build: any report fails the walk
#
# The driver is scripts/walk/ (Python 3): `scripts/walk.sh --help` lists the settings it reads, and
# scripts/walk/README.md says how it clicks, waits and times.
set -euo pipefail
cd "$(dirname "$0")/.."
# The driver needs Python 3; install-deps.sh installs it where it is missing (and the driver runs the
# script again for the rest).
command -v python3 >/dev/null || bash scripts/install-deps.sh
exec python3 -B scripts/walk "$@"
