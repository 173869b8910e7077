#!/usr/bin/env bash
# run-bench.sh -- the demo's benchmarks, run one after another on private Xvfb displays with Mesa's software
# renderer; prints one table whose rows are targets (ending in "holds" or "MISSES") or reports, each with its method.
# Whatever compares two things runs them in pairs taken in turn (A, B, A, B, ...), PAIRS of them (15), on two pinned
# cores unless the row says otherwise, and gives the median of the pairs' differences or ratios with their range.
# Usage: bench/run-bench.sh BUILD_DIR    (make bench). PAIRS, SWITCH_RUNS and MUSIC_SECONDS set how much is measured.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
display="$here/../tests/with-display.sh"
out=$(mktemp -d /tmp/vz-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT
pairs=${PAIRS:-15}
switch_runs=${SWITCH_RUNS:-3}
music_seconds=${MUSIC_SECONDS:-3}
run="$build/run"
tune=$(awk '$1 == "tune" {print $2}' "$here/../data/files.txt")
[ -f "$run/$tune" ] || { echo "run-bench.sh: no tune in $run (make assets)" >&2; exit 2; }
# The two cores that the pairs run on, display and window manager included; llvmpipe draws with two threads there.
pinned=(taskset -c 0,1)
two_cores="2 pinned cores"
present_sizes=(1280x720 1920x1080 2560x1440 3840x2160)

# Runs one step quietly; its standard error goes to a log that is shown when it fails. The one-minute load at its
# start and at its end is kept beside its result.
step() {
  local name=$1; shift
  echo "  $name ..." >&2
  cut -d' ' -f1 /proc/loadavg >>"$out/$name.load"
  "$@" >>"$out/$name" 2>>"$out/$name.log" || { echo "run-bench.sh: $name failed:" >&2; tail -20 "$out/$name.log" >&2; }
  cut -d' ' -f1 /proc/loadavg >>"$out/$name.load"
}
# Runs step $1 as one side of a pair whose figure is key $2: a run that gives none leaves KEY=- in its place, so that
# the pairs after it stay matched.
pair_step() {
  local name=$1 key=$2 before
  shift 2
  before=$(values "$out/$name" "$key" | wc -l)
  step "$name" "$@"
  [ "$(values "$out/$name" "$key" | wc -l)" -gt "$before" ] || echo "$key=-" >>"$out/$name"
}
# "median min max n" of the pairs of step $1: keys $2 and $3, mode ratio or difference.
pairs_of() { pair_values "$out/$1" "$2" "$3" "$4" | summary; }
# The load range of the steps whose names begin with $1.
loads() { load_range "$out/$1"*.load; }

started=$(date +%s)
echo "Measuring (about a quarter of an hour) ..." >&2
step frame "$display" -- "$build/vz-bench-frame" "$run"
for ((i = 1; i <= switch_runs; i++)); do
  step switch_no "${pinned[@]}" "$display" --wm -- env LP_NUM_THREADS=2 "$build/vz-bench-switch" "$run" no 6
  step switch_yes "${pinned[@]}" "$display" --wm -- env LP_NUM_THREADS=2 "$build/vz-bench-switch" "$run" yes 6
done
step desktop "$display" --wm -- bash "$here/desktop_figures.sh" "$build"
step heap "$display" --wm -- bash "$here/heap_kinds.sh" "$build"
# The openings timed from outside with the start-up's references, on two cores: display, window manager and programs
# all pinned. Then fullscreen openings with every picture put on the screen logged: 10 in each of two runs.
step opening "${pinned[@]}" "$display" --wm -- env LP_NUM_THREADS=2 bash "$here/open_figures.sh" "$build" 1 "$pairs"
for i in 1 2; do
  step partial "${pinned[@]}" "$display" --wm -- env LP_NUM_THREADS=2 OPENINGS=10 MEASURE=1 \
    bash "$here/../tests/fullscreen_run.sh" "$build"
done
# The fullscreen present at each screen size, beside one textured quad scaled to the screen.
for size in "${present_sizes[@]}"; do
  step "present_$size" "${pinned[@]}" "$display" --size "$size" -- env LP_NUM_THREADS=2 \
    bash "$here/present_figures.sh" "$build" "$pairs"
done
# The demo's music calls and libopenmpt alone at the same pace, in turn.
for ((i = 1; i <= pairs; i++)); do
  pair_step music music_core_percent "${pinned[@]}" "$build/vz-bench-music" "$run" "$music_seconds"
  pair_step music alone_core_percent "${pinned[@]}" "$build/vz-bench-music" "$run" "$music_seconds" alone
done
# The readers in turn, one round of every reader and file in each run.
for ((i = 1; i <= pairs; i++)); do
  step "reader_$i" "${pinned[@]}" "$build/bench_dib_image" --benchmark_format=csv --benchmark_min_time=0.1
done
# The capture on every core of the machine.
step capture bash "$here/capture_figures.sh" "$build" "$pairs"
# The web builds' rows: each web script measures in its own way (pairs taken in turn where it compares) and prints its
# finished rows with target_row and report_row from bench/bench_lib.sh; they are shown at the end of the table. One
# line for each script goes here, in the form
#   bash "$here/web_figures.sh" "$build" "$pairs" >>"$web_rows" 2>>"$out/web.log"
web_rows="$out/web_rows"
: >"$web_rows"
# The page's rows (when make web built it): its frame rate beside the capture's, its first frame, its size.
bash "$here/web_figures.sh" "$build" "$build/../build-web" >>"$web_rows" 2>>"$out/web.log"
# The whole demo's rows in the page: start and first frame beside the Linux build's, the tune's cost, the zip's size.
bash "$here/web_demo_figures.sh" "$build" "$build/../build-web" >>"$web_rows" 2>>"$out/web.log"
# (end of the web builds' lines)

# Switch times by direction: a windowed start's odd switches go to fullscreen, a fullscreen start's to a window.
awk -F= '/^switch_ms=/ { n++; print $2 > (n % 2 ? "'"$out"'/to_full" : "'"$out"'/to_window") }' "$out/switch_no"
awk -F= '/^switch_ms=/ { n++; print $2 > (n % 2 ? "'"$out"'/to_window" : "'"$out"'/to_full") }' "$out/switch_yes"

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
# Resident memory of kind $1 (smaps_kinds.awk) in the demo and the minimal window, and the demo's extra in MiB.
rss_kind() {
  local d m; d=$(value "$out/desktop" "demo_rss_$1_kib"); m=$(value "$out/desktop" "minimal_rss_$1_kib")
  awk -v d="${d:-0}" -v m="${m:-0}" 'BEGIN { printf "%.1f MiB, minimal %.1f MiB, %+.1f MiB", d / 1024, m / 1024, (d - m) / 1024 }'
}
heap_kib() { local v; v=$(value "$out/heap" "heap_$1_kib"); echo "${v:-0}"; }

echo
echo "Benchmarks: $(value "$out/frame" renderer), Xvfb, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at" \
  "the end; $(date -u '+%Y-%m-%d %H:%M UTC'); measured in $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s"
printf '%-7s %-76s %-26s %-10s %s\n' Kind Measure "Figure" Target Verdict

echo "-- opening and switching, seen from outside (openbox, 640 x 480 window, 1024 x 768 screen)"
read -r m lo hi n < <(pairs_of opening yes_start_ms no_start_ms difference)
target_row "Answer Yes - answer No, to the first frame shown" "$(shown "$m" "$lo" "$hi" " ms")" "<= 30 ms" \
  "$(verdict "$m" "<=" 30)" "$(pairs_method "$n" "No, Yes" "$two_cores" "differences" "$(loads opening)")"
read -r m lo hi n < <( (pair_values "$out/opening" no_to_full_ms no_to_window_ms difference
  pair_values "$out/opening" yes_to_full_ms yes_to_window_ms difference) | summary)
target_row "F1 to fullscreen - F1 to the window, each to its first frame" "$(shown "$m" "$lo" "$hi" " ms")" \
  "<= 30 ms" "$(verdict "$m" "<=" 30)" \
  "$(pairs_method "$n" "the two switches of one round" "$two_cores" "differences" "$(loads opening)")"
read -r m lo hi n < <(values "$out/opening" no_round_trip_ms | summary)
target_row "F1 round trip from a window: F1, fullscreen frame, F1, window frame" "$(shown "$m" "$lo" "$hi" " ms")" \
  "< 250 ms" "$(verdict "$m" "<" 250)" "$n rounds, $two_cores, median with the range, $(loads opening)"
partial=$(values "$out/partial" partial_frames | awk '{ n += $1 } END { print NR ? n : "?" }')
openings=$(values "$out/partial" openings | awk '{ n += $1 } END { print n + 0 }')
target_row "Partial frames in fullscreen openings" "$partial in $openings openings" "0 in 20" \
  "$([ "$partial" = 0 ] && [ "$openings" -ge 20 ] && echo holds || echo MISSES)" \
  "every picture put on the screen logged, $two_cores, $(loads partial)"
for answer in No Yes; do
  read -r m lo hi n < <(values "$out/opening" "${answer,,}_start_ms" | summary)
  report_row "  answer $answer -> first frame shown" "$(shown "$m" "$lo" "$hi" " ms")" ""
done

echo "-- opening and switching, timed inside the program (its calls until the frame is out)"
for kind in no yes; do
  read -r m lo hi n < <(values "$out/switch_$kind" start_ms | summary)
  label=$([ "$kind" = no ] && echo "Answer No" || echo "Answer Yes")
  target_row "$label -> first frame" "$(shown "$m" "$lo" "$hi" " ms")" "< 250 ms" "$(verdict "$m" "<" 250)" \
    "$n runs, No and Yes in turn, $two_cores, median with the range, $(loads switch_)"
done
for way in to_full to_window; do
  read -r m lo hi n < <(summary <"$out/$way")
  label=$([ "$way" = to_full ] && echo "F1 window -> fullscreen" || echo "F1 fullscreen -> window")
  target_row "$label" "$(shown "$m" "$lo" "$hi" " ms")" "< 250 ms" "$(verdict "$m" "<" 250)" \
    "$n switches, $two_cores, median with the range, $(loads switch_)"
done

echo "-- the fullscreen present's cost per frame / one textured quad scaled to the screen (no window manager)"
for size in "${present_sizes[@]}"; do
  read -r m lo hi n < <(pairs_of "present_$size" present_ms quad_ms ratio)
  read -r pm _ < <(values "$out/present_$size" present_ms | summary)
  read -r qm _ < <(values "$out/present_$size" quad_ms | summary)
  target_row "Present at ${size/x/ x } ($pm ms / $qm ms a frame)" "$(shown "$m" "$lo" "$hi" "x")" "<= 1.25x" \
    "$(verdict "$m" "<=" 1.25)" "$(pairs_method "$n" "present, quad; 30 frames each" "$two_cores" "ratios" \
    "$(loads "present_$size")")"
done

echo "-- start-up, seen from outside (openbox)"
read -r m lo hi n < <(pairs_of opening no_launch_ms bare_box_ms ratio)
read -r dm _ < <(values "$out/opening" no_launch_ms | summary)
read -r bm _ < <(values "$out/opening" bare_box_ms | summary)
report_row "Launch -> start question shown / the same box alone ($dm / $bm ms)" "$(shown "$m" "$lo" "$hi" "x")" \
  "$(pairs_method "$n" "demo, box alone" "$two_cores" "ratios" "$(loads opening)")"
read -r m lo hi n < <(pairs_of opening no_start_ms bare_window_ms ratio)
read -r bm _ < <(values "$out/opening" bare_window_ms | summary)
read -r dm _ < <(values "$out/opening" no_start_ms | summary)
report_row "Answer No -> first frame / a bare SDL2 GL window's launch -> first frame ($dm / $bm ms)" \
  "$(shown "$m" "$lo" "$hi" "x")" "$(pairs_method "$n" "demo, bare window" "$two_cores" "ratios" "$(loads opening)")"

echo "-- the frame capture (every core of the machine, no pinning)"
threads=$(value "$out/capture" png_threads)
read -r m lo hi n < <(pairs_of capture png_threads_fps png_one_fps ratio)
read -r tm _ < <(values "$out/capture" png_threads_fps | summary)
read -r om _ < <(values "$out/capture" png_one_fps | summary)
target_row "PNG frames/s on ${threads:-?} threads / on one ($tm / $om fps)" "$(shown "$m" "$lo" "$hi" "x")" ">= 4x" \
  "$(verdict "$m" ">=" 4)" "$(pairs_method "$n" "one thread, threads; 60 frames" "all $(nproc) cores" "ratios" \
  "$(loads capture)")"
read -r m lo hi n < <(pairs_of capture video_alone_s video_capture_s ratio)
read -r cm _ < <(values "$out/capture" video_capture_s | summary)
read -r am _ < <(values "$out/capture" video_alone_s | summary)
target_row "--video speed / ffmpeg alone on the same frames from a pipe ($cm / $am s)" \
  "$(shown "$m" "$lo" "$hi" "x")" ">= 0.85x" "$(verdict "$m" ">=" 0.85)" \
  "$(pairs_method "$n" "capture, ffmpeg; $(value "$out/capture" video_frames) frames, whole runs" \
    "all $(nproc) cores" "ratios of ffmpeg's time to the capture's" "$(loads capture)")"

read -r m lo hi n < <(values "$out/capture" video_one_frame_s | summary)
report_row "  a one-frame video, what every video costs (start-up, the scene, the tune's start, ffmpeg's start and end)" \
  "$(shown "$m" "$lo" "$hi" " s")" "$n runs, one after each pair"

# The capture's memory with many frames drawn between two written ones.
bash "$here/capture_memory.sh" "$build"

echo "-- frames, memory and processor time (640 x 480 window)"
paced_fps=$(value "$out/frame" paced_fps); refresh_hz=$(value "$out/frame" refresh_hz)
paced_ratio=$(awk -v a="${paced_fps:-0}" -v b="${refresh_hz:-0}" 'BEGIN { if (b) printf "%.3f", a / b; else printf "-" }')
target_row "Paced frame rate without vsync / the refresh rate" "$paced_ratio (${paced_fps:-?} fps, ${refresh_hz:-?} Hz)" \
  "< 1.5" "$(verdict "$paced_ratio" "<" 1.5)" "5 s of frames, $(loads frame)"
own=$(value "$out/frame" render_own_allocs_per_frame)
target_row "Allocations per frame by our code in RenderFrame" "${own:-?}" "0" "$(verdict "${own:--}" "==" 0)" \
  "a whole cycle of 3000 frames counted after one cycle of warming up"
report_row "  the driver's allocations inside RenderFrame, per frame" "$(value "$out/frame" render_other_allocs_per_frame)"
report_row "  all threads' allocations, frame and swap, per frame" "$(value "$out/frame" process_allocs_per_frame)"
minimised=$(value "$out/desktop" minimised_core_percent)
target_row "Processor time minimised, music included" "${minimised:-?} % of one core" "< 2 %" \
  "$(verdict "${minimised:--}" "<" 2)" "10 s minimised, $(loads desktop)"
demo_peak=$(value "$out/desktop" demo_peak_kib); minimal_peak=$(value "$out/desktop" minimal_peak_kib)
above=$(awk -v a="${demo_peak:-0}" -v b="${minimal_peak:-0}" 'BEGIN { if (b > 0) printf "%.1f", (a - b) / 1024; else printf "-" }')
target_row "Peak resident memory over one lit textured quad's program" \
  "+$above MiB ($(mib "${demo_peak:-0}") / $(mib "${minimal_peak:-0}"))" "<= +8 MiB" "$(verdict "$above" "<=" 8)" \
  "after 5 s of frames each"
for kind in llvm heap anonymous mesa openmpt fonts files sdl stacks; do
  report_row "  resident after start-up: $kind" "$(rss_kind "$kind")"
done
own_heap=$(( $(heap_kib ours) + $(heap_kib textures) ))
textures_real=$(value "$out/heap" textures_real_kib)
own_above=$(awk -v a="$own_heap" -v b="${textures_real:-0}" 'BEGIN { if (b > 0) printf "%.1f", (a - b) / 1024; else printf "-" }')
target_row "Heap at its peak: ours + textures over their texels" "+$own_above MiB ($(mib "$own_heap"))" "<= +4 MiB" \
  "$(verdict "$own_above" "<=" 4)" "heaptrack"
report_row "  heap at its peak, the rest" "tune $(mib "$(heap_kib tune)"), font lists $(mib "$(heap_kib font_lists)"),\
 fontconfig $(mib "$(heap_kib fontconfig)"), the driver's $(mib "$(heap_kib driver)")"

echo "-- music"
read -r m lo hi n < <(pairs_of music music_core_percent alone_core_percent ratio)
paced=$(paste -d' ' <(values "$out/music" music_audio_seconds) <(values "$out/music" music_wall_seconds) \
  | awk '$1 > 0 && $2 < 0.9 * $1 { bad++ } END { print bad ? 0 : 1 }')
target_row "Music, paced: the demo's calls / libopenmpt alone ($(value "$out/music" music_buffer_frames)-frame buffer)" \
  "$(shown "$m" "$lo" "$hi" "x")" "<= 1.2x" "$([ "$paced" = 1 ] && verdict "$m" "<=" 1.2 || echo "MISSES (not paced)")" \
  "$(pairs_method "$n" "the demo's, alone; ${music_seconds} s of sound each" "$two_cores" "ratios of processor time" \
    "$(loads music)")"
drawing_music=$(value "$out/desktop" drawing_music_core_percent)
target_row "  music while the demo draws" "${drawing_music:-?} % of one core" "< 0.3 %" \
  "$(verdict "${drawing_music:--}" "<" 0.3)" "the audio thread over 10 s"
minimised_music=$(value "$out/desktop" minimised_music_core_percent)
target_row "  music while the demo is minimised" "${minimised_music:-?} % of one core" "< 0.3 %" \
  "$(verdict "${minimised_music:--}" "<" 0.3)" "the audio thread over 10 s"

echo "-- the BMP reader, 1024 x 1024 files, against the best other reader of each file (stb_image, SDL_LoadBMP)"
# The microseconds of one load of benchmark $1 (e.g. Ours/TrueColour24) in each run, as key=value lines ("-" for a
# run that refused the file or gave nothing).
reader_lines() {
  local i
  for ((i = 1; i <= pairs; i++)); do
    awk -F, -v n="\"$1\"" '$1 == n { print ($9 == "true" ? "-" : $3) }' "$out/reader_$i" 2>/dev/null | sed "s|^|$1=|" |
      one_value "$1"
  done
}
for file in TrueColour24 RunLength8Smooth RunLength8Dithered; do
  for reader in Ours Stb Sdl; do reader_lines "$reader/$file"; done >"$out/reader_$file"
  best=""; best_us=""
  for other in Stb Sdl; do
    read -r us _ < <(values "$out/reader_$file" "$other/$file" | summary)
    [ "$us" != - ] && { [ -z "$best_us" ] || awk -v a="$us" -v b="$best_us" 'BEGIN { exit !(a < b) }'; } &&
      { best=$other; best_us=$us; }
  done
  label=$(echo "$file" | sed 's/TrueColour24/24-bit/; s/RunLength8Smooth/RLE8 smooth/; s/RunLength8Dithered/RLE8 dithered/')
  name=$(echo "${best:-none}" | sed 's/Stb/stb_image/; s/Sdl/SDL_LoadBMP/')
  read -r m lo hi n < <(pair_values "$out/reader_$file" "Ours/$file" "$best/$file" ratio | summary)
  read -r ours _ < <(values "$out/reader_$file" "Ours/$file" | summary)
  target_row "BMP reader, $label: ours / $name (${ours} / ${best_us:-?} us)" "$(shown "$m" "$lo" "$hi" "x")" \
    "<= 0.5x" "$(verdict "$m" "<=" 0.5)" "$(pairs_method "$n" "every reader on every file in each run" \
    "$two_cores" "ratios" "$(loads reader_)")"
done

if [ -s "$web_rows" ]; then
  echo "-- the web builds"
  cat "$web_rows"
fi
