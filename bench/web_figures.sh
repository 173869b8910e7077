#!/usr/bin/env bash
# web_figures.sh -- the page's rows of the benchmark table: its unpaced frame rate beside the capture's on the same
# renderer, its load to first frame in headless Chromium on llvmpipe, its gzipped transfer size.
# Usage: web_figures.sh BUILD_DIR WEB_DIR    (prints nothing when the page is not built: make web)
set -u
build=$(cd "${1:-build}" && pwd)
web=${2:-$build/../build-web}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
[ -f "$web/index.html" ] || exit 0
web=$(cd "$web" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "  web ..." >&2
"$here/../tests/with-display.sh" -- python3 "$here/web_speed.py" "$web" "$build" "${WEB_ROUNDS:-3}" >"$out" 2>&1 \
  || { echo "web_figures.sh: the page's figures failed:" >&2; tail -20 "$out" >&2; }
ratio=$(value "$out" fps_ratio)
bytes=$(value "$out" gzipped_bytes)
target_row "Page unpaced frame rate / the capture's on llvmpipe ($(value "$out" page_fps) / $(value "$out" capture_fps) fps)" \
  "${ratio:-?}x" ">= 0.5x" "$(verdict "$ratio" ">=" 0.5)" \
  "headless Chromium, ANGLE on llvmpipe; vornazava-capture draws every frame whole and hands it to a stand-in for ffmpeg"
report_row "Page load -> first frame, Chromium on llvmpipe" \
  "$(value "$out" first_frame_ms) ms (max $(value "$out" first_frame_max_ms) ms)" "a warm cache"
target_row "Page transfer size, build-web/ gzipped" \
  "$(awk -v b="${bytes:-0}" 'BEGIN { printf "%.0f KiB", b / 1024 }') (${bytes:-?} bytes)" "< 1 MB" \
  "$(verdict "$bytes" "<" 1000000)" "gzip -9 of each file the page loads"
