#!/usr/bin/env bash
# The lesson's panel in the web page (tests/web/lesson.js): the study compiled
# for the page gives the native study's files byte for byte, refuses what the
# native study refuses with its words, leaves a paced search its pace, and the
# result screen's gap line agrees with the native study of the same rings.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
study="$build/minsurf-study"

# name, rings, N list ("-": the study's own), starts ("-": both): cases with
# two catenoids, one far apart (none), rings whose disks are too large to draw,
# the study's own N, N = 10 alone (the result screens' gap lines are held to
# it) and the sweep (by the panel's button).
cases=(
  wide 0.8,1.3 2,7,40 -
  small 0.45,0.6 3,12,99 cone
  apart 1.5,1 4,9 disks
  huge 0.3,1E+30 2,3 -
  default 0.7,0.95 - -
  ten 0.8,1.3 10 -
  sweep 0.8,1.3 - sweep
)
: >"$dir/cases"
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  name=${cases[i]} rings=${cases[i + 1]} ns=${cases[i + 2]} starts=${cases[i + 3]}
  args=("${rings%%,*}" "${rings#*,}")
  [ "$ns" = - ] || args+=(--n "$ns")
  case $starts in -) ;; sweep) args+=(--sweep) ;; *) args+=(--starts "$starts") ;; esac
  "$study" "${args[@]}" --out "$dir/native-$name" >/dev/null 2>&1
  printf '%s\t%s\t%s\t%s\n' "$name" "$rings" "$ns" "$starts" >>"$dir/cases"
done
# Refused: the first line the native study says, without its name.
refused=(
  negative -1,1 - -
  zero 1,0 - -
  toolarge 1,2E+38 - -
  word 1,one - -
  alone 1 - -
  Nout 1,1 2,100 -
  Nword 1,1 2,x -
  start 1,1 - ring
)
: >"$dir/refused"
for ((i = 0; i < ${#refused[@]}; i += 4)); do
  name=${refused[i]} rings=${refused[i + 1]} ns=${refused[i + 2]} starts=${refused[i + 3]}
  IFS=, read -ra args <<<"$rings"
  [ "$ns" = - ] || args+=("--n=$ns")
  [ "$starts" = - ] || args+=("--starts=$starts")
  "$study" "${args[@]}" --out "$dir/refused-$name" >/dev/null 2>"$dir/said"
  status=$?
  said=$(head -1 "$dir/said")
  [ "$status" -eq 2 ] || { echo "FAIL: native $rings $ns $starts: status $status"; exit 1; }
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$rings" "$ns" "$starts" "${said#minsurf-study: }" >>"$dir/refused"
done
# The default study of the session's first rings, timed natively beside the page.
begun=$(date +%s%N)
"$study" 1 1 --out "$dir/native-timed" >/dev/null 2>&1
echo $((($(date +%s%N) - begun) / 1000)) >"$dir/native-us"
node "$src/tests/web/lesson.js" "$web" "$dir"
