#!/bin/bash
# The display going away under the running program, on a display server of
# the test's own (so that it can end it): an X server (Xvfb), and a Wayland
# compositor (weston in that X server) where weston is installed. The server
# ended alone, and together with a SIGTERM to the program as when a desktop
# session ends, during a paced search, at the title screen, on the result
# screen and under build/plot's picture file: the program ends within 2 s with
# status 5 (0 when the signal's end came first), never by a signal; the end
# snapshot is a whole picture and the picture file is the one a headless run
# writes. A display with no server behind it gets the one-line answer and
# status 4 within a second.
build=$(cd "$1" && pwd)
[ -x "$build/minsurf" ] && [ -x "$build/plot" ] || { echo "no programs in $build: skipped"; exit 77; }
[ -n "$DISPLAY" ] || { echo "no DISPLAY: skipped"; exit 77; }  # run with the window tests
for tool in Xvfb xdotool identify; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
out=$(mktemp -d)
pid= server= shells=
cleanup() {
  [ -n "$pid" ] && kill -9 $pid 2>/dev/null
  for p in $server $(cat "$out/weston" "$out/xvfb" 2>/dev/null); do kill -9 $p 2>/dev/null; done
  [ -n "$KEEP" ] && echo "kept $out" || rm -rf "$out"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$out/err" ] && { echo "its standard error:"; cat "$out/err"; }; exit 1; }
waitfor() { for i in $(seq ${2:-100}); do eval "$1" && return 0; sleep 0.1; done; return 1; }
# A process that has not ended (a zombie has).
alive() {
  local stat
  stat=$(cat /proc/$1/stat 2>/dev/null) || return 1
  [[ $stat != *") Z "* ]]
}
lost='the display was lost: the window is gone'
nowindow='cannot open a window: set TOLM_VIDEO=none to run without one'
unset TOLM_FPS TOLM_VIDEO SDL_VIDEODRIVER WAYLAND_DISPLAY TEMP  # temp.gi in the current directory
export TOLM_AUDIO=none
gifcheck=
/usr/bin/python3 -c 'import PIL' 2>/dev/null && gifcheck="/usr/bin/python3 $2/tests/support/gifcheck.py"
export XDG_RUNTIME_DIR=$out/xdg
mkdir -m 700 "$XDG_RUNTIME_DIR"
kinds=x11
if command -v weston >/dev/null; then kinds+=" wayland"; else echo "no weston: Wayland untried"; fi

# A display server of our own, its process id in $server: an X server on a
# display number it chooses itself, and for wayland a compositor in it. Each
# runs under a shell of its own (waited for in $shells), so that its death by
# a signal goes unreported; $programenv is the program's display.
startserver() {
  rm -f "$out/dpy" "$out/xvfb" "$out/weston" "$XDG_RUNTIME_DIR"/lost*
  sh -c 'Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/dpy" 2>/dev/null & echo $! >"$1/xvfb"; wait' \
    sh "$out" &
  shells=$!
  waitfor '[ -s "$out/dpy" ]' 50 || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$out/dpy")
  waitfor 'xdotool getmouselocation >/dev/null 2>&1' 50 || fail "Xvfb on $DISPLAY does not answer"
  server=$(cat "$out/xvfb")
  programenv=(DISPLAY=$DISPLAY)
  if [ "$1" = wayland ]; then
    sh -c 'weston --backend=x11-backend.so --socket=lost --width=1024 --height=800 --idle-time=0 \
      >"$1/weston.log" 2>&1 & echo $! >"$1/weston"; wait' sh "$out" &
    shells+=" $!"
    waitfor '[ -S "$XDG_RUNTIME_DIR/lost" ]' 100 || fail "weston did not start: $(tail -3 "$out/weston.log")"
    server=$(cat "$out/weston")
    programenv=(-u DISPLAY WAYLAND_DISPLAY=lost)
  fi
}

# The picture file of build/plot's picture-file mode, written headless.
mkdir "$out/ref"
(cd "$out/ref" && TOLM_VIDEO=none TOLM_KEYS='{wait}2{wait}x' "$build/plot" >/dev/null 2>&1) ||
  fail "headless plot"
[ -s "$out/ref/temp.gi" ] || fail "no headless temp.gi"

# run KIND MOMENT HOW N: the program brought to MOMENT in a window, then the
# display server ended (HOW: alone, or with a SIGTERM to the program).
run() {
  local kind=$1 moment=$2 how=$3 n=$4 dir="$out/$1-$2-$3-$4" program=minsurf keys ready
  mkdir "$dir"
  startserver $kind
  case $moment in
    search)
      keys='{wait}{esc}99{enter}1{enter}1{enter} {enter}{enter}'
      ready='[ -f "$dir/log" ] && [ "$(grep -c "S =" "$dir/log")" -ge $((2 + n)) ]' ;;
    title) keys='{shot title}' ready='[ -f "$dir/title.png" ]' ;;
    result)
      keys='{wait}{esc}2{enter}1{enter}1{enter}{enter}{enter}{shot result}'
      ready='[ -f "$dir/result.png" ]' ;;
    plotfile) program=plot keys='{wait}2{shot picture}' ready='[ -f "$dir/picture.png" ]' ;;
  esac
  (cd "$dir" && exec env "${programenv[@]}" TOLM_SHOTS="$dir" TOLM_TEXTLOG="$dir/log" TOLM_KEYS="$keys" \
    TOLM_RECORD="$dir/run.gif" \
    "$build/$program" 2>"$out/err") &
  pid=$!
  waitfor "$ready" 600 || fail "$kind $moment: the program never got there"
  # The moment varies a little from run to run: the fault depends on timing.
  sleep 0.$((RANDOM % 10))
  local signal=TERM what="$kind $moment, server ended ($how"
  ((n % 2)) && signal=KILL
  what+=", SIG$signal)"
  local t0=$(date +%s%N) ms
  if [ "$how" = alone ]; then kill -$signal $server; else kill -$signal $server; kill -TERM $pid; fi
  for i in $(seq 100); do alive $pid || break; sleep 0.05; done
  ms=$(( ($(date +%s%N) - t0) / 1000000 ))
  alive $pid && fail "$what: the program still runs after $ms ms"
  wait $pid
  local status=$?
  pid=
  ((ms <= 2000)) || fail "$what: the program ended after $ms ms"
  for p in $(cat "$out/weston" "$out/xvfb" 2>/dev/null); do kill -9 $p 2>/dev/null; done
  wait $shells
  server=
  local last=$(tail -n 1 "$out/err")
  case "$how:$status" in
    alone:5 | term:5) [ "$last" = "$lost" ] || fail "$what: status 5, last line \"$last\"" ;;
    term:0) [ "$last" = "$lost" ] || [ "$last" = "*Break*" ] || fail "$what: status 0, last line \"$last\"" ;;
    *) fail "$what: status $status" ;;
  esac
  [ "$(grep -c "^$lost\$" "$out/err")" -le 1 ] || fail "$what: the line more than once"
  [ "$(identify -regard-warnings -format %wx%h "$dir/end.png" 2>/dev/null)" = 640x480 ] ||
    fail "$what: end.png is not a whole 640x480 picture"
  # The recording needs no display: it is whole, its last frame the end snapshot.
  if [ -n "$gifcheck" ]; then
    $gifcheck "$dir/run.gif" same -1 "$dir/end.png" || fail "$what: the recording does not end as end.png"
  fi
  if [ $program = plot ]; then
    cmp -s "$dir/temp.gi" "$out/ref/temp.gi" || fail "$what: temp.gi differs from the headless one"
  fi
  echo "$what: status $status after $ms ms"
}

for kind in ${KINDS:-$kinds}; do
  for n in $(seq ${REPEAT:-3}); do
    for moment in ${MOMENTS:-search title result plotfile}; do
      for how in alone term; do run $kind $moment $how $n; done
    done
  done
done

# No server behind the display: said in one line, status 4, within a second,
# also when SDL_VIDEODRIVER names the driver.
for n in $(seq 100 200); do [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || break; done
while read -r display wayland driver; do
  [ "$display" = - ] && display=
  [ "$wayland" = - ] && wayland=
  what="DISPLAY=$display WAYLAND_DISPLAY=$wayland${driver:+ SDL_VIDEODRIVER=$driver}"
  for i in 1 2 3; do
    t0=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY ${display:+DISPLAY=$display} ${wayland:+WAYLAND_DISPLAY=$wayland} \
      ${driver:+SDL_VIDEODRIVER=$driver} timeout 10 "$build/minsurf" >/dev/null 2>"$out/err"
    status=$?
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    [ $status -eq 4 ] || fail "$what: status $status"
    [ "$(cat "$out/err")" = "$nowindow" ] || fail "$what: not the one line"
    [ $ms -lt 1000 ] || fail "$what: $ms ms"
  done
  echo "$what: status 4, the last of three after $ms ms"
done <<TABLE
:$n
127.0.0.1:$n
localhost:$n
unix:$n
:$n.0
- $out/no-compositor
- no-compositor
:$n no-compositor
:$n - x11
:$n - wayland,x11
TABLE

# A driver without a window is taken only when SDL_VIDEODRIVER names it.
(cd "$out" && DISPLAY=:$n SDL_VIDEODRIVER=offscreen TOLM_KEYS='{wait}1{wait}x' timeout 10 "$build/plot" \
  >/dev/null 2>"$out/err") || fail "plot with SDL_VIDEODRIVER=offscreen: status $?"
echo "SDL_VIDEODRIVER=offscreen: taken as asked"
