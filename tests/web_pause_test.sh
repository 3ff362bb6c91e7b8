#!/usr/bin/env bash
# Pause, step and record in the web page (tests/web/pause.js).
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
node "$src/tests/web/pause.js" "$web"
