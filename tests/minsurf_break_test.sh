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
# ended NAME: the program ended within 5 s, with status 0 and "*Break*", after
# drawing part of the search and not its result.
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
  (( drawn > 10 )) || fail "$1: only $drawn states drawn"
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
echo ok
