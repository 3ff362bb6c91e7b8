# Common start of the window tests (sourced): an X server of their own (Xvfb,
# 1280x1024, true colour, no window manager, never reset) as $DISPLAY whatever
# display the caller has, a scratch folder $out as the current directory,
# startwindow, cleanup of the program ($pid) and of the servers, fail, and
# waitfor. Without the X tools the test is skipped, its last line saying which.
skip() { echo "skipped: $*"; exit 77; }
# One run of each window test, with the plain build (CI runs the suite twice).
grep -q '^MINSURF_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null && skip "the window tests run with the plain build"
for tool in Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils import:imagemagick compare:imagemagick convert:imagemagick; do
  command -v ${tool%%:*} >/dev/null || skip "no ${tool%%:*} (Debian's ${tool#*:})"
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || skip "no Pillow (Debian's python3-pil)"
unset TOLM_VIDEO
support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(mktemp -d)
pid=
servers=()
cleanup() {
  [ -n "$pid" ] && { kill $pid 2>/dev/null; wait $pid 2>/dev/null; }
  for s in "${servers[@]}"; do kill $s 2>/dev/null; done
  rm -rf "$out"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$out"

# A window that does not come: what the X server has, and whether the program
# still runs (its own words are in the file the test names).
nowindow() {
  echo "FAIL: $1: no window appeared"
  echo "windows: $(xdotool search --name '' 2>/dev/null | while read -r w; do printf '%s ' "$(xdotool getwindowname "$w" 2>/dev/null)"; done)"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then echo "the program still runs"
  elif [ -n "$pid" ]; then wait "$pid"; echo "the program has ended with status $?"; pid=; fi
  [ -n "$2" ] && [ -f "$2" ] && { echo "its output:"; cat "$2"; }
  exit 1
}

# Wait up to $2 tenths of a second (default 100) for a condition.
waitfor() { for i in $(seq ${2:-100}); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# Esc typed into window $wid ends the program $pid with status 0.
endwithesc() {
  xdotool key --window "$wid" Escape
  waitfor '! kill -0 $pid 2>/dev/null' || fail "Esc did not end the program"
  wait $pid
  local status=$?
  pid=
  [ $status -eq 0 ] || fail "status $status after Esc"
}

# ownscreen WxH: an X server of that screen size of our own (true colour, no
# window manager; never reset, so that no client meets the reset that comes
# when the last one leaves) becomes $DISPLAY; the window system is X alone.
ownscreen() {
  local number=$out/display.$1
  Xvfb -displayfd 1 -screen 0 ${1}x24 -nolisten tcp -noreset >"$number" 2>/dev/null &  # it picks a free display
  servers+=($!)
  waitfor '[ -s "$number" ]' 100 || fail "no X server of $1 started"
  export DISPLAY=:$(head -n1 "$number")
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  waitfor 'xdotool getmouselocation >/dev/null 2>&1' 50 || fail "the X server $DISPLAY did not answer"
}

# windowmanager: a window manager (openbox, with its own settings) on $DISPLAY.
windowmanager() {
  command -v openbox >/dev/null || skip "no openbox (Debian's openbox)"
  command -v xprop >/dev/null || skip "no xprop (Debian's x11-utils)"
  mkdir -p "$out/config"
  XDG_CONFIG_HOME=$out/config openbox --sm-disable >"$out/openbox.$DISPLAY" 2>&1 &
  servers+=($!)
  waitfor 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 100 ||
    fail "openbox did not start on $DISPLAY: $(cat "$out/openbox.$DISPLAY")"
}

# startwindow PROGRAM [OUTPUT]: PROGRAM started in the background (assignments
# before the call are its settings), its standard output and error into OUTPUT
# ($out/NAME.out unless named); returns once its window NAME... is shown, the
# process in $pid, the window in $wid.
startwindow() {
  local name=${1##*/} output=${2:-$out/${1##*/}.out}
  [ -x "$1" ] || skip "no $1"
  "$1" >"$output" 2>&1 &
  pid=$!
  waitfor '[ -n "$(xdotool search --onlyvisible --name "^$name" 2>/dev/null)" ]' 300 || nowindow "$name" "$output"
  wid=$(xdotool search --onlyvisible --name "^$name" | head -1)
}

# whereis: the window $wid's place on the screen and size, in X Y WIDTH HEIGHT
# (where a window manager framed it too, which xdotool's position is not).
whereis() {
  local info
  info=$(xwininfo -id "$wid") || fail "no window $wid"
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# capture FILE [WxH]: the window $wid as the screen shows it, into FILE; with a
# size, once the window has that size.
capture() {
  local size=$2
  if [ -n "$size" ]; then
    waitfor '[ "$(xdotool getwindowgeometry "$wid" | grep -o "[0-9]*x[0-9]*")" = "$size" ]' 300 ||
      fail "window not $size but $(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*')"
    sleep 0.5
  fi
  whereis
  import -window root -crop ${WIDTH}x${HEIGHT}+${X}+${Y} +repage "$1" || fail "cannot capture the screen"
}

# picturerect W H: "w h x y" of the picture in a window of W x H, the largest
# 4:3 rectangle, centred, its sides rounded to the nearest pixel.
picturerect() {
  local W=$1 H=$2 w h
  if (( W * 3 >= H * 4 )); then
    h=$H w=$(( (H * 4 + 1) / 3 )); (( w > W )) && w=$W
  else
    w=$W h=$(( (W * 3 + 2) / 4 )); (( h > H )) && h=$H
  fi
  echo "$w $h $(( (W - w) / 2 )) $(( (H - h) / 2 ))"
}

# seen WINDOW.png ROWS OUT.png: the picture cut out of a window capture of
# $WIDTH x $HEIGHT and brought back to 640 x ROWS by averaging.
seen() {
  local w h x y
  read -r w h x y < <(picturerect $WIDTH $HEIGHT)
  convert "$1" -crop ${w}x${h}+${x}+${y} +repage -filter box -resize 640x${2}\! "$3"
}

# differing A.png B.png: how many pixels differ by more than a blend at a border
# brought back by averaging can.
differing() { compare -metric AE -fuzz 40% "$1" "$2" null: 2>&1; }

# seenas WINDOW.png SHOT.png [ROWS... | all]: the window capture shows the shot
# as a picture of its size should (tests/support/windowpicture.py); fails the test if not.
seenas() {
  local said
  said=$(/usr/bin/python3 "$support/windowpicture.py" "$@") || { echo "$said ($1, $2)" >&2; exit 1; }
  echo "$said"
}

ownscreen 1280x1024
