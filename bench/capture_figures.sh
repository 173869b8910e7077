#!/usr/bin/env bash
# capture_figures.sh -- the frame capture's speed, in pairs taken in turn: PNG files on the encoding threads against
# the one-thread path (frames per second), and the video against ffmpeg alone encoding the same frames and sound from
# a pipe with the same arguments (seconds, whole runs), with the time of a one-frame video beside them. Prints key=value lines, one of each key a pair.
# Usage: capture_figures.sh BUILD_DIR [PAIRS]   (PNG_FRAMES and VIDEO_FRAMES set the lengths)
set -u
build=$(cd "$1" && pwd)
pairs=${2:-15}
png_frames=${PNG_FRAMES:-60}
video_frames=${VIDEO_FRAMES:-300}
capture="$build/vornazava-capture"
work=$(mktemp -d /tmp/vz-capture-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/bench_lib.sh"
cd "$build/run" || { echo "error=no run folder"; exit 1; }
# The capture draws off-screen, as it does without a display.
unset DISPLAY WAYLAND_DISPLAY

# Seconds since the epoch, to the nanosecond.
now() { date +%s.%N; }
# Seconds since the time $1 (from now), to the millisecond.
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
# The frames per second that a finished capture reports on standard error (file $1).
reported_fps() { sed -n 's/.*(\([0-9.]*\) fps).*/\1/p' "$1" | tail -1; }

for ((i = 1; i <= pairs; i++)); do
  rm -rf "$work/png"
  { VORNAZAVA_CAPTURE_THREADS=1 "$capture" --frames "1-$png_frames" --png "$work/png" 2>"$work/log" &&
    echo "png_one_fps=$(reported_fps "$work/log")"; } | one_value png_one_fps
  rm -rf "$work/png"
  { "$capture" --frames "1-$png_frames" --png "$work/png" 2>"$work/log" &&
    echo "png_threads_fps=$(reported_fps "$work/log")"; } | one_value png_threads_fps
done
echo "png_threads=$(nproc)"

# The video's ffmpeg once through a stand-in that keeps its arguments and what it is sent: the frames on its standard
# input and the sound on its descriptor 3 (or, where the sound is a file, that file).
command -v ffmpeg >/dev/null || { echo "error=no ffmpeg"; exit 0; }
mkdir -p "$work/tools"
real_ffmpeg=$(command -v ffmpeg)
cat >"$work/tools/ffmpeg" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$work/arguments"
for word in "\$@"; do case "\$word" in file:*.wav) cp "\${word#file:}" "$work/tune.wav" ;; esac; done
if [ -e /dev/fd/3 ]; then
  tee "$work/frames.raw" | "$real_ffmpeg" "\$@" 3< <(tee "$work/sound.raw" <&3)
else
  tee "$work/frames.raw" | "$real_ffmpeg" "\$@"
fi
EOF
chmod +x "$work/tools/ffmpeg"
PATH="$work/tools:$PATH" "$capture" --frames "1-$video_frames" --video "$work/kept.mp4" 2>"$work/log" \
  || { echo "error=the video could not be made: $(tail -1 "$work/log")"; exit 0; }
# The same words with the kept sound and another output file.
mapfile -t words <"$work/arguments"
for ((w = 0; w < ${#words[@]}; w++)); do
  case "${words[w]}" in
    file:*.wav) words[w]="file:$work/tune.wav" ;;
    file:*) words[w]="file:$work/alone.mp4" ;;
  esac
done
# ffmpeg alone: the kept frames on a pipe, and the kept sound on a pipe as descriptor 3 where the capture used one.
alone() {
  if [ -s "$work/sound.raw" ]; then
    cat "$work/frames.raw" | ffmpeg "${words[@]}" 3< <(cat "$work/sound.raw")
  else
    cat "$work/frames.raw" | ffmpeg "${words[@]}"
  fi
}
for ((i = 1; i <= pairs; i++)); do
  start=$(now)
  { "$capture" --frames "1-$video_frames" --video "$work/captured.mp4" 2>"$work/log" &&
    echo "video_capture_s=$(since "$start")"; } | one_value video_capture_s
  start=$(now)
  { alone && echo "video_alone_s=$(since "$start")"; } | one_value video_alone_s
  # what a video costs whatever its length: the context, the scene, the tune's sound file, ffmpeg's start and end
  start=$(now)
  "$capture" --frames 1 --video "$work/captured.mp4" 2>"$work/log" \
    && echo "video_one_frame_s=$(since "$start")"
done
echo "video_frames=$video_frames"
