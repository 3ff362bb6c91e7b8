#!/usr/bin/env bash
# The page's programs instrument every function that may be on the stack while
# they wait, and no more: each program linked again as its build links it, with
# its function names and Asyncify's report, and checked against
# web/asyncify-add.txt (tests/web/asyncifycheck.py says what it checks).
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
command -v wasm-dis >/dev/null || { echo "no wasm-dis (binaryen): skipped"; exit 77; }
acorn=$(dpkg -L node-acorn | awk '/\/acorn\/package\.json$/ && !found { print; found = 1 }')
export NODE_PATH="$(dirname "$(dirname "$acorn")")"
fail=0
checked=0
for link in "$web"/CMakeFiles/*.dir/link.txt; do
  name=$(basename "$(dirname "$link")" .dir)
  grep -q -- '-sASYNCIFY ' "$link" || continue
  command=$(sed "s| -o $name.js | -o $dir/$name.js |" "$link")
  if ! (cd "$web" && eval "$command --profiling-funcs -sASYNCIFY_ADVISE") >"$dir/$name.link" 2>&1; then
    echo "FAIL: $name does not link again:"; cat "$dir/$name.link"; exit 1
  fi
  case $name in
    minsurf) own=("$src"/app/*.cpp) ;;
    baresearch) own=("$src/bench/web/baresearch.cpp" $(ls "$src"/app/*.cpp | grep -v -e /main.cpp -e /display.cpp)) ;;
    *) own=("$src/examples/$name.cpp") ;;
  esac
  if out=$(/usr/bin/python3 "$src/tests/web/asyncifycheck.py" "$dir/$name.wasm" "$dir/$name.link" \
    "$src/web/asyncify-add.txt" "$src" "${own[@]}"); then
    echo "$name: $out"
  else
    echo "$name:"; echo "$out"; fail=1
  fi
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || { echo "FAIL: no program of $web links with Asyncify"; exit 1; }
# The benchmark's bare search runs under node as natively (it polls the keys
# after every evaluation and yields to the page as the program does): the same
# count and F0.
if [ -x "$build/baresearch" ]; then
  want=$("$build/baresearch" 10 1 | sed 's/^[^,]*, //')
  got=$(NODE_PATH="$src/tests/web/node_modules" node "$src/tests/web/node.js" "$web/baresearch.js" 10 1 2>&1 | tail -n 1 | sed 's/^[^,]*, //')
  if [ "$got" != "$want" ]; then
    echo "FAIL: baresearch under node: \"${got:0:300}\", natively \"$want\""; fail=1
  else
    echo "baresearch under node: $got, as natively"
  fi
fi
exit $fail
