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
