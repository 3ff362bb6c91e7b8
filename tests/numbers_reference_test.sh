#!/usr/bin/env bash
# The number conversions against an independent model in exact arithmetic.
set -euo pipefail
build=$1
src=$2
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
[ -x "$build/numbers" ] || { echo "no $build/numbers"; exit 1; }
python3 "$src/tests/numbers_reference.py" "$build/numbers"

# Lines it cannot read, and a conversion's own end, each get their own answer
# line, and the lines after them are still answered.
status=0
got=$(printf 'f zz\nf FFFFFFFFFFFFFFFFFFFF\nf 7F800000\nt 313\nd 3ff0000000000000\n' | "$build/numbers") || status=$?
want=$(printf '%s\n' "error: line 1" "error: line 2" "Overflow" "error: line 4" " 1")
[ "$status" -eq 0 ] || { echo "numbers ended with status $status"; exit 1; }
diff <(echo "$want") <(echo "$got" | sed -E 's/^(error: line [0-9]+) .*/\1/') || { echo "answers to bad lines differ"; exit 1; }
