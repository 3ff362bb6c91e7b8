#!/usr/bin/env bash
# Ctrl+Break and the interrupt signals during a long paced search, headless:
# taken after the next evaluation (the search would run for minutes), "*Break*"
# reported, status 0, the end snapshot written.
set -uo pipefail
build=$1
minsurf="$build/minsurf"
[ -x "$minsurf" ] || { echo "no $minsurf"; exit 77; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# 99 variables from the cone to Y1 = 2, every evaluation drawn, at 30 a second:
# some minutes of search.
long='{wait}{esc}99{enter}1{enter}2{enter}{right}{enter}{right}{enter}'
run() {  # NAME KEYS: the program in the background, its files in $work/NAME
  mkdir -p "$work/$1"
  TOLM_VIDEO=none TOLM_FPS=30 TOLM_SHOTS="$work/$1" TOLM_TEXTLOG="$work/$1/log" TOLM_KEYS="$2" \
    "$minsurf" >"$work/$1/out" 2>&1 &
  pid=$!
}
# ended NAME [LEAST]: the program ended within 5 s, with status 0 and "*Break*",
# after drawing part of the search (more than 10 states, or LEAST) and not its result.
ended() {
  for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "$1: still running 5 s later"
  wait $pid
  local status=$?
  pid=
  [ $status -eq 0 ] || fail "$1: status $status"
  grep -qF '*Break*' "$work/$1/out" || fail "$1: no *Break* report: $(cat "$work/$1/out")"
  [ -s "$work/$1/end.png" ] || fail "$1: no end snapshot"
  local drawn
  drawn=$(grep -c $'^50\t90\t1\t10\tS =' "$work/$1/log")
  (( drawn >= ${2:-11} )) || fail "$1: only $drawn states drawn"
  grep -q 'Итераций' "$work/$1/log" && fail "$1: the search ran to its end"
  echo "$1: ended after $drawn drawn states"
}

run break "$long{sleep 1500}{ctrl-break}"
ended break

for sig in TERM INT; do
  run $sig "$long"
  for i in $(seq 100); do grep -q $'^50\t90\t1\t10\tS =' "$work/$sig/log" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  kill -$sig $pid
  ended $sig
done
# Slow paces: a signal is taken in the pace's wait at once. Two signals close
# together end the run in order all the same ("*Break*", the end snapshot, the
# recording whole and in place, no hidden file), at any gap between them.
check="/usr/bin/python3 $2/tests/support/gifcheck.py"
search='{wait}{esc}10{enter}1{enter}1{enter}{enter} {enter}{wait}{esc}'
while read -r fps gap; do
  name="fps$fps-gap$gap"
  mkdir -p "$work/$name"
  TOLM_VIDEO=none TOLM_FPS=$fps TOLM_SHOTS="$work/$name" TOLM_TEXTLOG="$work/$name/log" \
    TOLM_RECORD="$work/$name/r.gif" TOLM_KEYS="$search" "$minsurf" >"$work/$name/out" 2>&1 &
  pid=$!
  # Somewhere in the title screen's dialogs, each drawn state a second.
  for i in $(seq 100); do [ -s "$work/$name/log" ] && break; sleep 0.1; done
  sleep 1.5
  kill -INT $pid
  sleep "$gap"
  kill -INT $pid 2>/dev/null
  ended "$name" 0
  ls -A "$work/$name" | grep -q '^\.' && fail "$name: a hidden file is left: $(ls -A "$work/$name")"
  [ -s "$work/$name/r.gif" ] || fail "$name: no recording"
  if /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
    $check "$work/$name/r.gif" same -1 "$work/$name/end.png" || fail "$name: the recording does not end at the end"
  fi
done <<'TABLE'
1 0.001
1 0.02
1 0.3
2 0.05
TABLE
echo ok
