#!/usr/bin/env bash
# present_figures.sh -- the fullscreen present's cost per frame against one textured quad scaled to the screen, in
# pairs taken in turn (the demo's present, then the quad). Run on a display of the screen size wanted, without a window
# manager (tests/with-display.sh --size WxH), pinned as the caller likes; prints present_ms= and quad_ms= lines.
# Usage: present_figures.sh BUILD_DIR [PAIRS [FRAMES]]
set -u
build=$(cd "$1" && pwd)
pairs=${2:-15}
frames=${3:-30}
. "$(dirname "$0")/bench_lib.sh"
cd "$build/run" || { echo "error=no run folder"; exit 1; }
for ((pair = 1; pair <= pairs; pair++)); do
  "$build/vz-bench-present" . "$frames" | sed 's/^frame_ms=/present_ms=/' | one_value present_ms
  "$build/vz-bench-quad" "$frames" | sed 's/^frame_ms=/quad_ms=/' | one_value quad_ms
done
