#!/usr/bin/env bash
# The text log and the shots folder are checked at start: a log that cannot be
# created or written, one that another running program holds, and a shots
# folder that is missing, not a folder or not writable are refused with status
# 4, naming the file; the holder of a log keeps every line of it.
set -uo pipefail
build=$(cd "$1" && pwd)
plot=$build/plot
[ -x "$plot" ] || { echo "no $plot"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# refused WHAT NAME [VAR=VALUE...]: plot started with these settings ends with
# status 4 at once, its one line naming NAME.
refused() {
  local what=$1 name=$2 status=0 err
  shift 2
  err=$(cd "$dir" && env TOLM_VIDEO=none TOLM_KEYS='{wait}1{wait}x' "$@" timeout 20 "$plot" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 4 ] || fail "$what: status $status, not 4"
  grep -qF -- "$name" <<<"$err" || fail "$what: the report does not name $name: $err"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$what: more than one line: $err"
}

mkdir "$dir/folder"
echo "not a folder" >"$dir/file"
refused "log in a missing folder" "$dir/missing/log" TOLM_TEXTLOG="$dir/missing/log"
refused "log that is a folder" "$dir/folder" TOLM_TEXTLOG="$dir/folder"
refused "missing shots folder" "$dir/missing" TOLM_SHOTS="$dir/missing"
refused "shots folder that is a file" "$dir/file" TOLM_SHOTS="$dir/file"
[ "$(cat "$dir/file")" = "not a folder" ] || fail "the file named as shots folder changed"

# Places this process may not write in: a read-only bind mount where a private
# mount namespace is allowed, else (not as root) a folder without write permission.
mkdir "$dir/locked"
echo "old line" >"$dir/locked/log"
export dir plot
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$dir/locked" "$dir/locked/log"
  refused "read-only log" "$dir/locked/log" TOLM_TEXTLOG="$dir/locked/log"
  refused "read-only shots folder" "$dir/locked" TOLM_SHOTS="$dir/locked"
  chmod u+w "$dir/locked" "$dir/locked/log"
elif unshare -rm true 2>/dev/null; then
  status=0
  unshare -rm bash -c '
    mount --bind "$dir/locked" "$dir/locked" && mount -o remount,bind,ro "$dir/locked" || exit 99
    cd "$dir"
    TOLM_VIDEO=none TOLM_KEYS="{wait}1{wait}x" TOLM_TEXTLOG="$dir/locked/log" "$plot" 2>"$dir/err1" >/dev/null
    echo $? >"$dir/status1"
    TOLM_VIDEO=none TOLM_KEYS="{wait}1{wait}x" TOLM_SHOTS="$dir/locked" "$plot" 2>"$dir/err2" >/dev/null
    echo $? >"$dir/status2"' || status=$?
  if [ "$status" -eq 99 ]; then
    echo "read-only places: no bind mount here, cases skipped"
  else
    [ "$(cat "$dir/status1")" -eq 4 ] || fail "read-only log: status $(cat "$dir/status1"), not 4"
    grep -qF "$dir/locked/log" "$dir/err1" || fail "read-only log said: $(cat "$dir/err1")"
    [ "$(cat "$dir/status2")" -eq 4 ] || fail "read-only shots folder: status $(cat "$dir/status2"), not 4"
    grep -qF "$dir/locked" "$dir/err2" || fail "read-only shots folder said: $(cat "$dir/err2")"
  fi
else
  echo "read-only places: no private mount here, cases skipped"
fi
[ "$(cat "$dir/locked/log")" = "old line" ] || fail "the read-only log changed"

# A pipe as the log: with nobody reading it, refused rather than waited on.
mkfifo "$dir/fifo"
refused "pipe without a reader" "$dir/fifo" TOLM_TEXTLOG="$dir/fifo"

# Two outputs that are one file (by name, by a path through .. or a link, by a
# hard link): refused, the one line naming both, nothing written over.
mkdir "$dir/s" "$dir/s/sub"
ln -s "$dir/s" "$dir/link"
echo kept >"$dir/s/old.gif"
ln "$dir/s/old.gif" "$dir/s/hard.gif"
while IFS='|' read -r what first second vars; do
  status=0
  err=$(cd "$dir" && eval "env TOLM_VIDEO=none TOLM_KEYS='{wait}1{wait}x' $vars timeout 20 \"\$plot\"" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 4 ] || fail "$what: status $status, not 4"
  grep -qF -- "$first and $second are one file" <<<"$err" || fail "$what: said: $err"
  [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$what: more than one line: $err"
  [ "$(ls -A "$dir/s" | tr '\n' ' ')" = "hard.gif old.gif sub " ] || fail "$what: written: $(ls -A "$dir/s")"
  [ "$(cat "$dir/s/old.gif")" = kept ] || fail "$what: old.gif changed"
done <<'TABLE'
log and recording|TOLM_TEXTLOG x.gif|TOLM_RECORD x.gif|TOLM_TEXTLOG=x.gif TOLM_RECORD=x.gif
log and recording through ..|TOLM_TEXTLOG s/sub/../x.gif|TOLM_RECORD s/x.gif|TOLM_TEXTLOG=s/sub/../x.gif TOLM_RECORD=s/x.gif
an old file under two names|TOLM_TEXTLOG s/old.gif|TOLM_RECORD link/old.gif|TOLM_TEXTLOG=s/old.gif TOLM_RECORD=link/old.gif
a hard link|TOLM_TEXTLOG s/old.gif|TOLM_RECORD s/hard.gif|TOLM_TEXTLOG=s/old.gif TOLM_RECORD=s/hard.gif
recording and the end snapshot|TOLM_RECORD s/end.png|the end snapshot s/end.png|TOLM_SHOTS=s TOLM_RECORD=s/end.png
log and the end snapshot|TOLM_TEXTLOG link/end.png|the end snapshot s/end.png|TOLM_SHOTS=s TOLM_TEXTLOG=link/end.png
log and the end text|TOLM_TEXTLOG s/end.txt|the end snapshot's text s/end.txt|TOLM_SHOTS=s TOLM_TEXTLOG=s/end.txt
a shot and the recording|TOLM_RECORD s/a.png|{shot a} of TOLM_KEYS s/a.png|TOLM_SHOTS=s TOLM_RECORD=s/a.png TOLM_KEYS='{wait}{shot a}1{wait}x'
a raster and the log|TOLM_TEXTLOG s/q.png|{raster q} of TOLM_KEYS s/q.png|TOLM_SHOTS=s TOLM_TEXTLOG=s/q.png TOLM_KEYS='{raster q}x'
a shot's text and the log|TOLM_TEXTLOG s/t.txt|{shot t} of TOLM_KEYS s/t.txt|TOLM_SHOTS=s TOLM_TEXTLOG=s/t.txt TOLM_KEYS='{shot t}x'
a shot named end|the end snapshot s/end.png|{shot end} of TOLM_KEYS s/end.png|TOLM_SHOTS=s TOLM_KEYS='{wait}{shot end}x'
TABLE
# A character device takes any number of writers: no clash.
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_TEXTLOG=/dev/null TOLM_RECORD=/dev/null TOLM_KEYS='{wait}1{wait}x' \
  timeout 20 "$plot" >/dev/null 2>"$dir/null.err") || status=$?
[ "$status" -eq 0 ] || fail "log and recording on /dev/null: status $status: $(cat "$dir/null.err")"

# One log, two programs: the one that comes second is refused, and the log
# holds exactly what the first one wrote, as a run of its own writes it.
(cd "$dir" && TOLM_VIDEO=none TOLM_TEXTLOG="$dir/alone.log" TOLM_KEYS='{wait}1{wait}x' "$plot" >/dev/null 2>&1) ||
  fail "a run of its own"
(cd "$dir" && TOLM_VIDEO=none TOLM_TEXTLOG="$dir/shared.log" TOLM_KEYS='{wait}{sleep 1500}1{wait}x' \
  timeout 20 "$plot" >/dev/null 2>"$dir/first.err") &
first=$!
for _ in $(seq 200); do [ -s "$dir/shared.log" ] && break; sleep 0.01; done
[ -s "$dir/shared.log" ] || fail "the first program wrote no log line"
refused "log of another running program" "$dir/shared.log" TOLM_TEXTLOG="$dir/shared.log"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the holder of the log ended with status $status: $(cat "$dir/first.err")"
cmp -s "$dir/alone.log" "$dir/shared.log" || { fail "the holder's log lost lines"; diff "$dir/alone.log" "$dir/shared.log"; }

# A log that stops taking lines (here one on a device that is always full) is
# told once, and the run goes on to its own end.
if [ -w /dev/full ]; then
  status=0
  err=$(cd "$dir" && TOLM_VIDEO=none TOLM_TEXTLOG=/dev/full TOLM_KEYS='{wait}1{wait}x' "$plot" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 0 ] || fail "a full log: status $status, not 0"
  [ "$err" = "TOLM_TEXTLOG /dev/full takes no more lines: No space left on device" ] || fail "a full log said: $err"
fi

[ "$failures" -eq 0 ] || exit 1
echo "start refusals: all cases pass"
