#!/bin/bash
# The picture in windows of any size: the largest 4:3 rectangle, centred and
# letterboxed, every stroke of the title keeping its share of the window (none
# lost below 640x480), the window opening at 85% of the screen's height, and
# Alt+Enter to fullscreen and back on X servers with no window manager.
build=$1
minsurf=$build/minsurf
[ -x "$minsurf" ] || { echo "no $minsurf: skipped"; exit 77; }
. "$2/tests/support/xwindow.sh"
picture() {  # WINDOW.png: the title's rows, then the prompt's ("Хука-Дживса"), then all
  seenas "$1" title.png
  seenas "$1" title.png $(seq 100 116) >/dev/null
  seenas "$1" title.png all >/dev/null
}
cd "$out"

# start: the program at its first field, its shot of the title screen taken.
start() {
  rm -f title.png
  TOLM_AUDIO=none TOLM_SHOTS=$out TOLM_KEYS='{shot title}' "$minsurf" 2>/dev/null &
  pid=$!
  waitfor '[ -n "$(xdotool search --onlyvisible --name "^minsurf" 2>/dev/null)" ]' 300 || nowindow start
  wid=$(xdotool search --onlyvisible --name '^minsurf' | head -1)
  waitfor '[ -f title.png ]' 300 || fail "the title screen never waited for a key"
  sleep 0.3
}
stop() { kill $pid; wait $pid 2>/dev/null; pid=; }

# The opening size: 85% of the usable height at 4:3 (no window manager: the
# whole screen is usable).
opening() {
  read -r SW SH < <(xdotool getdisplaygeometry)
  local h=$(( SH * 85 / 100 )) w
  w=$(( (h * 4 + 1) / 3 ))
  (( w > SW * 95 / 100 )) && w=$(( SW * 95 / 100 )) h=$(( (w * 3 + 2) / 4 ))
  echo "${w}x${h}"
}

start
capture win.png "$(opening)"
picture win.png
for size in 1279x959 1000x700 533x400 1280x960; do
  xdotool windowmove "$wid" 0 0 windowsize "$wid" ${size/x/ }
  capture win.png $size
  picture win.png
done
stop

# Fullscreen with no window manager, there and back: the whole screen, then the
# window as it was.
for screen in 1366x768 1600x1200; do
  ownscreen $screen
  start
  before=$(opening)
  capture win.png $before
  xdotool key --window "$wid" alt+Return
  capture full.png $screen
  picture full.png
  xdotool key --window "$wid" alt+Return
  capture back.png $before
  picture back.png
  xdotool key --window "$wid" alt+Return
  capture full.png $screen
  picture full.png
  stop
done
echo ok
