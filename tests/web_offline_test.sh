#!/usr/bin/env bash
# The page after one visit: with the server gone it runs from its worker's cache
# (a reload, new pages, the browser started anew, downloads) and ends scripted
# sessions as the native program does; a new build is taken by the next visit
# online and used by the one after; a host serving a build by halves changes
# nothing; the manifest parses and its icons load. tests/web/offline.js says
# what it checks and prints the figures.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"

session='{wait}{esc}2{enter}{esc}1{enter}{esc}1{enter} {enter}{enter}{wait}{esc}'
plot='{wait}2{wait}x'
native() {  # native NAME PROGRAM SCRIPT: its end.png, status and files in $dir/native-NAME
  mkdir -p "$dir/native-$1"
  local status=0
  (cd "$dir/native-$1" && TEMP= TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS="$3" "$build/$2" >/dev/null 2>&1) || status=$?
  echo "status $status" >"$dir/native-$1/status"
}
native title minsurf '{wait}'
native session minsurf "$session"
native plot plot "$plot"
"$build/gi2svg" "$dir/native-plot/temp.gi" "$dir/native-plot/temp.svg" || { echo "FAIL: no native SVG"; exit 1; }

# The sites: a/ the build; b/ a changed one (its page marked, its worker made
# anew by the build's own step); c/ the next, its gi2svg.wasm missing on the
# host; d/ the next, its minsurf.js still the one before (a host half-way
# through an upload).
version=$(sed -n "s/.*'\([^']*\)-' + HASH.*/\1/p" "$web/sw.js")
mkdir -p "$dir/a"
while IFS= read -r f; do cp "$web/$f" "$dir/a/"; done < <(cat "$web/site-files.txt"; echo site-files.txt)
files=$(grep -vx sw.js "$web/site-files.txt" | paste -sd,)
worker() {  # worker SITE: its sw.js and site-files.txt as the build writes them
  cmake -DWEB_DIR="$dir/$1" -DWEB_VERSION="$version" -DWEB_FILES="$files" \
    -DWEB_TEMPLATE="$src/web/sw.js" -P "$src/web/offline.cmake" || exit 1
}
changed() {  # changed FROM TO: TO is FROM with its page marked "build TO"
  cp -r "$dir/$1" "$dir/$2"
  sed -i '/<meta name="build"/d' "$dir/$2/index.html"
  sed -i "s|</head>|<meta name=\"build\" content=\"$2\">\n</head>|" "$dir/$2/index.html"
}
changed a b && worker b
changed b c && worker c && rm "$dir/c/gi2svg.wasm"
changed b d && echo "// build d" >>"$dir/d/minsurf.js" && worker d && cp "$dir/b/minsurf.js" "$dir/d/"
cmp -s "$dir/a/sw.js" "$dir/b/sw.js" && { echo "FAIL: a changed page made the same worker"; exit 1; }

node "$src/tests/web/offline.js" "$dir" "$session" "$plot"
