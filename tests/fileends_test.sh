#!/usr/bin/env bash
# A file written with fileput holds exactly its bytes after every kind of end
# of the program, each in a process of its own.
set -uo pipefail
build=$1
exe="$build/fileends"
[ -x "$exe" ] || { echo "no $exe"; exit 1; }
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 -c '
import sys
sys.stdout.buffer.write(bytes(range(256)) + bytes(i * 7 % 256 for i in range(40000)))' >"$dir/want"
size=$(stat -c %s "$dir/want")
failures=0

check() {  # check WHAT STATUS WANTED
  if [ "$2" -ne "$3" ]; then echo "FAIL [$1]: status $2, expected $3"; failures=$((failures + 1)); fi
  if ! cmp -s "$dir/want" "$dir/run/ends.bin"; then
    echo "FAIL [$1]: the file differs"; cmp "$dir/want" "$dir/run/ends.bin"; failures=$((failures + 1))
  fi
}

# run WHAT KEYS STATUS [WORDS]: an end by key script, its report holding WORDS.
run() {
  rm -rf "$dir/run" && mkdir "$dir/run"
  local status=0
  TEMP="$dir/run" TOLM_VIDEO=none TOLM_SHOTS="$dir/run" TOLM_KEYS="$2" timeout 60 "$exe" \
    >"$dir/run/out" 2>&1 </dev/null || status=$?
  check "$1" "$status" "$3"
  if [ $# -ge 4 ] && ! grep -qF -- "$4" "$dir/run/out"; then
    echo "FAIL [$1]: no report '$4':"; cat "$dir/run/out"; failures=$((failures + 1))
  fi
  # Every end leaves its snapshot: the picture, and the cells of the text screen.
  if [ ! -s "$dir/run/end.png" ] || [ ! -f "$dir/run/end.txt" ]; then
    echo "FAIL [$1]: no end snapshot"; ls "$dir/run"; failures=$((failures + 1))
  elif [ "$3" -eq 1 ] && ! grep -q '^STOP' "$dir/run/end.txt"; then
    echo "FAIL [$1]: end.txt:"; cat "$dir/run/end.txt"; failures=$((failures + 1))
  fi
}
run progend '{wait}e' 0
run progstop '{wait}{shot mid}s' 1 STOP
[ -s "$dir/run/mid.png" ] || { echo "FAIL [progstop]: no shot mid"; failures=$((failures + 1)); }
run "run-time error" '{wait}o' 2 Overflow
run ctrl-break '{wait}{ctrl-break}' 0 '*Break*'
run "key script ended" '{wait}x' 3 'key script ended'

# signal WHAT SIGNAL: an interrupt from outside while the program waits for a key.
signal() {
  rm -rf "$dir/run" && mkdir "$dir/run"
  TEMP="$dir/run" TOLM_VIDEO=none TOLM_SHOTS="$dir/run" TOLM_KEYS='{sleep 60000}' timeout 60 "$exe" \
    >"$dir/run/out" 2>&1 </dev/null &
  local pid=$! n=0
  while [ "$(stat -c %s "$dir/run/ends.bin" 2>/dev/null || echo 0)" -lt "$size" ] && [ $n -lt 500 ]; do
    sleep 0.01; n=$((n + 1))
  done
  sleep 0.1
  kill -s "$2" "$pid"
  local status=0
  wait "$pid" || status=$?
  check "$1" "$status" 0
}
signal SIGINT INT
signal SIGTERM TERM
signal SIGHUP HUP

# A SIGPIPE from outside is ignored: the program ends later by its own key.
rm -rf "$dir/run" && mkdir "$dir/run"
TEMP="$dir/run" TOLM_VIDEO=none TOLM_KEYS='{sleep 1000}e' "$exe" >"$dir/run/out" 2>&1 </dev/null &
pid=$!
sleep 0.3
kill -s PIPE "$pid"
status=0
wait "$pid" || status=$?
check SIGPIPE "$status" 0

# closed WHAT KEYS STATUS: an end whose report goes to a standard error that
# nobody reads any more keeps its status.
closed() {
  rm -rf "$dir/run" && mkdir "$dir/run"
  local status=0
  TEMP="$dir/run" TOLM_VIDEO=none TOLM_SHOTS="$dir/run" TOLM_KEYS="$2" python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=w, timeout=60)
sys.exit(p.returncode if p.returncode >= 0 else 128 - p.returncode)' "$exe" || status=$?
  check "$1 (standard error closed)" "$status" "$3"
}
closed progstop '{wait}s' 1
closed "run-time error" '{wait}o' 2
closed ctrl-break '{wait}{ctrl-break}' 0
closed "key script ended" '{wait}x' 3

[ "$failures" -eq 0 ] || exit 1
echo "the file holds its bytes after every end"
