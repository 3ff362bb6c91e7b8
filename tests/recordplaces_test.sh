#!/usr/bin/env bash
# Where a recording goes: a device written in place (never renamed over), a pipe
# written while someone reads it and refused at start (status 4) when nobody
# does, a name as long as a folder takes, two runs recording one file (the one
# that ends last wins, whole), a folder made read-only under the run (the
# temporary file named in the line), a run that ends before its first present
# (one frame: its last screen).
set -uo pipefail
source "$2/tests/support/session.sh" "$1"
check="/usr/bin/python3 $2/tests/support/gifcheck.py"
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "no python3-pil: skipped"; exit 77; }
keys="$1/keys"

# rec DIR KEYS [VAR=VALUE...]: the keys example headless, its shots in DIR;
# status in $status, what it said in DIR.out.
rec() {
  local d=$1 k=$2
  shift 2
  shots=$d
  mkdir -p "$d"
  status=0
  env TOLM_VIDEO=none TOLM_FPS=0 TOLM_SHOTS="$d" TOLM_KEYS="$k" "$@" timeout 60 "$keys" >"$d.out" 2>&1 || status=$?
}
hidden() { ls -A "$1" | grep '^\.'; }

# A pipe: written in place while read; refused at start when nobody reads it.
name=pipe
mkfifo "$work/fifo"
timeout 20 cat "$work/fifo" >"$work/piped.gif" &
reader=$!
rec "$work/pipe" '{wait}a{wait}{esc}' TOLM_RECORD="$work/fifo"
wait $reader
ended 0
[ -p "$work/fifo" ] || fail "the pipe was replaced"
$check "$work/piped.gif" same -1 "$work/pipe/end.png" || fail "what the pipe carried"
name="pipe without a reader"
rec "$work/nopipe" '{wait}a{wait}{esc}' TOLM_RECORD="$work/fifo"
ended 4
[ "$(cat "$work/nopipe.out")" = "TOLM_RECORD must be a file to record the run in: $work/fifo cannot be written: a pipe that nobody reads" ] ||
  fail "said: $(cat "$work/nopipe.out")"

name="a folder"
mkdir -p "$work/afolder"
rec "$work/folder" '{wait}a{wait}{esc}' TOLM_RECORD="$work/afolder"
ended 4
[ "$(cat "$work/folder.out")" = "TOLM_RECORD must be a file to record the run in: $work/afolder cannot be written: Is a directory" ] ||
  fail "said: $(cat "$work/folder.out")"

# Names up to the longest a folder takes.
for n in 200 250 251 255; do
  name="name of $n"
  file=$(printf 'n%.0s' $(seq "$n"))
  rec "$work/long$n" '{wait}a{wait}{esc}' TOLM_RECORD="$work/long$n/$file"
  ended 0
  [ -s "$work/long$n.out" ] && fail "said: $(cat "$work/long$n.out")"
  $check "$work/long$n/$file" same -1 "$work/long$n/end.png" || fail "the recording"
  [ -z "$(hidden "$work/long$n")" ] || fail "left: $(hidden "$work/long$n")"
done

# Two runs recording one file at the same time: each into a temporary file of
# its own; the one that ends last renames its whole recording into place.
name="two recorders"
rec "$work/first" '{wait}a{sleep 3000}b{wait}{esc}' TOLM_RECORD="$work/shared.gif" &
first=$!
sleep 0.5
rec "$work/second" '{wait}x{wait}{esc}' TOLM_RECORD="$work/shared.gif"
ended 0
[ "$($check "$work/shared.gif" info | cut -d' ' -f1)" = 2 ] || fail "the second run's recording: $($check "$work/shared.gif" info)"
$check "$work/shared.gif" same -1 "$work/second/end.png" || fail "the second run's last frame"
wait $first
for d in first second; do [ -s "$work/$d.out" ] && fail "$d said: $(cat "$work/$d.out")"; done
[ "$($check "$work/shared.gif" info | cut -d' ' -f1)" = 3 ] || fail "the first run's recording: $($check "$work/shared.gif" info)"
$check "$work/shared.gif" same -1 "$work/first/end.png" || fail "the first run's last frame"
[ -z "$(hidden "$work")" ] || fail "left: $(hidden "$work")"

# A run that ends before its first present (a mode the adapter has not): its
# recording is one frame, the screen with the report.
name="ended before its first present"
dir="$work/early"
shots=$dir
mkdir -p "$dir"
status=0
TOLM_VIDEO=none TOLM_ADAPTER=cga TOLM_SHOTS="$dir" TOLM_RECORD="$dir/e.gif" TOLM_KEYS='{wait}{esc}' \
  timeout 60 "$minsurf" >"$dir.out" 2>&1 || status=$?
ended 2
grep -qx "Illegal function call" "$dir.out" || fail "said: $(cat "$dir.out")"
grep -q recording "$dir.out" && fail "said: $(cat "$dir.out")"
[ "$($check "$dir/e.gif" info | cut -d' ' -f1)" = 1 ] || fail "frames: $($check "$dir/e.gif" info)"
$check "$dir/e.gif" same 0 "$dir/end.png" || fail "the frame is not the end"

# A folder made read-only under the run (by a user it applies to: as root, the
# run is the nobody user's): the recording cannot be renamed into place nor its
# temporary file removed; the one line names it.
name="folder made read-only"
as=()
if [ "$(id -u)" -eq 0 ]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    as=(skip)
  fi
fi
if [ "${as[0]:-}" = skip ]; then
  echo "no other user to run as: the read-only case skipped"
else
  chmod 711 "$work"
  # The program as a copy of the test's own: the build may lie where that user
  # cannot reach (a clone in a private folder).
  cp "$keys" "$work/keys" && chmod 755 "$work/keys"
  mkdir -p "$work/ro" "$work/roshots"
  chmod 777 "$work/ro" "$work/roshots"
  shots=$work/roshots
  status=0
  (cd "$work/ro" && TOLM_VIDEO=none TOLM_FPS=0 TOLM_SHOTS="$work/roshots" TOLM_RECORD="$work/ro/r.gif" TOLM_KEYS='{wait}a{sleep 600}b{wait}{esc}' \
    "${as[@]}" timeout 60 "$work/keys" >"$work/ro.out" 2>&1) &
  pid=$!
  for _ in $(seq 100); do [ -n "$(hidden "$work/ro")" ] && break; sleep 0.02; done
  chmod 555 "$work/ro"
  wait $pid || status=$?
  ended 0
  left=$(hidden "$work/ro")
  [ -n "$left" ] || fail "no temporary file to name (the case did not happen)"
  [ "$(wc -l <"$work/ro.out")" -eq 1 ] || fail "said: $(cat "$work/ro.out")"
  grep -qxF "recording $work/ro/r.gif not written: Permission denied (its temporary file $work/ro/$left is left: Permission denied)" \
    "$work/ro.out" || fail "said: $(cat "$work/ro.out")"
  chmod 755 "$work/ro"
fi

# The places below need root: a device node made in a private mount namespace
# (the system's own /dev/null is never touched), and a folder made read-only
# under the run by a bind mount.
if [ "$(id -u)" -ne 0 ] || ! unshare -m --propagation private true 2>/dev/null; then
  echo "not root, or no private mount namespace: devices and read-only folders skipped"
  finish
  exit
fi
export work keys
name="device node"
unshare -m --propagation private bash -c '
  mount -t tmpfs tmpfs /dev || exit 99
  mknod -m 666 /dev/null c 1 3 || exit 99
  mkdir -p "$work/node"
  TOLM_VIDEO=none TOLM_FPS=0 TOLM_SHOTS="$work/node" TOLM_RECORD=/dev/null TOLM_KEYS="{wait}a{wait}{esc}" \
    "$keys" >"$work/node.out" 2>&1
  echo $? >"$work/node.status"
  stat -c %F /dev/null >"$work/node.kind"
  ls -A /dev >"$work/node.dev"'
case $? in
  99) echo "no tmpfs in a private namespace: the device case skipped" ;;
  0)
    [ "$(cat "$work/node.status")" = 0 ] || fail "status $(cat "$work/node.status"): $(cat "$work/node.out")"
    [ "$(cat "$work/node.kind")" = "character special file" ] || fail "/dev/null became a $(cat "$work/node.kind")"
    [ "$(cat "$work/node.dev")" = null ] || fail "left in /dev: $(cat "$work/node.dev")"
    [ -s "$work/node.out" ] && fail "said: $(cat "$work/node.out")" ;;
  *) fail "the namespace's shell failed" ;;
esac

finish
