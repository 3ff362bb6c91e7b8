# Common start of the window tests (sourced): skip without an X server or the X
# tools, scratch folder $out, cleanup of the program ($pid) and of a private
# Xvfb, fail, and waitfor.
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }
for tool in xdotool import compare xwd; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
out=$(mktemp -d)
pid=
xvfb=
cleanup() {
  [ -n "$pid" ] && kill $pid 2>/dev/null
  [ -n "$xvfb" ] && kill $xvfb 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Colours can only be compared on a true-colour screen; start one of our own if need be.
depth=$(xwd -root -silent | od -An -tu1 -j12 -N4 | awk '{print $4}')
if [ "${depth:-0}" -lt 24 ]; then
  command -v Xvfb >/dev/null || { echo "screen depth $depth and no Xvfb: skipped"; exit 77; }
  for n in $(seq 90 120); do [ -e /tmp/.X$n-lock ] || break; done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  for i in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
fi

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
