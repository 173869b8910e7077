#!/usr/bin/env bash
# open_figures.sh -- the demo's openings timed from outside: the answer to the start question and F1 round trips,
# each from the key press to the first frame on the X screen. Run on a display with a window manager
# (tests/with-display.sh --wm), pinned as the caller likes; prints vz-bench-open's key=value lines, each key led by
# the answer ("no_start_ms", "yes_to_full_ms", ...).
# Usage: open_figures.sh BUILD_DIR [ROUNDS]
set -u
build=$(cd "$1" && pwd)
rounds=${2:-5}
cd "$build/run" || { echo "error=no run folder"; exit 1; }
export SDL_DISKAUDIOFILE=/dev/null
for answer in no yes; do
  "$build/vornazava" &
  pid=$!
  "$build/vz-bench-open" "$answer" "$rounds" | sed "s/^/${answer}_/"
  [ "${PIPESTATUS[0]}" = 0 ] || echo "error=the $answer run did not finish"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
