#!/usr/bin/env bash
# The web edition against the native program, measured in one run (medians):
#   the bare search at N = 99 (baresearch, native and under node),
#   a whole unthrottled N = 99 session with every evaluation drawn (native
#   headless, under node, and in headless Chromium's page, scripted and typed),
#   the scripted page session's time in the program and out of it (its turns
#   to the browser, less the waits it asked for),
#   the same session less one that ends at once (Esc at the banner: the process's
#   or the program's start), each side the least of the runs, page against native,
#   the download size of the page (wasm + js + html + css, gzip -9),
#   the time from load to the title screen in headless Chromium,
#   the default study of the rings 1 and 1 (native, its cases in processes
#   side by side and one at a time, and in the page's lesson panel).
# Usage: bench/web/compare.sh NATIVE_BUILD WEB_BUILD [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
runs=${3:-5}
export NODE_PATH="$here/tests/web/node_modules"
keys='{wait}{esc}99{enter}{esc}1{enter}{esc}1{enter} {enter} {enter}{wait}{esc}'

median() { sort -g | awk '{v[NR] = $1} END {printf "%.1f\n", v[int((NR + 1) / 2)]}'; }
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }

bare_native=() bare_node=() sess_native=() sess_node=() study_native=() study_one=() once_native=()
page_rounds=() once_rounds=()
studydir=$(mktemp -d)
trap 'rm -rf "$studydir"' EXIT
for ((r = 0; r < runs; ++r)); do
  bare_native+=("$("$native/baresearch" 99 5 | awk '{print $1}')")
  bare_node+=("$(node "$here/tests/web/node.js" "$web/baresearch.js" 99 5 | awk '{print $1}')")
  sess_native+=("$(TOLM_VIDEO=none TOLM_FPS=0 TOLM_KEYS="$keys" ms "$native/minsurf")")
  once_native+=("$(TOLM_VIDEO=none TOLM_FPS=0 TOLM_KEYS='{esc}' ms "$native/minsurf")")
  sess_node+=("$(TOLM_FPS=0 TOLM_KEYS="$keys" ms node "$here/tests/web/node.js" "$web/minsurf.js")")
  study_native+=("$(ms "$native/minsurf-study" 1 1 --out "$studydir")")
  study_one+=("$(ms "$native/minsurf-study" 1 1 --jobs 1 --out "$studydir")")
  # The page's sessions in the same round as the native ones, so that each
  # side's least is taken from the same minutes (the machine's speed drifts).
  page_rounds+=("$(node "$here/tests/web/pagetimes.js" "$web" 1 "$keys")")
  once_rounds+=("$(node "$here/tests/web/pagetimes.js" "$web" 1 '{esc}')")
done
# The JSON lines on stdin as one, each field's runs joined.
joined() { node -e 'const t = {}; for (const l of require("fs").readFileSync(0, "utf8").split("\n").filter(Boolean)) for (const [k, v] of Object.entries(JSON.parse(l))) t[k] = (t[k] || []).concat(v); console.log(JSON.stringify(t))'; }
# The values of EXPRESSION over the JSON line on stdin (t), one a line.
values() { node -e 'const t = JSON.parse(require("fs").readFileSync(0)); console.log(('"$1"').join("\n"))'; }
study=$(node "$here/bench/web/studytime.js" "$web" "$runs")
study_page=$(echo "$study" | values t.total)
study_run=$(echo "$study" | values t.run)
page=$(printf '%s\n' "${page_rounds[@]}" | joined)
sess_page=$(echo "$page" | values t.session)
# The scripted page session split: in the program (between its turns to the
# browser), out of it less the waits it asked for (the result's beep), turns.
in_page=$(echo "$page" | values 't.session.map((s, i) => s - t.outside[i])')
out_page=$(echo "$page" | values 't.outside.map((o, i) => o - t.asked[i])')
asked_page=$(echo "$page" | values t.asked)
turns_page=$(echo "$page" | values t.turns)
title=$(echo "$page" | values t.title)
typed=$(echo "$page" | values t.typed)
once_page=$(printf '%s\n' "${once_rounds[@]}" | joined | values t.session)
least() { sort -g | head -n 1 | awk '{printf "%.1f\n", $1}'; }
ln=$(printf '%s\n' "${sess_native[@]}" | least)
on=$(printf '%s\n' "${once_native[@]}" | least)
lp=$(echo "$sess_page" | least)
op=$(echo "$once_page" | least)

bn=$(printf '%s\n' "${bare_native[@]}" | median)
bw=$(printf '%s\n' "${bare_node[@]}" | median)
sn=$(printf '%s\n' "${sess_native[@]}" | median)
sw=$(printf '%s\n' "${sess_node[@]}" | median)
sp=$(echo "$sess_page" | median)
tt=$(echo "$title" | median)
ty=$(echo "$typed" | median)
size=0
for f in minsurf.wasm minsurf.js $(cat "$web/page-files.txt"); do
  size=$((size + $(gzip -9c "$web/$f" | wc -c)))
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "medians of $runs runs"
echo "bare search N=99:          native $bn ms, web (node) $bw ms: $(ratio "$bw" "$bn")x"
echo "session N=99 drawn:        native headless $sn ms, web (node) $sw ms: $(ratio "$sw" "$sn")x,"
echo "                           web (Chromium page, scripted) $sp ms: $(ratio "$sp" "$sn")x"
echo "                           the scripted page session: in the program $(echo "$in_page" | median) ms (least $(echo "$in_page" | least)),"
echo "                           out of it $(echo "$out_page" | median) ms (least $(echo "$out_page" | least)) besides $(echo "$asked_page" | median) ms of waits it asked for, $(echo "$turns_page" | median) turns"
echo "                           web (Chromium page, typed: from the last Enter to the bell) $ty ms"
echo "                           least of $runs, less a session that ends at once: native $ln - $on ms,"
echo "                           page $lp - $op ms: page against native $(ratio "$(awk -v a="$lp" -v b="$op" 'BEGIN {print a - b}')" "$(awk -v a="$ln" -v b="$on" 'BEGIN {print a - b}')")x (goal: at most 1.2)"
echo "download (gzip -9):        $size bytes (wasm + js + html + css)"
echo "load to title (Chromium):  $tt ms"
stn=$(printf '%s\n' "${study_native[@]}" | median)
sto=$(printf '%s\n' "${study_one[@]}" | median)
stp=$(echo "$study_page" | median)
str=$(echo "$study_run" | median)
echo "study 1 1 (default N):     native $stn ms (processes side by side), $sto ms (one at a time);"
echo "                           page $stp ms (its run in the worker $str ms): $(ratio "$stp" "$stn")x, $(ratio "$stp" "$sto")x"
