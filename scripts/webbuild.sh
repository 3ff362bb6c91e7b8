#!/usr/bin/env bash
# Build the web edition: install what is missing (Debian's emscripten and the
# acorn module its optimizer needs), then emcmake cmake and build into BUILD_DIR.
# Usage: scripts/webbuild.sh BUILD_DIR [--no-install]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-web"}
install=${2:-}

packages=(emscripten node-acorn nodejs cmake make python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$install" = "--no-install" ]; then
    echo "missing for the web build: ${missing[*]}" >&2
    exit 77
  fi
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The optimizer finds acorn where Debian's node-acorn puts it.
acorn=$(dpkg -L node-acorn | awk '/\/acorn\/package\.json$/ && !found { print; found = 1 }')
export NODE_PATH="$(dirname "$(dirname "$acorn")")${NODE_PATH:+:$NODE_PATH}"

mkdir -p "$build"
# One build at a time in one folder (tests may ask for it together).
exec 9>"$build/.lock"
flock 9
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >"$build/.configure.log" 2>&1 ||
  { cat "$build/.configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" >"$build/.build.log" 2>&1 || { cat "$build/.build.log" >&2; exit 1; }
for f in minsurf.js minsurf.wasm minsurf-study.js minsurf-study.wasm page-files.txt site-files.txt \
  $(cat "$build/page-files.txt" "$build/site-files.txt" 2>/dev/null); do
  [ -s "$build/$f" ] || { echo "the web build made no $f" >&2; exit 1; }
done
