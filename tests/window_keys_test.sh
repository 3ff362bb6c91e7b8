#!/bin/bash
# The keys example in a real window: the window shows what the program's own
# shot of the same state holds, scaled and letterboxed; window keys reach the
# program; Ctrl+F5 saves a 4:3 screenshot; Esc ends it.
keys=$1/keys
. "$2/tests/support/xwindow.sh"

TOLM_FPS=0 TOLM_SHOTS=$out TOLM_KEYS='a{right}{shot typed}' startwindow "$keys"
waitfor '[ -f typed.png ]' || fail "the script's shot was never taken"
sleep 0.5

# Capture the window: its picture is the largest 4:3 rectangle, centred, and
# shows every pixel of the shot by its share (windowpicture.py).
checkwindow() {
  capture win.png
  W=$WIDTH H=$HEIGHT
  read -r w h x y < <(picturerect $W $H)
  seenas win.png typed.png all >/dev/null
  if (( x > 0 )); then
    bar=$(convert win.png -crop ${x}x${H}+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$bar" = 0 ] || fail "window ${W}x${H}: the letterbox bar is not black"
  fi
  if (( y > 0 )); then
    bar=$(convert win.png -crop ${W}x${y}+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$bar" = 0 ] || fail "window ${W}x${H}: the letterbox bar is not black"
  fi
  echo "window ${W}x${H}: picture ${w}x${h} at $x,$y"
}
checkwindow

for size in "1000 500" "1280 1000"; do
  xdotool windowmove "$wid" 0 0 windowsize "$wid" $size
  waitfor '[ "$(xdotool getwindowgeometry "$wid" | grep -o "[0-9]*x[0-9]*")" = "${size/ /x}" ]' ||
    fail "window not resized to $size"
  sleep 0.5
  checkwindow
done

# Keys typed in the window, Cyrillic on a Russian layout included, must draw what
# the same keys draw in a headless run; Ctrl+F5's screenshot shows it at 4:3.
mkdir ref
TOLM_VIDEO=none TOLM_SHOTS=$out/ref TOLM_KEYS=$'a{right}\xd0\xb6{f10}{ctrl-c}{shot ref}{esc}' "$keys" ||
  fail "headless reference run"
xdotool windowfocus "$wid" 2>/dev/null
sleep 0.2
xdotool key --window "$wid" --delay 100 Cyrillic_zhe
sleep 0.2
xdotool key --window "$wid" F10 ctrl+c
sleep 0.3
xdotool key --window "$wid" ctrl+F5
waitfor '[ -f keys-001.png ]' || fail "Ctrl+F5 saved no screenshot"
sleep 0.3
[ "$(identify -format '%wx%h' keys-001.png)" = 1280x960 ] || fail "screenshot is not 1280x960"
convert keys-001.png -filter point -resize 640x480\! typedwin.png
diff=$(compare -metric AE typedwin.png ref/ref.png null: 2>&1)
[ "${diff%%.*}" -eq 0 ] || fail "keys typed in the window drew $diff pixels unlike the headless run"

# The pace hotkeys walk one ladder both ways, the title showing each rung: down
# from unthrottled to 1 (in the singular), up to unthrottled, and back to 30.
title() { xdotool getwindowname "$wid"; }
stepto() {  # KEY TITLE
  local want="keys ($2)"
  xdotool key --window "$wid" $1
  waitfor '[ "$(title)" = "$want" ]' 20 || fail "after $1 the title is $(title), not $want"
}
[ "$(title)" = "keys (unthrottled)" ] || fail "title $(title)"
for rung in 960 480 240 120 60 30 15 8 4 2; do stepto ctrl+F11 "$rung frames a second"; done
stepto ctrl+F11 "1 frame a second"
stepto ctrl+F11 "1 frame a second"
for rung in 2 4 8 15 30 60 120 240 480 960; do stepto ctrl+F12 "$rung frames a second"; done
stepto ctrl+F12 "unthrottled"
stepto ctrl+F12 "unthrottled"
for rung in 960 480 240 120 60 30; do stepto ctrl+F11 "$rung frames a second"; done
# Ctrl+F8: the title says so while the sound is off.
stepto ctrl+F8 "30 frames a second, sound off"
stepto ctrl+F8 "30 frames a second"

endwithesc
echo ok
