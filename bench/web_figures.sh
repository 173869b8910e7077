#!/usr/bin/env bash
# web_figures.sh -- the page's rows of the benchmark table: its unpaced frame rate beside the capture's on the same
# renderer, its load to first frame in headless Chromium on llvmpipe, its gzipped transfer size.
# Usage: web_figures.sh BUILD_DIR WEB_DIR    (prints nothing when the page is not built: make web)
set -u
build=$(cd "${1:-build}" && pwd)
web=${2:-$build/../build-web}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$web/index.html" ] || exit 0
web=$(cd "$web" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "  web ..." >&2
"$here/../tests/with-display.sh" -- python3 "$here/web_speed.py" "$web" "$build" "${WEB_ROUNDS:-3}" >"$out" 2>&1 \
  || { echo "web_figures.sh: the page's figures failed:" >&2; tail -20 "$out" >&2; }
value() { sed -n "s/^$1=//p" "$out" | tail -1; }
verdict() { awk "BEGIN { exit !($1) }" && echo holds || echo MISSES; }
row() { printf '%-54s %-16s %-16s %-18s %-12s %s\n' "$@"; }
ratio=$(value fps_ratio)
bytes=$(value gzipped_bytes)
row "Page unpaced frame rate / capture's, llvmpipe" "$(value page_fps) fps" "$(value capture_fps) fps" "${ratio:-?}" \
    ">= 0.5" "$(verdict "${ratio:-0} >= 0.5")"
row "Page load -> first frame, Chromium on llvmpipe" "$(value first_frame_ms) ms" "" \
    "max $(value first_frame_max_ms) ms" "" ""
row "Page transfer size, build-web/ gzipped" "$(awk -v b="${bytes:-0}" 'BEGIN { printf "%.0f KiB", b / 1024 }')" "" \
    "${bytes:-?} bytes" "< 1 MB" "$(verdict "${bytes:-9999999} < 1000000")"
