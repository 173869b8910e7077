#!/usr/bin/env bash
# soak.sh -- the soak runs of the demo, each on its own private display, side by side; prints one table whose rows
# end in "holds" or "MISSES". Usage: bench/soak/soak.sh BUILD_DIR    (make soak)
# Longer runs: SOAK_FRAMES (default 200000) frames, SOAK_SWITCHES (default 500) F1 switches between the two counts;
# multiples of 500 keep both counts at the same point of the scene's schedule.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
display="$here/../../tests/with-display.sh"
run="$build/run"
frames=${SOAK_FRAMES:-200000}
switches=${SOAK_SWITCHES:-500}
# The raw output of each run stays in the build folder for a closer look.
out="$build/soak"
rm -rf "$out"
mkdir -p "$out"
[ -f "$run/XMAS2.MOD" ] || { echo "soak.sh: no tune in $run (make assets)" >&2; exit 2; }
# The music plays in real time, as it would on a sound card.
quiet_audio=(env SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=186)

echo "Soaking: $frames frames and $switches F1 switches, side by side ..." >&2
start=$(date +%s)
"$display" -- "${quiet_audio[@]}" "$build/vz-soak-frames" "$run" "$frames" >"$out/frames" 2>"$out/frames.log" &
frames_pid=$!
"$display" --wm -- "${quiet_audio[@]}" "$build/vz-soak-switches" "$run" "$switches" >"$out/switches" \
  2>"$out/switches.log" &
switches_pid=$!
wait "$frames_pid"; frames_status=$?
wait "$switches_pid"; switches_status=$?
took=$(($(date +%s) - start))

value() { grep "^$2=" "$out/$1" | tail -1 | cut -d= -f2; }
# The value of field $3 on the line of $1 that starts with $2.
field() { grep "^$2" "$out/$1" | tail -1 | tr ' ' '\n' | grep "^$3=" | cut -d= -f2; }
verdict() { awk "BEGIN { exit !($1) }" && echo holds || echo MISSES; }
row() { printf '%-44s %-22s %-22s %-16s %s\n' "$@"; }

echo
echo "Soak: $(nproc) cores, Mesa llvmpipe on Xvfb, $took s in all; $(date -u '+%Y-%m-%d %H:%M UTC')"
row "Run" "After warm-up" "At the end" "Target" "Verdict"
growth=$(value frames rss_growth_kib)
row "$(value frames frames) frames at $(value frames fps) fps (cycle ends), exit $(value frames exit)" \
  "$(value frames rss_after_cycle_kib) KiB" "$(value frames rss_end_kib) KiB" "< 1024 KiB more" \
  "$(verdict "$frames_status == 0 && ${growth:-99999} < 1024") (+${growth:-?} KiB, heap +$(value frames heap_growth_kib) KiB)"
echo "  (resident memory at the later cycle ends: $(value frames rss_lowest_kib) to $(value frames rss_highest_kib) KiB;" \
  "each run's lines are in $out)"
for what in rss_kib trimmed_rss_kib heap_kib fds xwindows; do
  first=$(field switches first "$what"); last=$(field switches last "$what")
  case "$what" in
    rss_kib) target="< 1024 KiB more"; test="${last:-1} - ${first:-0} < 1024" ;;
    heap_kib | trimmed_rss_kib) target="(no target)"; test="" ;;
    *) target="no more"; test="${last:-1} <= ${first:-0}" ;;
  esac
  label="$what, $(value switches switches_compared) F1 switches apart"
  [ "$what" = rss_kib ] && label="$label, exit $(value switches exit)"
  if [ -n "$test" ]; then
    row "$label" "${first:-?}" "${last:-?}" "$target" "$(verdict "$switches_status == 0 && $test")"
  else
    row "$label" "${first:-?}" "${last:-?}" "$target" ""
  fi
done
