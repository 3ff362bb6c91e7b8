#!/usr/bin/env bash
# The Debian package of the build (cpack -G DEB): its name, its control fields
# (SDL2 among the Depends worked out from the programs' libraries), lintian
# without errors (its warnings shown), the files it holds, and the program
# unpacked from it running a whole headless session with the machine's libraries.
build=$1 src=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
version=$(sed -nE 's/^project\(minsurf VERSION ([0-9.]+).*/\1/p' "$src/CMakeLists.txt")
deb=$dir/minsurf_${version}_$(dpkg --print-architecture).deb
(cd "$build" && cpack -G DEB -B "$dir" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; fail "cpack"; exit 1; }
[ -f "$deb" ] || { ls "$dir"; fail "no $(basename "$deb")"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = minsurf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "minsurf developers <minsurf@example.org>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Homepage)" = "http://minsurf.example.org" ] || fail "Homepage: $(field Homepage)"
for lib in libsdl2-2.0-0 libpng16-16 libc6; do
  grep -Eq "(^|, )$lib( |,|\$)" <<<"$(field Depends)" || fail "Depends lacks $lib: $(field Depends)"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./#/#' >"$dir/files"
for f in /usr/bin/minsurf /usr/bin/minsurf-study /usr/bin/gi2svg /usr/libexec/minsurf/minsurf-desktop \
  /usr/share/applications/org.example.minsurf.desktop /usr/share/metainfo/org.example.minsurf.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/minsurf.png /usr/share/icons/hicolor/128x128/apps/minsurf.png \
  /usr/share/icons/hicolor/256x256/apps/minsurf.png /usr/share/icons/hicolor/scalable/apps/minsurf.svg \
  /usr/share/man/man1/minsurf.1.gz /usr/share/man/man1/minsurf-study.1.gz /usr/share/man/man1/gi2svg.1.gz \
  /usr/share/doc/minsurf/copyright /usr/share/doc/minsurf/changelog.gz /usr/share/doc/minsurf/README.md; do
  grep -qx "$f" "$dir/files" || fail "the package lacks $f"
done

if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" >"$dir/lintian" 2>&1
  errors=$(grep -c '^E: ' "$dir/lintian")
  warnings=$(grep '^W: ' "$dir/lintian")
  [ "$errors" = 0 ] || fail "lintian: $(grep '^E: ' "$dir/lintian")"
  [ -z "$warnings" ] || echo "lintian's warnings: $warnings"
else
  echo "skipped: lintian is not installed"
fi

# The unpacked program, from another folder, on the build's session.
dpkg-deb -x "$deb" "$dir/root" || fail "dpkg-deb -x"
session='{wait}{esc}3{enter}{esc}1{enter}{esc}0.8{enter}{enter}{enter}{wait}{shot result}{esc}'
mkdir -p "$dir/unpacked" "$dir/built"
(cd / && TOLM_FPS=0 "$dir/root/usr/bin/minsurf" --headless --shots "$dir/unpacked" --keys "$session") ||
  fail "the unpacked minsurf: status $?"
(cd "$dir" && TOLM_FPS=0 "$build/minsurf" --headless --shots "$dir/built" --keys "$session") || fail "the build's minsurf: status $?"
cmp -s "$dir/unpacked/end.png" "$dir/built/end.png" || fail "end.png of the unpacked minsurf differs from the build's"
out=$("$dir/root/usr/bin/minsurf" --version) && [ "$out" = "minsurf $version" ] || fail "the unpacked minsurf --version: $out"

[ "$failures" = 0 ] && echo "package: all checks pass"
[ "$failures" = 0 ]
