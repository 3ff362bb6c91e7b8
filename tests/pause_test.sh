#!/usr/bin/env bash
# The Pause key in key scripts, headless: the PC halts at its next present and
# draws nothing while halted, each space shows exactly one more drawn state, any
# other key (Pause too) resumes and never reaches the program, and the run ends
# as the same run without the pause (the text log equal but for its "pause" and
# "resume" lines, the last picture equal).
set -uo pipefail
source "$2/tests/support/session.sh" "$1"

search='{esc}10{enter}1{enter}1{enter}{enter} {enter}'  # N = 10 from the cone, improvements only

# unpaused LOG: the text log without the lines of the Pause key.
unpaused() { grep -v -P '^(pause|resume)\t' "$1"; }

# pauselines: "pause K" and "resume K" lines of the log, as "pause:K resume:K ...".
pauselines() { grep -P '^(pause|resume)\t' "$log" | tr '\t' ':' | tr '\n' ' ' | sed 's/ $//'; }

# The same search unpaused, to compare with.
session plain "$search{shot result}{esc}"
ended 0
plainlog="$work/plain.log"
cp "$log" "$plainlog"
cp "$shots/end.png" "$work/plain.png"

# samerun: the session ended as the plain run did.
samerun() {
  ended 0
  cmp -s <(unpaused "$log") "$plainlog" || fail "text log differs from the unpaused run: $(diff <(unpaused "$log") "$plainlog" | head -5)"
  cmp -s "$shots/end.png" "$work/plain.png" || fail "last picture differs from the unpaused run"
  cmp -s "$shots/result.png" "$work/plain.png" || fail "result differs from the unpaused run"
}

# Halted during the search for a second: nothing drawn (the picture and the log
# stand still), then each space one drawn state more, then x resumes.
session steps "$search{pause}{shot h0}{sleep 1000}{shot h1} {shot s1} {shot s2} {shot s3}x{shot result}{esc}"
samerun
cmp -s "$shots/h0.png" "$shots/h1.png" || fail "drawn while halted"
for pair in "h1 s1" "s1 s2" "s2 s3"; do
  set -- $pair
  cmp -s "$shots/$1.png" "$shots/$2.png" && fail "a space drew nothing ($1, $2)"
done
read -r p r < <(pauselines | sed 's/pause:\([0-9]*\) resume:\([0-9]*\)/\1 \2/')
[ "$((r - p))" -eq 3 ] || fail "3 spaces showed $((r - p)) drawn states: $(pauselines)"
# The log holds no line between the pause and the first space's state that the
# unpaused run had not drawn by then: the lines before "pause" are a prefix.
before=$(grep -n -P '^pause\t' "$log" | cut -d: -f1)
cmp -s <(head -n $((before - 1)) "$log") <(head -n $((before - 1)) "$plainlog") || fail "log before the pause"

# The same at a pace of 60 drawn states a second: a step is one drawn state at
# any pace.
fps=60 session paced "$search{pause}{shot h0}{sleep 300}{shot h1} {shot s1} {shot s2}x{shot result}{esc}"
samerun
cmp -s "$shots/h0.png" "$shots/h1.png" || fail "drawn while halted"
cmp -s "$shots/h1.png" "$shots/s1.png" && fail "a space drew nothing"
cmp -s "$shots/s1.png" "$shots/s2.png" && fail "a space drew nothing"
read -r p r < <(pauselines | sed 's/pause:\([0-9]*\) resume:\([0-9]*\)/\1 \2/')
[ "$((r - p))" -eq 2 ] || fail "2 spaces showed $((r - p)) drawn states: $(pauselines)"

# Pause several times, one key resuming each; spaces and other keys of every kind.
session twice "$search{pause}{enter}{pause} {f1}{pause}  {esc}{shot result}{esc}"
samerun
[ "$(grep -c -P '^pause\t' "$log")" -eq 3 ] || fail "three pauses: $(pauselines)"
[ "$(grep -c -P '^resume\t' "$log")" -eq 3 ] || fail "three resumes: $(pauselines)"

# Pause while halted resumes, swallowed as any other key that resumes, at a wait
# for a key and in the search; a space between still steps.
session toggle "{esc}{pause}{pause}10{enter}1{enter}1{enter}{enter} {enter}{pause}{pause}{pause} {pause}{shot result}{esc}"
samerun
[ "$(pauselines | sed -E 's/:[0-9]+//g')" = "pause resume pause resume pause resume" ] || fail "three pauses: $(pauselines)"
read -r p r < <(pauselines | sed -E 's/.*pause:([0-9]+) resume:([0-9]+)$/\1 \2/')
[ "$((r - p))" -eq 1 ] || fail "a space between two pauses showed $((r - p)) drawn states: $(pauselines)"

# At a wait for a key: the key that resumes is swallowed, the field never sees
# it; a space there steps to the next turn of the wait, which draws nothing.
session field "{esc}{pause}x1{pause} y0{enter}1{enter}1{enter}{enter} {enter}{shot result}{esc}"
samerun
[ "$(grep -c -P '^resume\t' "$log")" -eq 2 ] || fail "two resumes: $(pauselines)"

# While halted: Ctrl+Break ends the program ("*Break*", status 0) without
# resuming; a script used up while halted ends it with status 3.
session break "$search{pause}{shot h}{ctrl-break}"
ended 0
grep -q '\*Break\*' "$shots/out" || fail "no *Break*: $(cat "$shots/out")"
grep -q -P '^resume\t' "$log" && fail "resumed before the break"
cmp -s "$shots/h.png" "$shots/end.png" || fail "drawn after the halt"
session used "$search{pause}"
ended 3
grep -q 'key script ended' "$shots/out" || fail "no report: $(cat "$shots/out")"

finish
