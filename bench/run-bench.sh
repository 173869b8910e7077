#!/usr/bin/env bash
# run-bench.sh -- the demo's benchmarks, run one after another on private Xvfb displays with Mesa's software
# renderer at 640 x 480; prints one table whose rows with a target end in "holds" or "MISSES".
# Usage: bench/run-bench.sh BUILD_DIR    (make bench). SWITCH_RUNS and FRAME_ROUNDS set how often each is repeated.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
display="$here/../tests/with-display.sh"
out=$(mktemp -d /tmp/vz-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT
switch_runs=${SWITCH_RUNS:-3}
frame_rounds=${FRAME_ROUNDS:-5}
run="$build/run"
tune=$(awk '$1 == "tune" {print $2}' "$here/../data/files.txt")
[ -f "$run/$tune" ] || { echo "run-bench.sh: no tune in $run (make assets)" >&2; exit 2; }

# Values of key $2 in result file $1, one a line.
values() { grep "^$2=" "$out/$1" | cut -d= -f2; }
# The last value of key $2 in result file $1.
value() { values "$1" "$2" | tail -1; }
# Median and largest of the numbers on standard input: "median max".
median_max() { sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%s %s", v[int((NR + 1) / 2)], v[NR]; else printf "- -" }'; }
# "holds" when awk's condition $1 is true, "MISSES" otherwise.
verdict() { awk "BEGIN { exit !($1) }" && echo holds || echo MISSES; }
# Runs one step quietly; its standard error goes to a log that is shown when it fails. The one-minute load at its start
# is kept beside its result.
step() {
  local name=$1; shift
  echo "  $name ..." >&2
  cut -d' ' -f1 /proc/loadavg >"$out/$name.load"
  "$@" >"$out/$name" 2>"$out/$name.log" || { echo "run-bench.sh: $name failed:" >&2; tail -20 "$out/$name.log" >&2; }
}

echo "Measuring (about three minutes) ..." >&2
step frame "$display" -- "$build/vz-bench-frame" "$run" "$frame_rounds"
for ((i = 1; i <= switch_runs; i++)); do
  step "switch_no_$i" "$display" --wm -- env LP_NUM_THREADS=2 "$build/vz-bench-switch" "$run" no 6
  step "switch_yes_$i" "$display" --wm -- env LP_NUM_THREADS=2 "$build/vz-bench-switch" "$run" yes 6
done
cat "$out"/switch_no_* >"$out/switch_no"
cat "$out"/switch_yes_* >"$out/switch_yes"
step desktop "$display" --wm -- bash "$here/desktop_figures.sh" "$build"
step heap "$display" --wm -- bash "$here/heap_kinds.sh" "$build"
# The openings timed from outside, and the frame rate, on two cores: display, window manager and demo all pinned.
# Interleaved with them, fullscreen openings with every picture put on the screen logged: 10 in each of two runs.
for ((i = 1; i <= switch_runs; i++)); do
  step "opening_$i" taskset -c 0,1 "$display" --wm -- env LP_NUM_THREADS=2 bash "$here/open_figures.sh" "$build" 5
  [ "$i" -le 2 ] && step "partial_$i" taskset -c 0,1 "$display" --wm -- env LP_NUM_THREADS=2 OPENINGS=10 MEASURE=1 \
    bash "$here/../tests/fullscreen_run.sh" "$build"
done
cat "$out"/opening_? >"$out/opening"
cat "$out"/partial_? >"$out/partial"
step frame_two taskset -c 0,1 "$display" -- env LP_NUM_THREADS=2 "$build/vz-bench-frame" "$run" "$frame_rounds"
# The demo's music calls and libopenmpt alone at the same pace, taking turns.
for ((i = 1; i <= 3; i++)); do
  step "music_$i" "$build/vz-bench-music" "$run" 8
  step "alone_$i" "$build/vz-bench-music" "$run" 8 alone
done
cat "$out"/music_? >"$out/music"
cat "$out"/alone_? >"$out/alone"
# The readers and their floors take turns in random order, several times over; the table gives each one's median.
[ -x "$build/bench_dib_image" ] && step reader "$build/bench_dib_image" --benchmark_format=csv \
  --benchmark_repetitions="${READER_RUNS:-7}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2

# Switch times by direction: a windowed start's odd switches go to fullscreen, a fullscreen start's to a window.
awk -F= '/^switch_ms=/ { n++; print $2 > (n % 2 ? "'"$out"'/to_full" : "'"$out"'/to_window") }' "$out/switch_no"
awk -F= '/^switch_ms=/ { n++; print $2 > (n % 2 ? "'"$out"'/to_window" : "'"$out"'/to_full") }' "$out/switch_yes"
read -r start_no start_no_max < <(values switch_no start_ms | median_max)
read -r start_yes start_yes_max < <(values switch_yes start_ms | median_max)
read -r to_full to_full_max < <(median_max <"$out/to_full")
read -r to_window to_window_max < <(median_max <"$out/to_window")

# The openings seen from outside (median over every run and round): a fullscreen one against its windowed twin.
read -r out_no out_no_max < <(values opening no_start_ms | median_max)
read -r out_yes out_yes_max < <(values opening yes_start_ms | median_max)
read -r out_full out_full_max < <( (values opening no_to_full_ms; values opening yes_to_full_ms) | median_max)
read -r out_window out_window_max < <( (values opening no_to_window_ms; values opening yes_to_window_ms) | median_max)
read -r out_round out_round_max < <(values opening no_round_trip_ms | median_max)
# The lowest and highest load at the start of the steps whose names begin with $1.
loads() { cat "$out/$1"*.load 2>/dev/null | sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) printf "load %s-%s", low, high }'; }
# The difference $1 - $2 of two figures, or "?" when one is missing.
minus() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && a != "-" && b != "" && b != "-") printf "%.1f", a - b; else printf "?" }'; }
yes_over_no=$(minus "$out_yes" "$out_no"); full_over_window=$(minus "$out_full" "$out_window")
ratio_two=$(value frame_two frame_ratio); demo_fps_two=$(value frame_two demo_fps); bare_fps_two=$(value frame_two bare_fps)

demo_fps=$(value frame demo_fps); bare_fps=$(value frame bare_fps); ratio=$(value frame frame_ratio)
paced_fps=$(value frame paced_fps); refresh_hz=$(value frame refresh_hz)
paced_ratio=$(awk -v a="${paced_fps:-0}" -v b="${refresh_hz:-0}" 'BEGIN { if (b) printf "%.3f", a / b; else printf "?" }')
own=$(value frame render_own_allocs_per_frame); other=$(value frame render_other_allocs_per_frame)
all=$(value frame process_allocs_per_frame)
minimised=$(value desktop minimised_core_percent); minimised_music=$(value desktop minimised_music_core_percent)
demo_peak=$(value desktop demo_peak_kib); minimal_peak=$(value desktop minimal_peak_kib)
read -r music _ < <(values music music_core_percent | median_max)
read -r alone _ < <(values alone alone_core_percent | median_max)
music_over_alone=$(awk -v a="$music" -v b="$alone" 'BEGIN { if (a != "-" && b != "-" && b > 0) printf "%.2f", a / b; else printf "?" }')
partial=$(values partial partial_frames | awk '{ n += $1 } END { print NR ? n : "?" }')
partial_openings=$(values partial openings | awk '{ n += $1 } END { print n + 0 }')
music_latency=$(value music music_latency_ms)
music_frames=$(value music music_buffer_frames); drawing_music=$(value desktop drawing_music_core_percent)
music_audio=$(value music music_audio_seconds); music_wall=$(value music music_wall_seconds)
# Paced when the sound took about as long to write as it lasts; otherwise the figure is not a real-time one.
music_paced=$(awk -v a="${music_audio:-0}" -v w="${music_wall:-0}" 'BEGIN { print (a > 0 && w >= 0.9 * a) ? 1 : 0 }')
# Median microseconds per load of the reader benchmark $1 (e.g. Ours/TrueColour24).
reader_us() { awk -F, -v n="\"$1_median\"" '$1 == n && $3 != "" { printf "%.0f", $3 }' "$out/reader" 2>/dev/null; }
# Time of our reader over another's on one file, from the reader benchmark.
reader_ratio() { awk -v a="$(reader_us "$1")" -v b="$(reader_us "$2")" 'BEGIN { if (a && b) printf "%.2f", a / b; else printf "?" }'; }
# The reader benchmark $1's time, or the reason it gave for refusing the file.
reader_shown() {
  local us; us=$(reader_us "$1")
  [ -n "$us" ] && { echo "$us us"; return; }
  awk -F, -v n="\"$1\"" '$1 == n && $9 == "true" { gsub(/"/, "", $10); print "refuses (" $10 ")"; exit }' "$out/reader"
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
above=$(awk -v a="${demo_peak:-0}" -v b="${minimal_peak:-0}" 'BEGIN { printf "%.1f", (a - b) / 1024 }')
# Resident memory of kind $1 (smaps_kinds.awk) in the demo and the minimal window, and the demo's extra in MiB.
rss_kind() {
  local d m; d=$(value desktop "demo_rss_$1_kib"); m=$(value desktop "minimal_rss_$1_kib")
  awk -v d="${d:-0}" -v m="${m:-0}" 'BEGIN { printf "%.1f MiB|%.1f MiB|%+.1f MiB", d / 1024, m / 1024, (d - m) / 1024 }'
}
heap_kib() { local v; v=$(value heap "heap_$1_kib"); echo "${v:-0}"; }
own_heap=$(( $(heap_kib ours) + $(heap_kib textures) ))
textures_real=$(value heap textures_real_kib)
own_above=$(awk -v a="$own_heap" -v b="${textures_real:-0}" 'BEGIN { printf "%.1f", (a - b) / 1024 }')

row() { printf '%-54s %-16s %-16s %-18s %-12s %s\n' "$@"; }
echo
echo "Benchmarks: $(value frame renderer), Xvfb, 640 x 480, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)" \
  "at the start; $(date -u '+%Y-%m-%d %H:%M UTC')"
row "Measure" "Demo" "Reference" "Figure" "Target" "Verdict"
row "Unpaced frame rate: RenderFrame + swap / clear + swap" "${demo_fps:-?} fps" "${bare_fps:-?} fps" "${ratio:-?}" ">= 0.35" \
    "$(verdict "${ratio:-0} >= 0.35")"
row "Paced frame rate, no vsync, 5 s / refresh rate" "${paced_fps:-?} fps" "${refresh_hz:-?} Hz" "${paced_ratio}" \
    "< 1.5" "$(verdict "${paced_ratio/\?/9} < 1.5")"
row "Allocations per frame by our code in RenderFrame" "${own:-?}" "" "${own:-?} per frame" "0" \
    "$(verdict "${own:-1} == 0")"
row "  (driver's allocations inside RenderFrame)" "${other:-?}" "" "per frame" "" ""
row "  (all threads, frame and swap)" "${all:-?}" "" "per frame" "" ""
row "Answer No -> first frame, 2 threads (median, max)" "${start_no} ms" "" "max ${start_no_max} ms" "< 250 ms" \
    "$(verdict "${start_no:-999} < 250")"
row "Answer Yes -> first frame, 2 threads (median, max)" "${start_yes} ms" "" "max ${start_yes_max} ms" "< 250 ms" \
    "$(verdict "${start_yes:-999} < 250")"
row "F1 window -> fullscreen, 2 threads (median, max)" "${to_full} ms" "" "max ${to_full_max} ms" "< 250 ms" \
    "$(verdict "${to_full:-999} < 250")"
row "F1 fullscreen -> window, 2 threads (median, max)" "${to_window} ms" "" "max ${to_window_max} ms" "< 250 ms" \
    "$(verdict "${to_window:-999} < 250")"
row "Outside, 2 cores: answer No -> first frame (median)" "${out_no} ms" "" "max ${out_no_max} ms" "" ""
row "Outside, 2 cores: answer Yes -> first frame (median)" "${out_yes} ms" "" "max ${out_yes_max} ms" "" ""
row "  fullscreen opening over windowed: Yes - No" "${yes_over_no} ms" "" "$(loads opening_)" "<= 30 ms" \
    "$(verdict "${yes_over_no/\?/999} <= 30")"
row "Outside, 2 cores: F1 window -> fullscreen frame" "${out_full} ms" "" "max ${out_full_max} ms" "" ""
row "Outside, 2 cores: F1 fullscreen -> window frame" "${out_window} ms" "" "max ${out_window_max} ms" "" ""
row "  fullscreen opening over windowed: F1 each way" "${full_over_window} ms" "" "$(loads opening_)" "<= 30 ms" \
    "$(verdict "${full_over_window/\?/999} <= 30")"
row "Outside, 2 cores: F1, fullscreen frame, F1, window frame" "${out_round} ms" "" "max ${out_round_max} ms" \
    "< 250 ms" "$(verdict "${out_round/-/999} < 250")"
row "Outside, 2 cores: partial frames in fullscreen openings" "${partial}" "" \
    "in ${partial_openings}, $(loads partial_)" "0 in 20" "$(verdict "${partial/\?/1} == 0 && ${partial_openings} >= 20")"
row "Frame rate on 2 cores: RenderFrame + swap / clear + swap" "${demo_fps_two:-?} fps" "${bare_fps_two:-?} fps" \
    "${ratio_two:-?}" "" ""
row "Processor time minimised, 10 s (music included)" "${minimised:-?} %" "" "music ${minimised_music:-?} %" \
    "< 2 %" "$(verdict "${minimised:-99} < 2")"
row "Peak resident memory vs one lit textured quad" "$(mib "${demo_peak:-0}")" "$(mib "${minimal_peak:-0}")" \
    "+${above} MiB" "<= +8 MiB" "$(verdict "${minimal_peak:-0} > 0 && ${above} <= 8")"
for kind in llvm heap anonymous mesa openmpt fonts files sdl stacks; do
  IFS='|' read -r demo_kind minimal_kind extra_kind < <(rss_kind "$kind")
  row "  resident after start-up: $kind" "$demo_kind" "$minimal_kind" "$extra_kind" "" ""
done
row "Heap at its peak: ours + textures / their texels" "$(mib "$own_heap")" "$(mib "${textures_real:-0}")" \
    "+${own_above} MiB" "<= 4 MiB" "$(verdict "${textures_real:-0} > 0 && ${own_above} <= 4")"
printf '%-54s %s\n' "  heap at its peak, the rest" "tune $(mib "$(heap_kib tune)"), font lists $(mib "$(heap_kib font_lists)"),\
 fontconfig $(mib "$(heap_kib fontconfig)"), the driver's $(mib "$(heap_kib driver)")"
row "Music, paced: ${music_frames:-?}-frame buffer, ${music_latency:-?} ms" "${music:-?} %" "${alone:-?} %" \
    "${music_over_alone} x alone" "<= 1.2" "$(verdict "${music_paced} && ${music_over_alone/\?/99} <= 1.2")"
row "  (the demo's music calls / libopenmpt alone, same pace)" "" "" "$(loads music_)" "" ""
row "  music while the demo draws" "${drawing_music:-?} %" "" "of one core" "< 0.3 %" \
    "$(verdict "${drawing_music:-99} < 0.3")"
row "  music while the demo is minimised" "${minimised_music:-?} %" "" "of one core" "< 0.3 %" \
    "$(verdict "${minimised_music:-99} < 0.3")"
if [ -s "$out/reader" ]; then
  true_colour=$(reader_ratio Ours/TrueColour24 ReadFile/TrueColour24)
  row "BMP reader, 24-bit 1024 x 1024: ours / reading the file" "$(reader_shown Ours/TrueColour24)" \
      "$(reader_shown ReadFile/TrueColour24)" "${true_colour}" "<= 1.5" "$(verdict "${true_colour/\?/99} <= 1.5")"
  # Against the best of the other readers that run here (stb_image, SDL_LoadBMP; gdk-pixbuf is not built in) on
  # each file: the fastest that reads it.
  for file in TrueColour24 RunLength8Smooth RunLength8Dithered; do
    best=""; best_us=""
    for other in Stb Sdl; do
      us=$(reader_us "$other/$file")
      [ -n "$us" ] && { [ -z "$best_us" ] || [ "$us" -lt "$best_us" ]; } && { best=$other; best_us=$us; }
    done
    label=$(echo "$file" | sed 's/TrueColour24/24-bit/; s/RunLength8Smooth/RLE8 smooth/; s/RunLength8Dithered/RLE8 dithered/')
    ratio=$([ -n "$best" ] && reader_ratio "Ours/$file" "$best/$file" || echo "?")
    name=$(echo "${best:-none}" | sed 's/Stb/stb_image/; s/Sdl/SDL_LoadBMP/')
    row "BMP reader, $label 1024 x 1024: ours / best other ($name)" "$(reader_shown "Ours/$file")" \
        "${best_us:-?} us" "${ratio}" "<= 0.5" "$(verdict "${ratio/\?/99} <= 0.5")"
    for other in Stb Sdl; do
      [ "$other" = "$best" ] || row "  $(echo "$other" | sed 's/Stb/stb_image/; s/Sdl/SDL_LoadBMP/')" "" \
        "$(reader_shown "$other/$file")" "" "" ""
    done
  done
  for kind in Smooth Dithered; do
    runs=$(reader_ratio "Ours/RunLength8$kind" Memcpy/Picture)
    label=$(echo "$kind" | tr '[:upper:]' '[:lower:]')
    steps=$(awk -F, -v n="\"Ours/RunLength8${kind}_median\"" '$1 == n { gsub(/"/, "", $8); print $8 }' "$out/reader")
    # The dithered file's runs are too short for a copy's pace: it is shown beside memcpy without a target.
    if [ "$kind" = Smooth ]; then
      row "BMP reader, RLE8 $label 1024 x 1024: ours / memcpy" "$(reader_shown "Ours/RunLength8$kind")" \
          "$(reader_shown Memcpy/Picture)" "${runs}" "<= 3" "$(verdict "${runs/\?/99} <= 3")"
    else
      row "BMP reader, RLE8 $label 1024 x 1024: ours / memcpy" "$(reader_shown "Ours/RunLength8$kind")" \
          "$(reader_shown Memcpy/Picture)" "${runs}" "" ""
    fi
    row "  the $label file's steps for its 1048576 pixels" "${steps:-?}" "" "" "" ""
  done
fi

# The capture's memory with many frames drawn between two written ones.
bash "$here/capture_memory.sh" "$build"
# The page's rows (when make web built it): its frame rate beside the capture's, its first frame, its size.
bash "$here/web_figures.sh" "$build" "$build/../build-web"
# The whole demo's rows in the page: start and first frame beside the Linux build's, the tune's cost, the zip's size.
bash "$here/web_demo_figures.sh" "$build" "$build/../build-web"
