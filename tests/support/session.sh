# Headless sessions of the program for the script tests: source this file with
# BUILD_DIR as $1. A session runs minsurf with a key script and leaves its exit
# status in $status, its text log in $log and its shots in $shots. The keys wait
# for the first field: the start-up banner takes one key typed ahead of it.
build=$1
minsurf="$build/minsurf"
[ -x "$minsurf" ] || { echo "no $minsurf"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# session NAME KEYS: run the program with the key script KEYS (unthrottled, or at $fps when set).
session() {
  name=$1
  shots="$work/$name"
  log="$shots/text.log"
  mkdir -p "$shots"
  status=0
  TOLM_VIDEO=none TOLM_ADAPTER=vga TOLM_FPS="${fps:-0}" TOLM_SHOTS="$shots" TOLM_TEXTLOG="$log" \
    TOLM_KEYS="{wait}$2" timeout 120 "$minsurf" >"$shots/out" 2>&1 || status=$?
  touch "$log"
}

fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}

# line X Y OP COLOUR TEXT: the text log line of one drawn text.
line() { printf '%s\t%s\t%s\t%s\t%s' "$@"; }

# has LINE [TIMES]: the log holds LINE (exactly TIMES times when given).
has() {
  local n
  n=$(grep -cFx -- "$1" "$log" || true)
  if [ $# -ge 2 ]; then
    [ "$n" -eq "$2" ] || fail "expected $2 times, found $n: '$1'"
  else
    [ "$n" -ge 1 ] || fail "missing: '$1'"
  fi
}
lacks() { has "$1" 0; }

# ended STATUS: the session ended with this exit status.
ended() { [ "$status" -eq "$1" ] || { fail "exit status $status, expected $1"; cat "$shots/out"; }; }

# The last line of the log (what was drawn last).
lastline() { tail -n 1 "$log"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "all sessions as expected"
}
