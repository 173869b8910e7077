#!/usr/bin/env bash
# open_figures.sh -- the demo's openings timed from outside, in pairs taken in turn (No, then Yes): the launch to the
# start question shown, the answer to the first frame on the X screen and F1 round trips; beside each pair, the
# start-up's references, a bare GL window's first frame and the start question's box alone, each from its launch. Run
# on a display with a window manager (tests/with-display.sh --wm), pinned as the caller likes; prints vz-bench-open's
# key=value lines, each key led by the answer ("no_start_ms", "yes_to_full_ms", "no_launch_ms", ...), and
# bare_window_ms= and bare_box_ms= lines, in the order they were measured.
# Usage: open_figures.sh BUILD_DIR [ROUNDS [PAIRS]]
set -u
build=$(cd "$1" && pwd)
rounds=${2:-5}
pairs=${3:-1}
cd "$build/run" || { echo "error=no run folder"; exit 1; }
export SDL_DISKAUDIOFILE=/dev/null
open="$build/vz-bench-open"
. "$(dirname "$0")/../tests/script_lib.sh"
. "$(dirname "$0")/bench_lib.sh"
launched=$(mktemp /tmp/vz-open-launch.XXXXXX)
opened=$(mktemp /tmp/vz-open-run.XXXXXX)
trap 'rm -f "$launched" "$opened"' EXIT

# Launches a reference program, prints its launch time under the name $1 once its window titled $2 shows, ends it.
reference() {
  local name=$1 title=$2; shift 2
  "$open" launch-once "$title" "$@" >"$launched"
  # its window is gone before the next program looks for a window of that title
  wait_until 50 window_gone "$title"
  one_value launch_ms <"$launched" | sed "s/^launch_ms=/${name}_ms=/"
}

for ((pair = 1; pair <= pairs; pair++)); do
  for answer in no yes; do
    : >"$launched"
    "$open" launch "Start FullScreen?" "$build/vornazava" >"$launched" &
    pid=$!
    "$open" "$answer" "$rounds" >"$opened" || echo "error=the $answer run did not finish"
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_until 50 window_gone "VORNA ZAVA 2006 DEMO"
    # the start and the launch of every run, "-" for one that gave none, so that the pairs stay matched
    { one_value start_ms <"$opened"; grep -v '^start_ms=' "$opened"; one_value launch_ms <"$launched"; } |
      sed "s/^/${answer}_/"
    if [ "$answer" = no ]; then
      reference bare_window "bare GL" "$build/vz-bench-bare-window"
      reference bare_box "Start FullScreen?" "$build/vz-bench-bare-box"
    fi
  done
done
