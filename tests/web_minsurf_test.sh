#!/usr/bin/env bash
# Whole minsurf sessions in the web page by ?keys=: the last frame in the page's
# first canvas equals, pixel for pixel, the native headless end.png of the same
# script, and the page's status is the native exit status.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"

# name, adapter and script: N = 2 with the phase window and every evaluation
# drawn; N = 10 from the cone, the script used up on the result screen (status
# 3); a search abandoned by a key and started again; a Cyrillic letter typed and
# taken back, Ctrl+Break on the result screen; the EGA, whose lack of the VGA
# mode the program asks for ends it with the run-time error report (status 2);
# a malformed script refused at start (status 4).
cases=(
  n2phase - '{wait}{esc}2{enter}{esc}1{enter}{esc}1{enter} {enter}{enter}{wait}{esc}'
  n10cone - '{wait}{esc}10{enter}{esc}1{enter}{esc}1.5{enter}{enter} {enter}{wait}'
  again - '{wait}{esc}5{enter}{esc}1{enter}{esc}2{enter}{enter}{enter}q{wait}{esc}3{enter}{esc}.5{enter}{esc}2{enter} {enter} {enter}{wait}{esc}'
  cyrillic - '{wait}{esc}2ж{bs}{enter}{esc}1{enter}{esc}1{enter}{enter}{enter}{wait}{ctrl-break}'
  ega ega '{wait}{esc}3{enter}'
  badscript - '{wait}{bogus}2'
)
# Seeded random sessions of the native session test's kind (fields with odd
# numbers and editing keys, choices, a search abandoned at once), as scripts.
n=0
while IFS= read -r line; do
  cases+=("fuzz$((++n))" - "$line")
done < <(cd "$src/tests" && python3 -c '
import random, minsurf_session as m
rnd = random.Random(2026)
for _ in range(8):
    print(m.script(m.fuzzsession(rnd)))')
failed=0
node "$src/tests/web/sessions.js" "$web" "$dir" "${cases[@]}" || failed=1
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  name=${cases[i]} adapter=${cases[i + 1]} keys=${cases[i + 2]}
  [ "$adapter" = - ] && adapter=vga
  mkdir -p "$dir/native-$name"
  status=0
  (cd "$dir/native-$name" && TOLM_VIDEO=none TOLM_ADAPTER=$adapter TOLM_SHOTS=. TOLM_KEYS="$keys" "$build/minsurf" >/dev/null 2>&1) || status=$?
  want="status $status"
  pageasnative "$name" "$dir/native-$name" "$want" || { failed=1; continue; }
  echo "ok $name ($want, last frame the same)"
done
exit $failed
