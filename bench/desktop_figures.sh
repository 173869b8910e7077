#!/usr/bin/env bash
# desktop_figures.sh -- the demo binary on a desktop with a window manager: peak memory beside a minimal GL window
# program (and both resident sets by kind of mapping), and processor time while minimised. Run on a display
# (tests/with-display.sh --wm); prints key=value lines.
# Usage: desktop_figures.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/script_lib.sh"
hz=$(getconf CLK_TCK)
# The music plays in real time, as it would on a sound card: without a delay of its own, SDL's disk output waits
# one device buffer's duration before each callback.
export SDL_DISKAUDIOFILE=/dev/null
unset SDL_DISKAUDIODELAY
running_seconds=${RUNNING_SECONDS:-5}
minimised_seconds=${MINIMISED_SECONDS:-10}
music_seconds=${MUSIC_SECONDS:-10}

# Nanoseconds that thread $2 of process $1 has spent on a processor.
thread_ns() { awk '{ print $1 }' /proc/"$1"/task/"$2"/schedstat; }
# The share of one core, in percent, of a thread that ran from $1 to $2 nanoseconds over $3 seconds.
core_percent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.3f", (b - a) / 1e9 / s * 100 }'; }

fail() { echo "error=$*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# The minimal program: same window size, same display, cleared and swapped.
"$build/vz-bench-minimal-gl" & pid=$!
wait_window "minimal GL" >/dev/null || fail "the minimal GL window did not appear"
sleep "$running_seconds"
echo "minimal_peak_kib=$(peak_rss_kib "$pid")"
awk -v prefix=minimal_rss_ -f "$here/smaps_kinds.awk" /proc/"$pid"/smaps
kill -TERM "$pid"; wait "$pid" 2>/dev/null
pid=

cd "$build/run" || fail "no run folder"
"$build/vornazava" & pid=$!
answer_box "Start FullScreen?" Escape || fail "no start question"
window=$(wait_window "VORNAZAVA2006 Demo") || fail "the demo window did not appear"
sleep "$running_seconds"
echo "demo_peak_kib=$(peak_rss_kib "$pid")"
awk -v prefix=demo_rss_ -f "$here/smaps_kinds.awk" /proc/"$pid"/smaps
running0=$(cpu_ticks "$pid"); sleep 2; running1=$(cpu_ticks "$pid")
echo "running_core_percent=$(awk -v a="$running0" -v b="$running1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz / 2 * 100 }')"
audio=$(thread_by_name "$pid" SDLAudio)
[ -n "$audio" ] || fail "no audio thread"
drawing0=$(thread_ns "$pid" "$audio"); sleep "$music_seconds"; drawing1=$(thread_ns "$pid" "$audio")
echo "drawing_music_core_percent=$(core_percent "$drawing0" "$drawing1" "$music_seconds")"

xdotool windowminimize "$window"
for _ in $(seq 1 40); do
  xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic && break
  sleep 0.05
done
xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic || fail "the window did not minimise"
sleep 1
total0=$(cpu_ticks "$pid"); audio0=$(thread_ns "$pid" "$audio")
sleep "$minimised_seconds"
total1=$(cpu_ticks "$pid"); audio1=$(thread_ns "$pid" "$audio")
awk -v t0="$total0" -v t1="$total1" -v hz="$hz" -v s="$minimised_seconds" 'BEGIN {
  printf "minimised_seconds=%d\nminimised_core_percent=%.2f\n", s, (t1 - t0) / hz / s * 100 }'
echo "minimised_music_core_percent=$(core_percent "$audio0" "$audio1" "$minimised_seconds")"

kill -TERM "$pid"
wait_end 100
echo "demo_exit=$status"
