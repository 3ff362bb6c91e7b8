#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, then build.
# Usage: scripts/setup.sh [--tests] BUILD_DIR [extra cmake arguments]
# (--tests: what the tests need too)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tests=
[ "${1:-}" = --tests ] && { tests=1; shift; }
build=${1:-"$here/build"}
shift || true

packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libwayland-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev)
# What the tests need beyond the build: the window tests' own X server, its
# tools and window manager, a Wayland compositor, and Pillow to read pictures
# and recordings with a decoder other than the program's.
testpackages=(xvfb xauth xdotool imagemagick x11-apps x11-utils openbox weston python3-pil)
[ -n "$tests" ] && packages+=("${testpackages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
