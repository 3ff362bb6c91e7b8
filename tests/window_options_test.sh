#!/bin/bash
# --fullscreen and --mute in a window: it opens over the whole screen (an X
# server with no window manager), the picture as in any window, the sound off
# as its title says; Alt+Enter brings it back to its opening size.
build=$1
minsurf=$build/minsurf
[ -x "$minsurf" ] || { echo "no $minsurf: skipped"; exit 77; }
. "$2/tests/support/xwindow.sh"
cd "$out"
ownscreen 1024x768
TOLM_AUDIO=none "$minsurf" --fullscreen --mute --shots "$out" --keys '{shot title}' 2>"$out/err" &
pid=$!
waitfor '[ -n "$(xdotool search --onlyvisible --name "^minsurf" 2>/dev/null)" ]' 300 || nowindow start "$out/err"
wid=$(xdotool search --onlyvisible --name '^minsurf' | head -1)
waitfor '[ -f title.png ]' 300 || fail "the title screen never waited for a key"
capture full.png 1024x768
seenas full.png title.png
name=$(xdotool getwindowname "$wid")
[[ $name == *"sound off"* ]] || fail "the title does not say the sound is off: $name"
# The opening size at 85% of the screen's height, 4:3.
xdotool key --window "$wid" alt+Return
capture back.png 869x652
seenas back.png title.png
kill $pid; wait $pid 2>/dev/null; pid=
echo ok
