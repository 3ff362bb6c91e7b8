#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, then build.
# Usage: scripts/setup.sh [--tests] BUILD_DIR [extra cmake arguments]
#   without --tests  what running needs, and the programs alone (the target
#                    `programs`), one progress line on the terminal, the build's
#                    whole output in BUILD_DIR/build.log, shown if it fails
#   --tests          what testing needs too, and everything: tests, benchmarks
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tests=false
if [ "${1:-}" = "--tests" ]; then
  tests=true
  shift
fi
build=${1:-"$here/build"}
shift || true

# What running needs; what testing needs beside it: GoogleTest, giflib (its
# reader checks the recordings) and Google Benchmark, the window tests' own X
# server, its tools and window manager, a Wayland compositor, Pillow to read
# pictures and recordings with a decoder other than giflib's, and the checkers
# of the installed files and the Debian package.
run_packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libwayland-dev libpng-dev)
test_packages=(libgtest-dev libgif-dev libbenchmark-dev xvfb xauth xdotool imagemagick x11-apps x11-utils openbox weston python3-pil
  desktop-file-utils appstream man-db lintian dpkg-dev file)

packages=("${run_packages[@]}")
if $tests; then packages+=("${test_packages[@]}"); fi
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

if $tests; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMINSURF_TESTS=ON "$@" >/dev/null
  cmake --build "$build" -j "$(nproc)"
  exit 0
fi

# The programs: a build folder made here leaves the tests out; one that ./test
# made keeps them (they are not built here).
mkdir -p "$build"
log="$build/build.log"
configure=(-DCMAKE_BUILD_TYPE=Release)
[ -f "$build/CMakeCache.txt" ] || configure+=(-DMINSURF_TESTS=OFF)
failed() {
  [ -t 1 ] && printf '\r\033[K'
  cat "$log" >&2
  echo "The build failed (its output above, and in $log)." >&2
  exit 1
}
cmake -S "$here" -B "$build" "${configure[@]}" "$@" >"$log" 2>&1 || failed
# "[ 42%] Building ..." lines become one line, rewritten in place on a terminal.
[ -t 1 ] || echo "Building the programs (the output in $log)..."
if ! cmake --build "$build" --target programs -j "$(nproc)" 2>&1 | tee -a "$log" | {
  while IFS= read -r line; do
    if [ -t 1 ] && [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      printf '\rBuilding the programs: %3d%%' "${BASH_REMATCH[1]}"
    fi
  done
}; then
  failed
fi
[ -t 1 ] && printf '\r\033[K'
exit 0
