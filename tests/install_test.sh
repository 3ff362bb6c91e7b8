#!/usr/bin/env bash
# cmake --install into a temporary prefix: the files in their places, the
# desktop entry, the AppStream data and the manual pages valid (each check
# skipped with a word when its tool is missing), and the installed program run
# from another folder for a whole session that ends on the build's picture.
build=$1 src=$2
command -v cmake >/dev/null || { echo "no cmake"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
prefix=$dir/prefix
cmake --install "$build" --prefix "$prefix" >"$dir/install.log" 2>&1 || { cat "$dir/install.log"; fail "cmake --install"; exit 1; }

for f in bin/minsurf bin/minsurf-study bin/gi2svg libexec/minsurf/minsurf-desktop; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/applications/org.example.minsurf.desktop share/metainfo/org.example.minsurf.metainfo.xml \
  share/icons/hicolor/scalable/apps/minsurf.svg share/man/man1/minsurf.1.gz share/man/man1/minsurf-study.1.gz \
  share/man/man1/gi2svg.1.gz share/doc/minsurf/README.md share/doc/minsurf/LICENSE share/doc/minsurf/copyright \
  share/doc/minsurf/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
# The icons: PNGs of their folder's size (the width and height in the header).
for size in 48 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/minsurf.png
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h"
done
# The entry starts the installed launcher, which starts the installed program.
desktop=$prefix/share/applications/org.example.minsurf.desktop
grep -qx "Exec=$prefix/libexec/minsurf/minsurf-desktop" "$desktop" || fail "the entry's Exec: $(grep ^Exec "$desktop")"
grep -qx "Categories=Education;Science;Math;" "$desktop" || fail "the entry's categories"
grep -q "exec \"$prefix/bin/minsurf\"" "$prefix/libexec/minsurf/minsurf-desktop" || fail "the launcher does not start the installed minsurf"

if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  if grep -v "hint:" <<<"$out" | grep -q .; then fail "desktop-file-validate: $out"; fi
else
  echo "skipped: desktop-file-validate (desktop-file-utils) is not installed"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$prefix/share/metainfo/org.example.minsurf.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
else
  echo "skipped: appstreamcli (appstream) is not installed"
fi
if command -v man >/dev/null; then
  for page in minsurf minsurf-study gi2svg; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >"$dir/$page.txt")
    [ -z "$out" ] || fail "man $page: $out"
    grep -q "SYNOPSIS" "$dir/$page.txt" || fail "man $page renders no SYNOPSIS"
  done
else
  echo "skipped: man (man-db) is not installed"
fi

# The launcher of the menu entry runs the program in the pictures folder
# (xdg-user-dir PICTURES), else in the home folder: a shot lands there.
mkdir -p "$dir/fakebin" "$dir/home" "$dir/pictures"
printf '#!/bin/sh\n[ "$1" = PICTURES ] && echo "%s"\n' "$dir/pictures" >"$dir/fakebin/xdg-user-dir"
chmod +x "$dir/fakebin/xdg-user-dir"
launcher=$prefix/libexec/minsurf/minsurf-desktop
(cd / && env -u TOLM_SHOTS PATH="$dir/fakebin:$PATH" HOME="$dir/home" TOLM_VIDEO=none TOLM_KEYS='{wait}{shot menu}{esc}{esc}' \
  "$launcher" >/dev/null 2>&1)
[ -f "$dir/pictures/menu.png" ] || fail "the launcher did not run minsurf in the pictures folder"
rm -f "$dir/fakebin/xdg-user-dir"
(cd / && env -u TOLM_SHOTS PATH="$dir/fakebin" HOME="$dir/home" TOLM_VIDEO=none TOLM_KEYS='{wait}{shot menu}{esc}{esc}' \
  "$launcher" >/dev/null 2>&1)
[ -f "$dir/home/menu.png" ] || fail "with no pictures folder the launcher did not run minsurf in the home folder"

# The icon is the generator's: its drawing made anew is the one installed.
if /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  mkdir -p "$dir/icons"
  /usr/bin/python3 "$src/tools/icongen.py" "$dir/icons" || fail "tools/icongen.py"
  cmp -s "$dir/icons/minsurf.svg" "$prefix/share/icons/hicolor/scalable/apps/minsurf.svg" ||
    fail "the installed minsurf.svg is not what tools/icongen.py draws"
else
  echo "skipped: the icon made anew (no python3-pil)"
fi

# A whole session, from / with the installed program and from the build.
session='{wait}{esc}10{enter}{esc}1.2{enter}{esc}1{enter}{enter}{enter}{wait}{shot result}{esc}'
mkdir -p "$dir/installed" "$dir/built"
(cd / && env -u TOLM_SHOTS TOLM_FPS=0 "$prefix/bin/minsurf" --headless --shots "$dir/installed" --keys "$session") ||
  fail "the installed minsurf: status $?"
(cd "$dir" && TOLM_FPS=0 "$build/minsurf" --headless --shots "$dir/built" --keys "$session") || fail "the build's minsurf: status $?"
[ -s "$dir/installed/result.png" ] || fail "the installed minsurf drew no result"
cmp -s "$dir/installed/end.png" "$dir/built/end.png" || fail "end.png of the installed minsurf differs from the build's"
cmp -s "$dir/installed/result.png" "$dir/built/result.png" || fail "result.png of the installed minsurf differs from the build's"
"$prefix/bin/minsurf-study" --version | grep -q "^minsurf-study (minsurf " || fail "the installed minsurf-study --version"

[ "$failures" = 0 ] && echo "install: all checks pass"
[ "$failures" = 0 ]
