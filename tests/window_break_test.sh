#!/bin/bash
# Ctrl+Break and SIGTERM in a real window at the default pace: during a long
# search (taken after the next evaluation) and in a field (taken while it waits
# for a key), "*Break*" reported, status 0, the end snapshot written.
minsurf=$1/minsurf
. "$2/tests/support/xwindow.sh"
unset TOLM_FPS  # the default pace of a window

start() {  # NAME: the program at its first field
  mkdir -p $1
  TOLM_AUDIO=none TOLM_SHOTS=$out/$1 TOLM_TEXTLOG=$out/$1/log TOLM_KEYS='{shot title}' \
    startwindow "$minsurf" $1/out
  waitfor "[ -f $1/title.png ]" 300 || fail "$1: the title screen never waited for a key"
  sleep 0.3
  xdotool windowfocus "$wid" 2>/dev/null
}
# search NAME: 99 variables from the cone to Y1 = 2, every evaluation drawn:
# minutes of search at 30 a second; returns once it draws.
search() {
  for k in Escape 9 9 Return 1 Return 2 Return space Return space Return; do
    xdotool key --window "$wid" --delay 40 $k
  done
  waitfor "grep -q \$'^50\t90\t1\t10\tS =' $1/log 2>/dev/null" 300 || fail "$1: the search did not start"
  sleep 1
}
# breakkey: Ctrl+Break. The window goes at the press: xdotool, finding no window
# for the release, leaves both keys down in the X server, where the next window
# would get them (Pause repeating, every key a Ctrl key), so they are let go here.
breakkey() {
  xdotool key --window "$wid" ctrl+Pause
  xdotool keyup ctrl+Pause 2>/dev/null
}
# ended NAME: within 5 s (a search runs for minutes), status 0, "*Break*", the end snapshot.
ended() {
  waitfor '! kill -0 $pid 2>/dev/null' 50 || fail "$1: still running 5 s later"
  wait $pid
  local status=$?
  pid=
  [ $status -eq 0 ] || fail "$1: status $status"
  grep -qF '*Break*' $1/out || fail "$1: no *Break* report: $(cat $1/out)"
  [ -s $1/end.png ] || fail "$1: no end snapshot"
  echo "$1: ended after $(grep -c $'^50\t90\t1\t10\tS =' $1/log) drawn states"
}

start search-break
search search-break
breakkey
ended search-break

start search-term
search search-term
kill -TERM $pid
ended search-term

# In a field, with something typed and nothing left.
start field-break
xdotool key --window "$wid" --delay 40 Escape 4 2
sleep 0.3
breakkey
ended field-break
grep -q 'X1:' field-break/log && fail "field-break: the dialog went on"
echo ok
