#!/usr/bin/env bash
# Key texts in the web page: real keyboard events (function keys, arrows and the
# block above them, Tab, Backspace, Enter, Ctrl+C, letters, Cyrillic, the keypad
# without Num Lock) reach the keys example as the same key texts that a native
# headless script types.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
s1='{f1}{f10}{left}{right}{up}{down}{home}{end}{shot s1}'
s2='{pgup}{pgdn}{ins}{del}{tab}{bs}{enter}{ctrl-c}{shot s2}'
s3='aZ5жЁ.{{ {shot s3}'
s4='{home}!{enter}я-/e={shot s4}'  # the keypad's 7 without Num Lock is Home
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS="{wait}$s1$s2$s3$s4{esc}" "$build/keys" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "native run of the keys: status $status"; exit 1; }
node "$src/tests/web/keytexts.js" "$web" "$dir"
