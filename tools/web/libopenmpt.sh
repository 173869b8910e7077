#!/usr/bin/env bash
# libopenmpt.sh -- builds libopenmpt for the web (core only, static, wasm) with emscripten from Debian's source
# package of the Linux one.
# Usage: libopenmpt.sh BUILD_WEB_DIR
# The result is cached: a second run that finds the built library for the same version does nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../libopenmpt_source.sh"
LibopenmptPlaces "$1"
if [ -f "$stamp" ]; then
  exit 0
fi
rm -rf "$prefix" "$top/obj"
srcdir=$(FetchLibopenmptSource "$top")

# emscripten's optimising link runs its JavaScript tools under node, which finds their modules (acorn) only here
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
echo "libopenmpt: building the core for the web"
mkdir -p "$top/obj"
cd "$top/obj"
# config.sub knows no wasm32-unknown-emscripten, and without a --host configure runs its test program under node and
# fails; the cross host keeps it from running anything it builds.
CFLAGS="-O2" CXXFLAGS="-O2" emconfigure "$srcdir/configure" --host=wasm32-unknown-none --prefix="$prefix" \
  "${libopenmpt_core_options[@]}" \
  >"$top/configure.log" 2>&1 || { tail -40 "$top/configure.log" >&2; exit 1; }
emmake make -j "${JOBS:-8}" >"$top/make.log" 2>&1 || { tail -40 "$top/make.log" >&2; exit 1; }
make install >"$top/install.log" 2>&1 || { tail -40 "$top/install.log" >&2; exit 1; }
touch "$stamp"
echo "libopenmpt: $prefix/lib/libopenmpt.a"
