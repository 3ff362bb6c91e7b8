#!/bin/bash
# The program in a real window at its default pace: the dialogs answered from
# the window's keyboard, a whole search to its result screen, the window showing
# what the program's end snapshot holds, and Esc ending the program. Without an
# audio device the program's one line says so, with no line of the sound
# libraries' own before it.
. "$2/tests/support/xwindow.sh"

unset TOLM_FPS  # the default pace of a window
TOLM_SHOTS=$out TOLM_TEXTLOG=$out/text.log TOLM_KEYS='{shot title}' startwindow "$1/minsurf"
waitfor '[ -f title.png ]' || fail "the title screen never waited for a key"
sleep 0.3

# The dialog from the window's keyboard: N = 2, X1 = 1, Y1 = 1, every
# evaluation drawn, the cone.
xdotool windowfocus "$wid" 2>/dev/null
for k in Escape 2 Return 1 Return 1 Return space Return space Return; do
  xdotool key --window "$wid" --delay 60 $k
done
waitfor 'grep -q "Итераций" text.log 2>/dev/null' 600 || fail "no result screen within a minute"
grep -qx $'330\t250\t2\t15\tМинимум pавен  6.283185307179586' text.log || fail "result: $(grep 330 text.log)"
areas=$(grep -c $'^50\t90\t1\t10\tS =' text.log)
[ "$areas" -eq 115 ] || fail "$areas of the 115 evaluations drawn"
sleep 0.5

capture win.png
endwithesc
[ -f end.png ] || fail "no end.png"

# The window's picture: the largest 4:3 rectangle, centred; brought back to
# 640x480 it shows what end.png holds.
W=$WIDTH H=$HEIGHT
seen win.png 480 seen.png
diff=$(differing seen.png end.png)
[ "${diff%%.*}" -le 300 ] || fail "window ${W}x${H}: $diff pixels differ from the end snapshot"
if grep -q '^sound: no audio' minsurf.out; then
  before=$(sed -n '1,/^sound: no audio/p' minsurf.out | grep -v '^sound: no audio')
  [ -z "$before" ] || fail "before the program's line on the sound: $before"
fi
echo "result screen in a ${W}x${H} window, $diff pixels differ; $areas evaluations drawn"
