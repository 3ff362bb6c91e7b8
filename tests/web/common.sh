# Shared by the web tests: skip (77) without emscripten, Chromium or the npm
# drivers; otherwise build the web edition into BUILD/web once, set $web, and
# make the scratch folder $dir (removed at the end).
# Sourced with $build and $src set.
if grep -q '^MINSURF_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "the web tests run with the plain build"; exit 77
fi
command -v em++ >/dev/null || { echo "no emscripten: web tests skipped"; exit 77; }
[ -x /usr/bin/chromium ] || [ -n "${CHROMIUM:-}" ] || { echo "no chromium: web tests skipped"; exit 77; }
[ -d "$src/tests/web/node_modules/puppeteer-core" ] ||
  { echo "no puppeteer-core (npm ci in tests/web): web tests skipped"; exit 77; }
web="$build/web"
"$src/scripts/webbuild.sh" "$web" --no-install || exit $?
export NODE_PATH="$src/tests/web/node_modules"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# pageasnative NAME NATIVE WANT: the page's run NAME ended as the native run in
# the folder NATIVE did: its status line ($dir/NAME.status) is WANT, and its last
# frame ($dir/NAME.png) NATIVE/end.png pixel for pixel. Says which fault, else
# returns 0.
pageasnative() {
  local got same
  got=$(cat "$dir/$1.status" 2>/dev/null || echo "no end")
  if [ "$got" != "$3" ]; then
    echo "FAIL $1: the page says \"$got\", native headless \"$3\""; return 1
  fi
  if ! same=$(node "$src/tests/web/pngpixels.js" "$2/end.png" "$dir/$1.png"); then
    echo "FAIL $1: last frame: $same"; return 1
  fi
}
