#!/usr/bin/env bash
# libopenmpt.sh -- builds the Windows libopenmpt (core only, static) from Debian's source package of the Linux one.
# Usage: libopenmpt.sh BUILD_WINDOWS_DIR
# The source comes as libopenmpt_source.sh fetches it. The result is cached: a second run that finds the built library
# for the same version does nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=x86_64-w64-mingw32
source "$here/../libopenmpt_source.sh"
LibopenmptPlaces "$1"
if [ -f "$stamp" ]; then
  exit 0
fi

rm -rf "$prefix"
srcdir=$(FetchLibopenmptSource "$top")

echo "libopenmpt: building the core for $host"
mkdir -p "$top/obj"
cd "$top/obj"
CFLAGS="-O2" CXXFLAGS="-O2" "$srcdir/configure" --host=$host --prefix="$prefix" \
  "${libopenmpt_core_options[@]}" \
  >"$top/configure.log" 2>&1 || { tail -40 "$top/configure.log" >&2; exit 1; }
make -j "${JOBS:-$(nproc)}" >"$top/make.log" 2>&1 || { tail -40 "$top/make.log" >&2; exit 1; }
make install >"$top/install.log" 2>&1 || { tail -40 "$top/install.log" >&2; exit 1; }
touch "$stamp"
echo "libopenmpt: $prefix/lib/libopenmpt.a"
