#!/bin/bash
# The start-up banner in a real window, on a VGA and on an EGA adapter: while the
# banner's pause waits for its melody, the window shows what the program's own
# shot of the banner holds, stretched to 4:3 (350 rows too) and letterboxed.
build=$1
banner=$build/banner
[ -x "$banner" ] || { echo "no $banner: skipped"; exit 77; }
. "$2/tests/support/xwindow.sh"
cd "$out"

for adapter in vga ega; do
  rows=$([ $adapter = vga ] && echo 480 || echo 350)
  rm -f banner.png
  TOLM_ADAPTER=$adapter TOLM_AUDIO=none TOLM_FPS=0 TOLM_SHOTS=$out TOLM_KEYS='{shot banner}' \
    "$banner" 2>"$out/err" &
  pid=$!
  waitfor '[ -n "$(xdotool search --onlyvisible --name "^banner" 2>/dev/null)" ]' 300 ||
    nowindow "$adapter" "$out/err"
  wid=$(xdotool search --onlyvisible --name '^banner' | head -1)
  waitfor '[ -f banner.png ]' 30 || fail "$adapter: the banner's shot was never taken"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop ${WIDTH}x${HEIGHT}+${X}+${Y} +repage win.png || fail "cannot capture the screen"
  # The picture: the largest 4:3 rectangle, centred, brought back to the shot's size.
  read -r w h x y < <(picturerect $WIDTH $HEIGHT)
  seen win.png $rows seen.png
  size=$(identify -format '%wx%h' banner.png)
  [ "$size" = "640x$rows" ] || fail "$adapter: shot is $size"
  diff=$(differing seen.png banner.png)
  [ "${diff%%.*}" -le 600 ] || fail "$adapter: $diff pixels of the window differ from the shot"
  echo "$adapter: window ${WIDTH}x${HEIGHT}, picture ${w}x${h}, $diff pixels differ"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  pid=
done
echo ok
