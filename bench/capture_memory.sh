#!/usr/bin/env bash
# capture_memory.sh -- the capture's peak resident memory when thousands of frames are drawn between two written ones;
# prints one row of make bench's table (bench/bench_lib.sh). Usage: bench/capture_memory.sh BUILD_DIR
set -u
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d /tmp/vz-bench-capture.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Peak resident KiB of one PNG run whose list is $1, in the run folder, without a display (SDL's offscreen driver).
peak() {
  (cd "$build/run" && env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/time -f '%M' -o "$work/peak" \
    "$build/vornazava-capture" --frames "$1" --png "$work/png" >/dev/null 2>"$work/err") \
    && cat "$work/peak" || echo "?"
  rm -rf "$work/png"
}
one=$(peak 1)
many=$(peak 6000)
mib() { [ "$1" = "?" ] && echo "?" || awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; }
verdict=MISSES
[ "$many" != "?" ] && [ "$many" -lt $((200 * 1024)) ] && verdict=holds
. "$(dirname "$0")/bench_lib.sh"
target_row "Capture peak memory: --frames 6000, 5999 frames unread ($(mib "$one") for --frames 1)" "$(mib "$many")" \
  "< 200 MiB" "$verdict" "one run of each, without a display"
