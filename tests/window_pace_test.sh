#!/bin/bash
# The pace in a real 1280x960 window: drawn states counted from the text log
# over 10 s of a long search at 30 and at 60 a second (never above the pace; the
# figure and the program's share of a core are printed, as a measurement: a
# loaded machine may draw fewer), and a burst of 600 keys into a field at the
# default pace all taken and shown within a second.
build=$1
minsurf=$build/minsurf
[ -x "$minsurf" ] || { echo "no $minsurf: skipped"; exit 77; }
. "$2/tests/support/xwindow.sh"
cd "$out"

start() {  # NAME [TOLM_FPS]: the program at its first field in a 1280x960 window
  mkdir -p $1
  if [ -n "$2" ]; then export TOLM_FPS=$2; else unset TOLM_FPS; fi
  TOLM_AUDIO=none TOLM_SHOTS=$out/$1 TOLM_TEXTLOG=$out/$1/log TOLM_KEYS='{shot title}' "$minsurf" \
    >$1/out 2>&1 &
  pid=$!
  waitfor '[ -n "$(xdotool search --onlyvisible --name "^minsurf" 2>/dev/null)" ]' 300 || nowindow "$1" "$1/out"
  wid=$(xdotool search --onlyvisible --name '^minsurf' | head -1)
  waitfor "[ -f $1/title.png ]" 300 || fail "$1: the title screen never waited for a key"
  xdotool windowmove "$wid" 0 0 windowsize "$wid" 1280 960
  capture $1/win.png 1280x960
  xdotool windowfocus "$wid" 2>/dev/null
}
cputicks() { awk '{print $14 + $15}' /proc/$pid/stat; }

for beats in 30 60; do
  start pace$beats $beats
  # 99 variables from the cone to Y1 = 2, every evaluation drawn: minutes of search.
  for k in Escape 9 9 Return 1 Return 2 Return space Return space Return; do
    xdotool key --window "$wid" --delay 40 $k
  done
  waitfor "grep -q \$'^50\t90\t1\t10\tS =' pace$beats/log 2>/dev/null" 300 || fail "the search did not start"
  sleep 2
  n1=$(grep -c $'^50\t90\t1\t10\tS =' pace$beats/log) c1=$(cputicks) t1=$(date +%s.%N)
  sleep 10
  n2=$(grep -c $'^50\t90\t1\t10\tS =' pace$beats/log) c2=$(cputicks) t2=$(date +%s.%N)
  kill $pid; wait $pid 2>/dev/null; pid=
  read -r rate cpu < <(awk -v n=$((n2 - n1)) -v c=$((c2 - c1)) -v t1=$t1 -v t2=$t2 -v hz=$(getconf CLK_TCK) \
    'BEGIN { printf "%.1f %.1f\n", n / (t2 - t1), 100 * c / hz / (t2 - t1) }')
  echo "pace $beats: $rate drawn states a second over 10 s, $cpu% of a core (1280x960)"
  awk -v r=$rate -v b=$beats 'BEGIN { exit !(r <= b + 1) }' || fail "pace $beats: $rate states a second, above the pace"
  awk -v r=$rate -v b=$beats 'BEGIN { exit !(r >= b / 2) }' || fail "pace $beats: only $rate states a second"
done

# 600 keys at once into the number field: each is drawn as it is taken, all
# within a second of the last one sent, and the window then shows what a
# headless run of the same keys shows.
keys=$(for i in $(seq 60); do printf 1234567890; done)
mkdir ref
TOLM_VIDEO=none TOLM_SHOTS=$out/ref TOLM_KEYS="{wait}{esc}$keys{shot ref}{f10}" "$minsurf" || fail "headless reference run"
start burst
xdotool key --window "$wid" Escape
sleep 0.3
typed() { grep -c $'^[0-9]*\t100\t1\t15\t[0-9]$' burst/log; }
xdotool type --window "$wid" --delay 0 "$keys"
t0=$(date +%s.%N)
for i in $(seq 20); do [ "$(typed)" -ge 600 ] && break; sleep 0.05; done
t=$(date +%s.%N)
[ "$(typed)" -eq 600 ] || fail "of 600 keys $(typed) taken a second later"
sleep 0.1  # shown at the latest a beat after the last is taken
capture burst/win.png
seenas burst/win.png ref/ref.png all >/dev/null
echo "600 keys: all taken $(awk -v t0=$t0 -v t=$t 'BEGIN { printf "%.2f", t - t0 }') s after the last was sent"
kill $pid; wait $pid 2>/dev/null; pid=
echo ok
