#!/usr/bin/env bash
# capture_memory.sh -- the capture's peak resident memory when thousands of frames are drawn between two written ones;
# prints one row of make bench's table (the same columns). Usage: bench/capture_memory.sh BUILD_DIR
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
printf '%-54s %-16s %-16s %-18s %-12s %s\n' "Capture peak memory: --frames 6000 / --frames 1" "$(mib "$many")" \
  "$(mib "$one")" "5999 frames unread" "< 200 MiB" "$verdict"
