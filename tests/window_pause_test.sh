#!/bin/bash
# Pause and recording in a real window, a search at 30 drawn states a second:
# the Pause key halts it (nothing drawn, the title says so), Space shows one
# drawn state more each time, another key resumes it and never reaches the
# search, Ctrl+F5 saves the paused picture; Ctrl+F7 records from one press to
# the next into minsurf-001.gif ("● rec" in the title), its clock leaving the
# halt out, its last frame the picture the window showed. The window's picture
# marks the halt and the recording in its corner; the screenshots and the
# recording never hold the marks. Pause again resumes, and Ctrl+F9 is Pause too,
# never a key of the search. In English the paused title says "paused".
. "$2/tests/support/xwindow.sh"
check="/usr/bin/python3 $2/tests/support/gifcheck.py"
marks="/usr/bin/python3 $2/tests/support/windowmarks.py"
marksof() { $marks "$1"; }

# N = 99 from the cone: thousands of drawn states, minutes at this pace.
TOLM_FPS=30 TOLM_SHOTS=$out TOLM_TEXTLOG=$out/text.log \
  TOLM_KEYS='{wait}{esc}99{enter}1{enter}1{enter}{enter} {enter}' startwindow "$1/minsurf"
waitfor '[ "$(grep -c "^50.90.1.10.S =" text.log 2>/dev/null)" -ge 10 ]' 300 || fail "the search did not start"
title() { xdotool getwindowname "$wid"; }
[ "$(title)" = "minsurf (30 frames a second)" ] || fail "title: $(title)"
lines() { wc -l <text.log; }
pauses() { grep -c -P '^pause\t' text.log; }
resumes() { grep -c -P '^resume\t' text.log; }
# marked WORDS: the window's picture comes to show these marks (windowmarks.py).
marked() {
  want=$1
  waitfor 'capture marks.png; [ "$(marksof marks.png)" = "$want" ]' 50 ||
    fail "marks in the window: $(marksof marks.png), not $want"
}
# goeson: the search goes on, not ended by a key it was given.
goeson() {
  local n=$(lines)
  sleep 1
  [ "$(lines)" -gt "$n" ] || fail "the search did not go on"
  grep -q 'Вычисление минимальной' <(tail -n +"$n" text.log) && fail "a key reached the search"
}
marked none

# Ctrl+F7 while it runs: recording.
xdotool windowfocus "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+F7
waitfor '[ "$(title)" = "minsurf (30 frames a second) ● rec" ]' || fail "recording title: $(title)"
marked recording
sleep 1

# Pause: halted, nothing drawn for a second and a half.
xdotool key --window "$wid" Pause
waitfor '[ "$(pauses)" -eq 1 ]' || fail "Pause did not halt the search"
waitfor '[ "$(title)" = "minsurf (30 frames a second) пауза / paused ● rec" ]' || fail "paused title: $(title)"
n=$(lines)
sleep 1.5
[ "$(lines)" -eq "$n" ] || fail "$(( $(lines) - n )) texts drawn while halted"
marked "halted recording"
# A screenshot of the paused picture; the window's hotkeys do not resume.
xdotool key --window "$wid" ctrl+F5
waitfor '[ -f minsurf-001.png ]' || fail "Ctrl+F5 saved no screenshot while paused"
sleep 0.3
[ "$(title)" = "minsurf (30 frames a second) пауза / paused ● rec" ] || fail "a hotkey resumed: $(title)"
[ "$(marksof minsurf-001.png)" = none ] || fail "marks in the screenshot: $(marksof minsurf-001.png)"

# Three spaces, then a key that resumes and is swallowed.
xdotool key --window "$wid" --delay 300 space space space
sleep 0.5
[ "$(pauses)" -eq 1 ] && [ "$(resumes)" -eq 0 ] || fail "spaces resumed: $(grep -P '^(pause|resume)' text.log)"
xdotool key --window "$wid" a
waitfor '[ "$(resumes)" -eq 1 ]' || fail "a key did not resume"
read -r p r < <(grep -P '^(pause|resume)\t' text.log | cut -f 2 | tr '\n' ' ')
[ $((r - p)) -eq 3 ] || fail "three spaces showed $((r - p)) drawn states"
waitfor '[ "$(title)" = "minsurf (30 frames a second) ● rec" ]' || fail "title after resuming: $(title)"
marked recording
goeson

# Paused again: the recording stopped there holds what the window shows.
xdotool key --window "$wid" Pause
waitfor '[ "$(pauses)" -eq 2 ]' || fail "the second Pause did not halt"
sleep 0.3
xdotool key --window "$wid" ctrl+F5
waitfor '[ -f minsurf-002.png ]' || fail "no second screenshot"
xdotool key --window "$wid" ctrl+F7
waitfor '[ -f minsurf-001.gif ]' || fail "Ctrl+F7 did not finish the recording"
waitfor '[ "$(title)" = "minsurf (30 frames a second) пауза / paused" ]' || fail "title after recording: $(title)"
marked halted
convert minsurf-002.png -filter point -resize 640x480\! paused.png
$check minsurf-001.gif same -1 paused.png || fail "the last frame is not the paused picture"
[ "$(marksof paused.png)" = none ] || fail "marks in the recording's last frame: $(marksof paused.png)"
# Its clock is the pace's: about a second, three steps and a second, the
# halts of three seconds and more left out.
read -r frames delays < <($check minsurf-001.gif info)
total=0
for d in $delays; do total=$((total + d)); done
(( frames > 40 && total >= 150 && total <= 320 )) || fail "$frames frames lasting $total hundredths"
ls -A | grep -q tmp && fail "a temporary file is left"

# Pause again resumes, and is swallowed; Ctrl+F9 halts and resumes as Pause does.
xdotool key --window "$wid" Pause
waitfor '[ "$(resumes)" -eq 2 ]' || fail "the second Pause did not resume"
waitfor '[ "$(title)" = "minsurf (30 frames a second)" ]' || fail "title after Pause again: $(title)"
marked none
goeson
xdotool key --window "$wid" ctrl+F9
waitfor '[ "$(pauses)" -eq 3 ]' || fail "Ctrl+F9 did not halt"
marked halted
# In fullscreen too.
before=$(xdotool getwindowgeometry "$wid" | grep -o '[0-9]*x[0-9]*')
xdotool key --window "$wid" alt+Return
capture marks.png "$(xdotool getdisplaygeometry | tr ' ' x)"
marked halted
xdotool key --window "$wid" alt+Return
capture marks.png "$before"
xdotool key --window "$wid" space
sleep 0.3
xdotool key --window "$wid" ctrl+F9
waitfor '[ "$(resumes)" -eq 3 ]' || fail "Ctrl+F9 again did not resume"
marked none
goeson
xdotool key --window "$wid" ctrl+F9
waitfor '[ "$(pauses)" -eq 4 ]' || fail "Ctrl+F9 did not halt a second time"
# Pause held down for a second (the X server repeats it): it resumes once.
xdotool windowfocus "$wid" 2>/dev/null
xdotool keydown Pause
sleep 1
xdotool keyup Pause
sleep 0.3
[ "$(pauses)" -eq 4 ] && [ "$(resumes)" -eq 4 ] || fail "Pause held down: $(grep -P '^(pause|resume)' text.log | tail -n 4 | tr '\n' ' ')"
xdotool key --window "$wid" ctrl+F9
waitfor '[ "$(pauses)" -eq 5 ]' || fail "Ctrl+F9 did not halt after Pause held down"

# Ctrl+Break while halted ends the program without resuming.
xdotool key --window "$wid" ctrl+Pause
waitfor '! kill -0 $pid 2>/dev/null' || fail "Ctrl+Break did not end the halted program"
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "status $status after Ctrl+Break"
[ "$(resumes)" -eq 4 ] || fail "resumed before the break"

# In English the paused title says "paused" alone. The keys of Ctrl+Break are
# let go first: a window that opens while a key is down is told it is pressed.
xdotool keyup Pause ctrl 2>/dev/null
rm -f text.log
TOLM_LANG=en TOLM_FPS=30 TOLM_TEXTLOG=$out/text.log \
  TOLM_KEYS='{wait}{esc}99{enter}1{enter}1{enter}{enter} {enter}' startwindow "$1/minsurf"
waitfor '[ "$(grep -c "^50.90.1.10.S =" text.log 2>/dev/null)" -ge 10 ]' 300 || fail "the English search did not start"
xdotool key --window "$wid" Pause
waitfor '[ "$(pauses)" -eq 1 ]' || fail "Pause did not halt the English search"
waitfor '[ "$(title)" = "minsurf (30 frames a second) paused" ]' || fail "English paused title: $(title)"
kill $pid; wait $pid 2>/dev/null; pid=
echo "paused, stepped, resumed; recorded $frames frames over $total hundredths"
