#!/usr/bin/env bash
# Shots on a file system that fails them: each shot that cannot be written is
# told in one line naming the file and the reason, leaves no piece of itself and
# no change to a file already there, and the run ends with its own status. Shot
# names that would leave TOLM_SHOTS are refused as a malformed script.
set -uo pipefail
build=$(cd "$1" && pwd)
keys=$build/keys
[ -x "$keys" ] || { echo "no $keys"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect WHAT FOLDER STATUS WANTED REASON: after a run whose stderr is in
# $dir/err, a line for each of a.png, b.png and end.png with REASON, end.png
# as it was before, and nothing else new in FOLDER.
expect() {
  local what=$1 folder=$2 status=$3 wanted=$4 reason=$5
  [ "$status" -eq "$wanted" ] || fail "$what: status $status, not $wanted"
  for shot in a b end; do
    grep -qxF "shot $folder/$shot.png not written: $reason" "$dir/err" || fail "$what: no line for $shot.png"
  done
  [ "$(grep -c 'not written' "$dir/err")" -eq 3 ] || { fail "$what: other lines:"; cat "$dir/err"; }
  cmp -s "$dir/old.png" "$folder/end.png" || fail "$what: end.png changed"
  [ "$(ls -A "$folder" | grep -v -x -e end.png -e fill)" = "" ] || { fail "$what: left behind:"; ls -A "$folder"; }
}

# A whole end.png from an earlier run, to be kept.
mkdir "$dir/shots"
TOLM_VIDEO=none TOLM_SHOTS="$dir/shots" TOLM_KEYS='{esc}' "$keys" || fail "a plain run"
cp "$dir/shots/end.png" "$dir/old.png"

# A file size limit stops each picture after 4 KiB, as a disk filling up does.
status=0
(trap '' XFSZ; ulimit -f 4; TOLM_VIDEO=none TOLM_SHOTS="$dir/shots" TOLM_KEYS='{shot a}x{shot b}{esc}' \
  exec "$keys") 2>"$dir/err" >/dev/null || status=$?
expect "file size limit" "$dir/shots" "$status" 0 "File too large"

# A full file system: a small one of our own, filled up, when this machine lets
# a test mount one in a namespace of its own.
mkdir "$dir/full"
export dir keys
if unshare -rm true 2>/dev/null; then
  status=0
  unshare -rm bash -c '
    mount -t tmpfs -o size=256k tmpfs "$dir/full" || exit 99
    cp "$dir/old.png" "$dir/full/end.png"
    dd if=/dev/zero of="$dir/full/fill" bs=4k 2>/dev/null
    TOLM_VIDEO=none TOLM_SHOTS="$dir/full" TOLM_KEYS="{shot a}x{shot b}{ctrl-break}" "$keys" 2>"$dir/err" >/dev/null
    status=$?
    ls -A "$dir/full" >"$dir/left"
    cmp -s "$dir/old.png" "$dir/full/end.png" && echo same >"$dir/left.end"
    exit $status' || status=$?
  if [ "$status" -eq 99 ]; then
    echo "full file system: no tmpfs mount here, case skipped"
  else
    [ "$status" -eq 0 ] || fail "full disk: status $status, not 0 (Ctrl+Break)"
    for shot in a b end; do
      grep -qxF "shot $dir/full/$shot.png not written: No space left on device" "$dir/err" ||
        { fail "full disk: no line for $shot.png:"; cat "$dir/err"; }
    done
    [ -f "$dir/left.end" ] || fail "full disk: end.png changed"
    [ "$(grep -v -x -e end.png -e fill "$dir/left")" = "" ] || { fail "full disk: left behind:"; cat "$dir/left"; }
  fi
else
  echo "full file system: no private mount here, case skipped"
fi

# Shot names are plain file names.
for script in '{shot ../escaped}' '{raster ../escaped}' '{shot /nonexistent/dir/x}'; do
  status=0
  err=$(cd "$dir/shots" && TOLM_VIDEO=none TOLM_SHOTS="$dir/shots" TOLM_KEYS="$script{esc}" "$keys" 2>&1 >/dev/null) ||
    status=$?
  [ "$status" -eq 4 ] || fail "$script: status $status, not 4"
  grep -q 'character 1: .*plain file name' <<<"$err" || fail "$script said: $err"
done
[ ! -e "$dir/escaped.png" ] || fail "a shot was written outside TOLM_SHOTS"

# A raster asked for where the screen keeps none.
err=$(TOLM_VIDEO=none TOLM_SHOTS="$dir/shots" TOLM_KEYS='{raster r}{esc}' "$keys" 2>&1 >/dev/null) ||
  fail "a raster without one: status $?"
[ "$err" = "shot $dir/shots/r.png not written: no quality raster on the screen" ] || fail "a raster without one said: $err"

[ "$failures" -eq 0 ] || exit 1
echo "shots: all cases pass"
