#!/bin/bash
# A headless session of the keys example driven by a key script: the shots it
# leaves, and the exit statuses of a used-up script, a malformed one and a
# missing display.
build=$1
keys=$build/keys
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Width and height of a PNG from its header.
pngsize() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

TOLM_VIDEO=none TOLM_SHOTS=$out TOLM_KEYS=$'{shot start}a{right}\xd0\x96{f10}{shot typed}{esc}' "$keys"
status=$?
[ $status -eq 0 ] || fail "Esc should end with status 0, got $status"
for shot in start typed; do
  [ -f "$out/$shot.png" ] || fail "no $shot.png"
  [ "$(pngsize "$out/$shot.png")" = 640x480 ] || fail "$shot.png is $(pngsize "$out/$shot.png"), not 640x480"
done
cmp -s "$out/start.png" "$out/typed.png" && fail "the typed keys left no trace on the screen"
[ -f "$out/start.txt" ] && fail "a graphics shot wrote a text file"
cmp -s "$out/typed.png" "$out/end.png" || fail "end.png is not the screen the program ended on"

# The same keys typed again give the same picture.
mkdir "$out/again"
TOLM_VIDEO=none TOLM_SHOTS=$out/again TOLM_KEYS=$'a{right}\xd0\x96{f10}{shot typed}{esc}' "$keys" || fail "second run"
cmp -s "$out/typed.png" "$out/again/typed.png" || fail "the same keys drew a different screen"

err=$(TOLM_VIDEO=none TOLM_SHOTS=$out TOLM_KEYS='a' "$keys" 2>&1 >/dev/null)
status=$?
[ $status -eq 3 ] || fail "used-up script: status $status, not 3"
grep -qx 'key script ended' <<<"$err" || fail "used-up script said: $err"

err=$(TOLM_VIDEO=none TOLM_KEYS='ab{enterr}' "$keys" 2>&1 >/dev/null)
status=$?
[ $status -eq 4 ] || fail "malformed script: status $status, not 4"
grep -q 'character 3' <<<"$err" || fail "malformed script report does not name its place: $err"

err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u TOLM_VIDEO "$keys" 2>&1 >/dev/null)
status=$?
[ $status -eq 4 ] || fail "no display: status $status, not 4"
grep -q 'TOLM_VIDEO=none' <<<"$err" || fail "no display: the report does not say how to run headless: $err"
[ $(wc -l <<<"$err") -eq 1 ] || fail "no display: more than one line: $err"
# A bad setting is refused at start: status 4, one line naming the setting.
for bad in TOLM_FPS=fast TOLM_ADAPTER=garbage TOLM_AUDIO=garbage TOLM_VIDEO=garbage; do
  err=$(env TOLM_VIDEO=none "$bad" TOLM_SHOTS=$out/refused "$keys" 2>&1 >/dev/null)
  status=$?
  [ $status -eq 4 ] || fail "$bad: status $status, not 4"
  grep -q "^${bad%%=*} must be " <<<"$err" || fail "$bad: the report does not name the setting: $err"
  [ $(wc -l <<<"$err") -eq 1 ] || fail "$bad: more than one line: $err"
done
TOLM_VIDEO=NONE TOLM_ADAPTER=VGA TOLM_AUDIO=NONE TOLM_SHOTS=$out TOLM_KEYS='{esc}' "$keys" ||
  fail "upper-case settings refused"

# An overlong UTF-8 NUL in a script is malformed, at its place.
err=$(TOLM_VIDEO=none TOLM_KEYS=$'ab\xc0\x80' "$keys" 2>&1 >/dev/null)
status=$?
[ $status -eq 4 ] || fail "overlong UTF-8: status $status, not 4"
grep -q 'character 3: not UTF-8' <<<"$err" || fail "overlong UTF-8 said: $err"
echo ok
