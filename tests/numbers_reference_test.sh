#!/usr/bin/env bash
# The number conversions against an independent model in exact arithmetic.
set -euo pipefail
build=$1
src=$2
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
[ -x "$build/numbers" ] || { echo "no $build/numbers"; exit 1; }
python3 "$src/tests/numbers_reference.py" "$build/numbers"
