#!/bin/bash
# Pause and recording in a real window, a search at 30 drawn states a second:
# the Pause key halts it (nothing drawn, the title says so), Space shows one
# drawn state more each time, another key resumes it and never reaches the
# search, Ctrl+F5 saves the paused picture; Ctrl+F7 records from one press to
# the next into minsurf-001.gif ("● rec" in the title), its clock leaving the
# halt out, its last frame the picture the window showed. In English the
# paused title says "paused".
. "$2/tests/support/xwindow.sh"
check="/usr/bin/python3 $2/tests/support/gifcheck.py"

# N = 99 from the cone: thousands of drawn states, minutes at this pace.
TOLM_FPS=30 TOLM_SHOTS=$out TOLM_TEXTLOG=$out/text.log \
  TOLM_KEYS='{wait}{esc}99{enter}1{enter}1{enter}{enter} {enter}' startwindow "$1/minsurf"
waitfor '[ "$(grep -c "^50.90.1.10.S =" text.log 2>/dev/null)" -ge 10 ]' 300 || fail "the search did not start"
title() { xdotool getwindowname "$wid"; }
[ "$(title)" = "minsurf (30 frames a second)" ] || fail "title: $(title)"
lines() { wc -l <text.log; }
pauses() { grep -c -P '^pause\t' text.log; }
resumes() { grep -c -P '^resume\t' text.log; }

# Ctrl+F7 while it runs: recording.
xdotool windowfocus "$wid" 2>/dev/null
xdotool key --window "$wid" ctrl+F7
waitfor '[ "$(title)" = "minsurf (30 frames a second) ● rec" ]' || fail "recording title: $(title)"
sleep 1

# Pause: halted, nothing drawn for a second and a half.
xdotool key --window "$wid" Pause
waitfor '[ "$(pauses)" -eq 1 ]' || fail "Pause did not halt the search"
waitfor '[ "$(title)" = "minsurf (30 frames a second) пауза / paused ● rec" ]' || fail "paused title: $(title)"
n=$(lines)
sleep 1.5
[ "$(lines)" -eq "$n" ] || fail "$(( $(lines) - n )) texts drawn while halted"
# A screenshot of the paused picture; the window's hotkeys do not resume.
xdotool key --window "$wid" ctrl+F5
waitfor '[ -f minsurf-001.png ]' || fail "Ctrl+F5 saved no screenshot while paused"
sleep 0.3
[ "$(title)" = "minsurf (30 frames a second) пауза / paused ● rec" ] || fail "a hotkey resumed: $(title)"

# Three spaces, then a key that resumes and is swallowed.
xdotool key --window "$wid" --delay 300 space space space
sleep 0.5
[ "$(pauses)" -eq 1 ] && [ "$(resumes)" -eq 0 ] || fail "spaces resumed: $(grep -P '^(pause|resume)' text.log)"
xdotool key --window "$wid" a
waitfor '[ "$(resumes)" -eq 1 ]' || fail "a key did not resume"
read -r p r < <(grep -P '^(pause|resume)\t' text.log | cut -f 2 | tr '\n' ' ')
[ $((r - p)) -eq 3 ] || fail "three spaces showed $((r - p)) drawn states"
waitfor '[ "$(title)" = "minsurf (30 frames a second) ● rec" ]' || fail "title after resuming: $(title)"
n=$(lines)
sleep 1
[ "$(lines)" -gt "$n" ] || fail "the search did not go on"
grep -q 'Вычисление минимальной' <(tail -n +"$n" text.log) && fail "the resuming key ended the search"

# Paused again: the recording stopped there holds what the window shows.
xdotool key --window "$wid" Pause
waitfor '[ "$(pauses)" -eq 2 ]' || fail "the second Pause did not halt"
sleep 0.3
xdotool key --window "$wid" ctrl+F5
waitfor '[ -f minsurf-002.png ]' || fail "no second screenshot"
xdotool key --window "$wid" ctrl+F7
waitfor '[ -f minsurf-001.gif ]' || fail "Ctrl+F7 did not finish the recording"
waitfor '[ "$(title)" = "minsurf (30 frames a second) пауза / paused" ]' || fail "title after recording: $(title)"
convert minsurf-002.png -filter point -resize 640x480\! paused.png
$check minsurf-001.gif same -1 paused.png || fail "the last frame is not the paused picture"
# Its clock is the pace's: about a second, three steps and a second, the
# halts of three seconds and more left out.
read -r frames delays < <($check minsurf-001.gif info)
total=0
for d in $delays; do total=$((total + d)); done
(( frames > 40 && total >= 150 && total <= 320 )) || fail "$frames frames lasting $total hundredths"
ls -A | grep -q tmp && fail "a temporary file is left"

# Ctrl+Break while halted ends the program without resuming.
xdotool key --window "$wid" ctrl+Pause
waitfor '! kill -0 $pid 2>/dev/null' || fail "Ctrl+Break did not end the halted program"
wait $pid
status=$?
pid=
[ $status -eq 0 ] || fail "status $status after Ctrl+Break"
[ "$(resumes)" -eq 1 ] || fail "resumed before the break"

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
