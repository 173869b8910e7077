#!/usr/bin/env bash
# desktop_figures.sh -- the demo binary on a desktop with a window manager: peak memory beside a minimal GL window
# program, and processor time while minimised. Run on a display (tests/with-display.sh --wm); prints key=value lines.
# Usage: desktop_figures.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(dirname "$0")
. "$here/../tests/script_lib.sh"
hz=$(getconf CLK_TCK)
# The music plays in real time, as it would on a sound card.
export SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=23
running_seconds=${RUNNING_SECONDS:-5}
minimised_seconds=${MINIMISED_SECONDS:-10}

fail() { echo "error=$*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The minimal program: same window size, same display, cleared and swapped.
"$build/vz-bench-minimal-gl" & pid=$!
wait_window "minimal GL" >/dev/null || fail "the minimal GL window did not appear"
sleep "$running_seconds"
echo "minimal_peak_kib=$(peak_rss_kib "$pid")"
kill -TERM "$pid"; wait "$pid" 2>/dev/null
pid=

cd "$build/run" || fail "no run folder"
"$build/vornazava" & pid=$!
answer_box "Start FullScreen?" Escape || fail "no start question"
window=$(wait_window "VORNAZAVA2006 Demo") || fail "the demo window did not appear"
sleep "$running_seconds"
echo "demo_peak_kib=$(peak_rss_kib "$pid")"
running0=$(cpu_ticks "$pid"); sleep 2; running1=$(cpu_ticks "$pid")
echo "running_core_percent=$(awk -v a="$running0" -v b="$running1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz / 2 * 100 }')"

xdotool windowminimize "$window"
for _ in $(seq 1 40); do
  xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic && break
  sleep 0.05
done
xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic || fail "the window did not minimise"
sleep 1
audio=$(thread_by_name "$pid" SDLAudio)
total0=$(cpu_ticks "$pid"); audio0=$(cpu_ticks "$pid" "$audio")
sleep "$minimised_seconds"
total1=$(cpu_ticks "$pid"); audio1=$(cpu_ticks "$pid" "$audio")
awk -v t0="$total0" -v t1="$total1" -v a0="$audio0" -v a1="$audio1" -v hz="$hz" -v s="$minimised_seconds" 'BEGIN {
  printf "minimised_seconds=%d\nminimised_core_percent=%.2f\nminimised_music_core_percent=%.2f\n", s,
         (t1 - t0) / hz / s * 100, (a1 - a0) / hz / s * 100 }'

kill -TERM "$pid"
wait_end 100
echo "demo_exit=$status"
