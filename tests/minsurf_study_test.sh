#!/usr/bin/env bash
# The study tool: its minima and counts against the program's own result
# screens, its files whole and readable, its answers to bad arguments.
set -uo pipefail
source "$2/tests/support/session.sh" "$1"
study="$(cd "$build" && pwd)/minsurf-study"
[ -x "$study" ] || { echo "no $study"; exit 77; }
name=study

# run DIR ARGS...: the study in the folder DIR; status in $status, output in DIR.out/err.
run() {
  local dir=$1
  shift
  mkdir -p "$dir"
  status=0
  (cd "$dir" && timeout 300 "$study" "$@" >"$dir.out" 2>"$dir.err") || status=$?
}

# Bad arguments: a clear message, status 2, no file written.
while IFS='|' read -r args words; do
  dir="$work/bad$RANDOM"
  # shellcheck disable=SC2086
  run "$dir" $args
  [ "$status" -eq 2 ] || fail "'$args': status $status, expected 2"
  grep -qF -- "$words" "$dir.err" || fail "'$args': no '$words' in: $(head -n 1 "$dir.err")"
  [ -z "$(ls -A "$dir")" ] || fail "'$args': files written: $(ls "$dir")"
done <<'TABLE'
0 1|X1 must be positive
-1 1|X1 must be positive
1 0|Y1 must be positive
1 abc|Y1 is not a number
1|X1 and Y1 are needed
1 1 2|too many arguments
1 1 --n 1|N must be 2..99
1 1 --n 5,100|N must be 2..99
1 1 --n 3,x|N is not a whole number
1 1 --starts cube|a start is cone or disks
1 1 --bogus|unknown option --bogus
1 1 --n|--n needs a value
1 2E+38 --n 5|Y1 must be at most 1E+38
1 1 --points 1 --sweep|--points must be 2..200
TABLE

# A study of rings not named in the lesson, and the program's own sessions
# for the same cases: the same minimum and count on the result screen.
dir="$work/rings"
run "$dir" 0.7 1.3 --n 2,7,23 --jobs 3
[ "$status" -eq 0 ] || { fail "study: status $status"; cat "$dir.err"; }
for f in study.csv exact.txt minimum.gi minimum.svg minimum.png lines.gi lines.svg lines.png; do
  [ -s "$dir/$f" ] || fail "no $f"
done
ls "$dir" | grep -q part && fail "a temporary file left: $(ls "$dir")"
[ "$(head -n 1 "$dir/study.csv")" = "N,start,minimum,minimum_17,evaluations,relative_gap,shape" ] ||
  fail "csv header: $(head -n 1 "$dir/study.csv")"
[ "$(wc -l <"$dir/study.csv")" -eq 7 ] || fail "csv rows: $(wc -l <"$dir/study.csv")"
grep -q '^Least: the stable catenoid' "$dir/exact.txt" || fail "exact: $(cat "$dir/exact.txt")"
while IFS=, read -r n start minimum minimum17 count gap shape; do
  [ "$n" = N ] && continue
  grep -qF "$minimum" "$dir.out" || fail "N $n $start: minimum $minimum not on the terminal"
  shapekey=""
  [ "$start" = cone ] && shapekey=" "
  session "N$n-$start" "{esc}$n{enter}0.7{enter}1.3{enter}{enter}$shapekey{enter}{shot result}{esc}"
  ended 0
  has "$(line 330 250 2 15 "Минимум pавен  $minimum")" 1
  has "$(line 44 121 2 2 "Итераций - $count")" 1
  # Never below the exact least area; the disks' start keeps the disks.
  awk -v g="$gap" 'BEGIN { exit !(g >= 0) }' || fail "N $n $start: negative gap $gap"
  [ "$start" = disks ] && [ "$shape" != disks ] && fail "N $n from the disks ended $shape"
  [ "$start" = cone ] && [ "$shape" != catenoid-like ] && fail "N $n from the cone ended $shape"
done <"$dir/study.csv"
name=study

# A sweep: a row for each X1 and start, the picture beside it.
dir="$work/sweep"
run "$dir" 1.4 1 --sweep --points 4 --n 6 --starts disks,cone
[ "$status" -eq 0 ] || { fail "sweep: status $status"; cat "$dir.err"; }
[ "$(wc -l <"$dir/sweep.csv")" -eq 9 ] || fail "sweep rows: $(cat "$dir/sweep.csv")"
for f in sweep.gi sweep.svg sweep.png exact.txt; do [ -s "$dir/$f" ] || fail "no $f"; done
grep -q '^0.34999999999999998,6,disks,' "$dir/sweep.csv" || fail "sweep: $(head -n 3 "$dir/sweep.csv")"
# Beyond the threshold the disks are the least: no gap from the disks' start there.
grep '^1.3999999999999999,6,disks,' "$dir/sweep.csv" | grep -q ',0.000000e+00,disks$' ||
  fail "sweep at 1.4: $(grep '^1.39' "$dir/sweep.csv")"

# The pictures: gi2svg reads the picture files back into the same SVG; the SVG
# is well-formed XML; the shots are the 640x480 screen.
for p in rings/minimum rings/lines sweep/sweep; do
  "$build/gi2svg" "$work/$p.gi" "$work/copy.svg" || fail "gi2svg refused $p.gi"
  cmp -s "$work/copy.svg" "$work/$p.svg" || fail "$p.svg differs from gi2svg's"
  if [ -x /usr/bin/python3 ]; then
    /usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' "$work/$p.svg" ||
      fail "$p.svg is not well-formed"
  fi
  [ "$(od -An -tx1 -j16 -N8 "$work/$p.png" | tr -d ' \n')" = 00000280000001e0 ] ||
    fail "$p.png is not 640x480"
done

# Interrupted: the cases are ended, nothing is written, no process is left.
dir="$work/interrupted"
mkdir -p "$dir"
(cd "$dir" && exec "$study" 1.2 1 --sweep --points 200 --n 99 --jobs 1 >"$dir.out" 2>"$dir.err") &
pid=$!
sleep 0.5
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "interrupted: status $status"
grep -q 'interrupted: nothing written' "$dir.err" || fail "interrupted: $(cat "$dir.err")"
[ -z "$(ls -A "$dir")" ] || fail "interrupted: files written: $(ls "$dir")"
sleep 0.2
for cmdline in /proc/[0-9]*/cmdline; do
  tr '\0' ' ' <"$cmdline" 2>/dev/null | grep -q -- "--points 200 --n 99 --jobs 1" &&
    fail "interrupted: a case left running: $cmdline"
done

# A folder that cannot be made: status 1, nothing written.
touch "$work/plainfile"
run "$work/unused" 1 1 --n 2 --out "$work/plainfile/sub"
[ "$status" -eq 1 ] || fail "unwritable folder: status $status"

# --out: made with the folders above it; one that is no folder is refused
# before any case runs.
name="out made"
run "$work/made" 1 1 --n 2,3 --out "$work/made/a b/c"
[ "$status" -eq 0 ] || fail "status $status: $(cat "$work/made.err")"
[ -s "$work/made/a b/c/study.csv" ] || fail "no study.csv in the folder made"
name="out a file"
run "$work/outfile" 1 1 --n 2,3,50 --out "$work/plainfile"
[ "$status" -eq 1 ] || fail "status $status"
grep -qF -- "--out must be a folder to write in: $work/plainfile is not a folder" "$work/outfile.err" ||
  fail "said: $(cat "$work/outfile.err")"
grep -q 'cases in' "$work/outfile.out" && fail "the cases ran first"

# Signals at any moment: status 1 and nothing of the run's in --out, no scratch
# folder left, no case's "*Break*". While the files are written: exact.txt is a
# pipe here, and the study waits on it until a reader comes, after the signals.
scratch=$(mktemp -d /tmp/msXXXXXX)
trap 'rm -rf "$work" "$scratch"' EXIT
name=signals
while read -r when signals gap; do
  name="signals: $signals during the $when"
  dir="$work/sig-$when-$signals"
  mkdir -p "$dir/out"
  if [ "$when" = writes ]; then
    mkfifo "$dir/out/exact.txt"
    args=(1 1 --n 2,3)
  else
    args=(1.2 1 --sweep --points 100 --n 20,30,40 --jobs 8)
  fi
  (cd "$dir" && TMPDIR=$scratch exec "$study" "${args[@]}" --out "$dir/out" >"$dir.out" 2>"$dir.err") &
  pid=$!
  if [ "$when" = writes ]; then
    for _ in $(seq 300); do grep -q 'cases in' "$dir.out" && break; sleep 0.05; done
    sleep 0.2
  else
    sleep 0.3
  fi
  for k in $(seq "$signals"); do
    kill -INT "$pid" 2>/dev/null
    sleep "$gap"
  done
  [ "$when" = writes ] && timeout 20 cat "$dir/out/exact.txt" >/dev/null
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 1 ] || fail "status $status"
  grep -q 'interrupted: nothing written' "$dir.err" || fail "said: $(cat "$dir.err")"
  grep -qF '*Break*' "$dir.err" && fail "a case said *Break*"
  left=$(ls -A "$dir/out" | grep -vx exact.txt)
  [ -z "$left" ] || fail "written: $left"
  [ -z "$(ls -A "$scratch")" ] || fail "scratch left: $(ls -A "$scratch"/*)"
  rm -rf "${scratch:?}"/*
done <<'TABLE'
writes 1 0
writes 2 0.02
writes 3 0.001
cases 1 0
cases 2 0.001
cases 2 0.02
TABLE

# No more processes to be had: each fork tried again, then given up; the case
# folders go with the scratch folder.
name="fork fails"
as=()
if [ "$(id -u)" -eq 0 ]; then
  # A user of its own, with no process anywhere: the limit of one process
  # counts every process of that user, other tests' among them.
  uid=""
  taken=" $(cat /proc/[0-9]*/status 2>/dev/null | awk '/^Uid:/ { printf "%s ", $2 }')"
  for try in $(seq 0 99); do
    u=$((40000 + ($$ * 7 + try) % 20000))
    getent passwd "$u" >/dev/null 2>&1 && continue
    case "$taken" in *" $u "*) continue ;; esac
    uid=$u
    break
  done
  if [ -n "$uid" ] && setpriv --reuid="$uid" --regid="$uid" --clear-groups true 2>/dev/null; then
    as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
  else
    as=(skip)
  fi
fi
if [ "${as[0]:-}" = skip ]; then
  echo "no other user to run as: the fork case skipped"
else
  chmod 777 "$scratch"
  mkdir -p "$work/nofork"
  chmod 777 "$work/nofork"
  chmod 711 "$work"
  # The program as a copy of the test's own: the build may lie where that user
  # cannot reach (a clone in a private folder).
  cp "$study" "$work/minsurf-study" && chmod 755 "$work/minsurf-study"
  status=0
  (cd "$work/nofork" && ulimit -u 1 && TMPDIR=$scratch exec "${as[@]}" "$work/minsurf-study" 1 1 --n 2,3,5,10 \
    >"$work/nofork.out" 2>"$work/nofork.err") || status=$?
  [ "$status" -eq 1 ] || fail "status $status"
  grep -q 'no process' "$work/nofork.err" || fail "said: $(cat "$work/nofork.err")"
  [ -z "$(ls -A "$scratch")" ] || fail "scratch left: $(ls -A "$scratch"/*)"
fi
finish
