#!/bin/bash
# The keys example in a real window: the window shows what the program's own
# shot of the same state holds, scaled and letterboxed; window keys reach the
# program; Ctrl+F5 saves a 4:3 screenshot; Esc ends it.
build=$1
keys=$build/keys
. "$2/tests/support/xwindow.sh"

cd "$out"
TOLM_FPS=0 TOLM_SHOTS=$out TOLM_KEYS='a{right}{shot typed}' "$keys" &
pid=$!
waitfor '[ -n "$(xdotool search --onlyvisible --name "^keys" 2>/dev/null)" ]' || fail "no window appeared"
wid=$(xdotool search --onlyvisible --name '^keys' | head -1)
waitfor '[ -f typed.png ]' || fail "the script's shot was never taken"
sleep 0.5

# The picture in a window of W x H: the largest 4:3 rectangle, its width a
# multiple of 640 where it fits, centred.
picture() {
  local W=$1 H=$2 w
  w=$(( W * 3 <= H * 4 ? W : H * 4 / 3 ))
  (( w >= 640 )) && w=$(( w / 640 * 640 ))
  echo "$w $(( w * 3 / 4 )) $(( (W - w) / 2 )) $(( (H - w * 3 / 4) / 2 ))"
}

# Capture the window, cut out its picture, bring it back to 640x480 by nearest
# pixel and count the pixels that differ from the shot.
checkwindow() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop ${WIDTH}x${HEIGHT}+${X}+${Y} +repage win.png || fail "cannot capture the screen"
  W=$WIDTH H=$HEIGHT
  read w h x y < <(picture $W $H)
  convert win.png -crop ${w}x${h}+${x}+${y} +repage -filter point -resize 640x480\! seen.png
  diff=$(compare -metric AE seen.png typed.png null: 2>&1)
  [ "${diff%%.*}" -le 300 ] || fail "window ${W}x${H}: $diff pixels differ from the shot"
  if (( x > 0 )); then
    bar=$(convert win.png -crop ${x}x${H}+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$bar" = 0 ] || fail "window ${W}x${H}: the letterbox bar is not black"
  fi
  if (( y > 0 )); then
    bar=$(convert win.png -crop ${W}x${y}+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$bar" = 0 ] || fail "window ${W}x${H}: the letterbox bar is not black"
  fi
  echo "window ${W}x${H}: picture ${w}x${h} at $x,$y, $diff pixels differ"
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

# The pace hotkeys: the title shows the pace.
[ "$(xdotool getwindowname "$wid")" = "keys (unthrottled)" ] || fail "title $(xdotool getwindowname "$wid")"
xdotool key --window "$wid" ctrl+F11 ctrl+F11
waitfor '[ "$(xdotool getwindowname "$wid")" = "keys (256 frames a second)" ]' ||
  fail "after Ctrl+F11 twice the title is $(xdotool getwindowname "$wid")"
xdotool key --window "$wid" ctrl+F12 ctrl+F12 ctrl+F12
waitfor '[ "$(xdotool getwindowname "$wid")" = "keys (unthrottled)" ]' ||
  fail "after Ctrl+F12 the title is $(xdotool getwindowname "$wid")"

endwithesc
echo ok
