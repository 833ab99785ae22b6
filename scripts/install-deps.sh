#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Veltmoor need.
# Idempotent: installs only what is missing, and touches apt only when something is.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build ccache pkg-config git lld
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-qpa-plugins
  qtkeychain-qt6-dev libicu-dev libsqlite3-dev libcpp-httplib-dev libssl-dev libsodium-dev
  # The stand-in's HTTP layer: Boost.Beast on Boost.Asio (1.74, header-only).
  libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-inter fontconfig xvfb xauth
  # The walk of the run command (scripts/walk.sh): input from outside, screenshots, and its own
  # loopback-only network.
  xdotool x11-apps netpbm iproute2 python3
  # The screen reader's walk (part reader): the desktop's accessibility bus and its reader over AT-SPI.
  at-spi2-core dbus dbus-bin python3-pyatspi
  # The date checks a year ahead (tests/CMakeLists.txt: DateAhead.*).
  faketime
)
# Callers may need more (the fuzz targets: clang and its libFuzzer and sanitizer runtimes).
packages+=("$@")

# One query for all of them: a query a package was some 3 s of every run command and walk on a busy
# machine.
declare -A status
while read -r name state; do
  [ "$state" = "installed" ] && status[$name]=installed
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ "${status[$p]:-}" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all build packages are present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: missing packages (${missing[*]}) and not root; install them as root" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
