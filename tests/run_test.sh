#!/usr/bin/env bash
# ./run and its set-up, without building anything in the source tree: with no
# display ./run starts nothing and says how to go on (status 4), and the key
# script it offers does what it says; a build that fails shows its whole output
# and keeps it in the build folder's build.log.
set -uo pipefail
build=$1
src=$2
minsurf=$build/minsurf
[ -x "$minsurf" ] || { echo "no $minsurf: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No display: the advice, at once, and nothing built.
before=$(stat -c %Y "$build/minsurf")
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u TOLM_VIDEO "$src/run" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 4 ] || fail "no display: status $status: $(cat "$work/out")"
grep -qF './run --web' "$work/out" || fail "no word of the web edition: $(cat "$work/out")"
[ "$(stat -c %Y "$build/minsurf")" = "$before" ] || fail "built with no display"
# Its key script, as offered, saves the result screen.
keys=$(grep -o "TOLM_KEYS='[^']*'" "$work/out" | sed "s/^TOLM_KEYS='//; s/'$//")
[ -n "$keys" ] || fail "no key script offered: $(cat "$work/out")"
grep -qF "TOLM_SHOTS=/tmp" "$work/out" || fail "no shots folder offered: $(cat "$work/out")"
status=0
(cd "$work" && TOLM_VIDEO=none TOLM_SHOTS="$work" TOLM_KEYS="$keys" "$minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the offered key script: status $status"
[ -f "$work/result.png" ] || fail "the offered key script saved no result.png"

# A build that fails: its output shown and kept. The missing compiler makes the
# configuration fail at once.
status=0
"$src/scripts/setup.sh" "$work/b" -DCMAKE_CXX_COMPILER="$work/nocompiler" >"$work/setup" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a failed build: status $status"
[ -f "$work/b/build.log" ] || fail "no build.log"
grep -qF nocompiler "$work/b/build.log" || fail "build.log without the fault: $(cat "$work/b/build.log")"
grep -qF nocompiler "$work/setup" || fail "the fault not shown: $(cat "$work/setup")"
grep -qF "$work/b/build.log" "$work/setup" || fail "the log not named: $(tail -n 3 "$work/setup")"
echo "ok"
