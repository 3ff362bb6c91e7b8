#!/usr/bin/env bash
# The Debian package: the installed programs built, then cpack -G DEB into
# BUILD_DIR/package/ (minsurf_VERSION_ARCH.deb), then lintian on it if present.
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
for tool in cmake cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (Debian's cmake and dpkg-dev)" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target minsurf minsurf-study gi2svg >/dev/null
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls -t "$build"/package/minsurf_*.deb | head -n 1)
echo "$deb"
if command -v lintian >/dev/null; then lintian "$deb" || true; fi
