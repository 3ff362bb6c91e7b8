#!/usr/bin/env bash
# minsurf's command line: each option, an option over its variable, refused
# values and options (status 4 and one line naming them), --help, --version, --.
build=$1 src=$2
minsurf=$build/minsurf
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
version=$(sed -nE 's/^project\(minsurf VERSION ([0-9.]+).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# status | environment (VAR=value ..., or -) | the stream to look at | what it
# holds (= the whole of it, ~ a part) || the arguments, one per line after it.
run() {
  local want=$1 env=$2 stream=$3 expect=$4
  shift 4
  local envs=()
  [ "$env" = "-" ] || read -r -a envs <<<"$env"
  (cd "$dir/work" && env TOLM_FPS=0 "${envs[@]}" "$minsurf" "$@" >"$dir/out" 2>"$dir/err")
  local got=$?
  local text
  text=$(cat "$dir/$stream")
  local what="minsurf $* (${env})"
  [ "$got" = "$want" ] || fail "$what: status $got, not $want; stderr: $(cat "$dir/err")"
  case $expect in
    =*) [ "$text" = "${expect#=}" ] || fail "$what: $stream is '$text', not '${expect#=}'" ;;
    ~*) [[ $text == *"${expect#\~}"* ]] || fail "$what: $stream lacks '${expect#\~}': '$text'" ;;
  esac
  if [ "$want" = 4 ] && [ "$(wc -l <"$dir/err")" != 1 ]; then fail "$what: not one line: $(cat "$dir/err")"; fi
}

mkdir -p "$dir/work" "$dir/a" "$dir/b"
help="(see minsurf --help)"
fpswords="must be a number of frames a second, 0 for no limit"
ended="=key script ended"
session='{wait}{esc}5{enter}{esc}1{enter}{esc}1{enter}{enter}{enter}{wait}{esc}'  # a whole search
printf '%s\n' "$session" >"$dir/keys"  # a key file's last line break is no key

run 0 - out "=minsurf $version" --version
run 0 - out "~--keys-file FILE" --help
run 0 - out "~Exit status: 0 normal end" -h
run 0 TOLM_FPS=fast out "~Hotkeys" --help
run 4 - err "=minsurf: unknown option --bogus $help" --bogus
run 4 - err "=minsurf: unknown option -x $help" -x
run 4 - err "=minsurf: unknown option --help2 $help" --help2
run 4 - err "=minsurf: takes no arguments: 'plain' $help" plain
run 4 - err "=minsurf: takes no arguments: 'x' $help" --headless -- x
run 4 - err "=minsurf: --fps needs a value: N $help" --fps
run 4 - err "=minsurf: --fps needs a value: N $help" --fps=
run 4 - err "=minsurf: --fps $fpswords $help" --fps=fast
run 4 - err "=minsurf: --fps $fpswords $help" --fps 10001
run 4 - err "=minsurf: --fps $fpswords $help" --headless --fps -1
run 4 - err "=minsurf: --adapter must be cga, ega or vga (the default) $help" --headless --adapter svga
run 4 - err "=minsurf: --lang must be ru (Russian, the default) or en (English) $help" --headless --lang xx
run 4 - err "=minsurf: --headless takes no value $help" --headless=yes
run 4 - err "=minsurf: --mute takes no value $help" --mute=on
run 4 - err "~minsurf: --shots must be a folder to write shots in: $dir/none" --headless --shots "$dir/none"
run 4 - err "~minsurf: --record must be a file in a folder to write in: $dir/none" --headless --record "$dir/none/r.gif"
run 4 - err "=minsurf: --keys-file $dir/none: cannot be read: No such file or directory $help" --keys-file "$dir/none"
run 4 - err "=minsurf: --keys-file $dir: cannot be read: Is a directory $help" --keys-file "$dir"
run 4 - err "~--textlog must be a file to write the text log in: $dir/none/log" --headless --keys '' --textlog "$dir/none/log"
run 4 - err "~key script, character 1:" --headless --keys '{bogus}'
# The environment's own refusals stay as they are without options.
run 4 TOLM_FPS=fast err "=TOLM_FPS $fpswords"
run 4 "TOLM_VIDEO=none TOLM_FPS=fast" err "=TOLM_FPS $fpswords" --keys ''
# An option wins over its variable, which is then not read.
run 3 "TOLM_FPS=fast" err "$ended" --headless --fps 0 --keys ''
run 3 "TOLM_VIDEO=garbage" err "$ended" --headless --keys=
run 3 "TOLM_VIDEO=none TOLM_ADAPTER=svga" err "$ended" --adapter=vga --keys ''
# (the program needs the VGA's mode 12: on a CGA its start is refused)
run 2 "TOLM_VIDEO=none TOLM_ADAPTER=vga" err "~Illegal function call" --adapter cga --keys ''
run 3 "TOLM_VIDEO=none TOLM_KEYS={bogus}" err "$ended" --keys ''
run 3 "TOLM_VIDEO=none TOLM_LANG=ru" err "$ended" --lang=en --textlog "$dir/en.log" --keys '{wait}'
grep -q "Teaching edition" "$dir/en.log" || fail "--lang=en over TOLM_LANG=ru: no English on the screen"
run 3 "TOLM_VIDEO=none TOLM_KEYS=" err "$ended" --
run 0 "TOLM_VIDEO=none TOLM_SHOTS=$dir/b" err "=" --shots "$dir/a" --keys-file "$dir/keys"
[ -f "$dir/a/end.png" ] && [ ! -f "$dir/b/end.png" ] || fail "--shots: end.png not in the option's folder alone"
run 0 "TOLM_VIDEO=none TOLM_TEXTLOG=$dir/b/log TOLM_RECORD=$dir/b/r.gif" err "=" \
  --textlog "$dir/a/log" --record "$dir/a/r.gif" --keys "$session" --mute --lang ru
[ -s "$dir/a/log" ] && [ ! -e "$dir/b/log" ] || fail "--textlog: the log not in the option's file alone"
[ -s "$dir/a/r.gif" ] && [ ! -e "$dir/b/r.gif" ] || fail "--record: the recording not in the option's file alone"
# The other programs: --help and --version, and their own refusals.
for prog in banner fileends keys music numbers plot gi2svg minsurf-study; do
  [ -x "$build/$prog" ] || continue
  out=$("$build/$prog" --version) || fail "$prog --version: status $?"
  [ "$out" = "$prog (minsurf $version)" ] || fail "$prog --version says '$out'"
  out=$("$build/$prog" --help) || fail "$prog --help: status $?"
  [[ $out == "usage: $prog "* ]] || fail "$prog --help says '$out'"
done
"$build/banner" --bogus 2>"$dir/err"
[ $? = 4 ] && [ "$(cat "$dir/err")" = "banner: unknown option --bogus (see banner --help)" ] || fail "banner --bogus: $(cat "$dir/err")"
"$build/minsurf-study" --bogus 2>/dev/null
[ $? = 2 ] || fail "minsurf-study --bogus: not status 2"
"$build/gi2svg" --bogus 2>/dev/null
[ $? = 2 ] || fail "gi2svg --bogus: not status 2"
[ "$failures" = 0 ] && echo "options: all cases pass"
[ "$failures" = 0 ]
