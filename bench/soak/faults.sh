#!/usr/bin/env bash
# faults.sh -- the demo binary against signals and damaged or missing files; each case checks its exit status, its
# boxes (by caption, in order), its line on standard error and that nothing is left behind. Run on a display with a
# window manager (tests/with-display.sh --wm). Usage: faults.sh BUILD_DIR; prints one line per case and a count.
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/script_lib.sh"
run="$build/run"
work=$(mktemp -d /tmp/vz-faults.XXXXXX)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
screen=$(xwininfo -root | awk '/geometry/ { print $2 }')
tune_line='vornazava: the tune "XMAS2.MOD" could not be loaded'
sound_line='vornazava: no sound output could be opened'

# A fresh copy of the run folder for one case.
fresh_folder() {
  rm -rf "$work/case"
  cp -r "$run" "$work/case"
}

# Damages file $1 in the case folder in the way $2 names: missing, empty, truncated (half of it), cut-header (its
# first 60 bytes), random, header (an unknown header size).
damage() {
  local file="$work/case/$1" size
  size=$(stat -c %s "$file")
  case "$2" in
    missing) rm -f "$file" ;;
    empty) : >"$file" ;;
    truncated) head -c $((size / 2)) "$run/$1" >"$file" ;;
    cut-header) head -c 60 "$run/$1" >"$file" ;;
    random) head -c "$size" /dev/urandom >"$file" ;;
    header) printf '\x63\x00\x00\x00' | dd of="$file" bs=1 seek=14 conv=notrunc status=none ;;
  esac
}

# Starts the demo in the case folder with its own audio output file and the default signal actions (a background
# job of a script starts with SIGINT ignored); sets pid.
start_demo() {
  (cd "$work/case" && exec env --default-signal=INT,TERM SDL_DISKAUDIOFILE="$work/case/audio.raw" \
     SDL_DISKAUDIODELAY=186 "$@" "$build/vornazava" >"$work/out" 2>"$work/err") &
  pid=$!
}

# What is left behind once the demo has ended, or nothing: a window of its own, a process, the audio output held
# open, a changed screen.
leftovers() {
  local title
  for title in "VORNAZAVA2006 Demo" "VORNA ZAVA 2006 DEMO" "Start FullScreen?" "Error" "ERROR" "OPENGL"; do
    [ -n "$(window_id "$title")" ] && echo "window \"$title\" still there"
  done
  kill -0 "$pid" 2>/dev/null && echo "process still running"
  [ -e "$work/case/audio.raw" ] && fuser "$work/case/audio.raw" >/dev/null 2>&1 && echo "audio output still held"
  [ "$(xwininfo -root | awk '/geometry/ { print $2 }')" = "$screen" ] || echo "screen size changed"
}

# Ends a case: waits for the exit, compares status and standard error, looks for leftovers, prints the verdict.
finish_case() {
  local name=$1 want_status=$2 want_line=$3 problems=""
  wait_end 200 || { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  [ "$status" = "$want_status" ] || problems+="exit $status, wanted $want_status; "
  if [ -n "$want_line" ] && ! grep -qF "$want_line" "$work/err"; then problems+="no line \"$want_line\"; "; fi
  local left
  left=$(leftovers)
  [ -n "$left" ] && problems+="left behind: $(echo "$left" | paste -sd, -); "
  [ -n "${box_problem:-}" ] && problems+="$box_problem; "
  box_problem=""
  if [ -z "$problems" ]; then
    passed=$((passed + 1))
    printf '%-52s exit %-3s holds\n' "$name" "$status"
  else
    failed=$((failed + 1))
    printf '%-52s exit %-3s MISSES: %s\n' "$name" "$status" "$problems"
  fi
}

# Answers the boxes whose captions are given, in order, each with Return; notes the first one that does not come.
answer_boxes() {
  local caption id
  for caption in "$@"; do
    if ! id=$(wait_window "$caption" 150); then
      box_problem="no box \"$caption\""
      return 1
    fi
    sleep 0.2
    xdotool key --window "$id" Return
    for _ in $(seq 1 100); do
      xwininfo -id "$id" >/dev/null 2>&1 || break
      sleep 0.05
    done
  done
}

# A signal while the demo runs windowed (answer Escape) or fullscreen (answer Return): exit 0.
signal_case() {
  local signal=$1 mode=$2 key=Escape
  [ "$mode" = fullscreen ] && key=Return
  fresh_folder
  start_demo
  if answer_box "Start FullScreen?" "$key" && wait_window "VORNAZAVA2006 Demo" >/dev/null; then
    sleep 1
    kill "-$signal" "$pid"
  else
    box_problem="the demo did not start"
  fi
  finish_case "SIG$signal while $mode" 0 ""
}

# A damaged tune: exit 1 with the line, and no start question.
tune_case() {
  fresh_folder
  damage XMAS2.MOD "$1"
  start_demo
  wait_end 100
  if [ "$status" = running ]; then
    box_problem="the demo went on"
    answer_box "Start FullScreen?" Escape 50
    wait_window "VORNAZAVA2006 Demo" 100 >/dev/null && kill -TERM "$pid"
  fi
  finish_case "XMAS2.MOD $1" 1 "$tune_line"
}

# A damaged texture: the start question answered No, then the boxes given (answered with Return), then exit 1.
texture_case() {
  local image=$1 fault=$2
  shift 2
  fresh_folder
  damage "texture/$image" "$fault"
  start_demo
  answer_box "Start FullScreen?" Escape && answer_boxes "$@"
  wait_end 100
  if [ "$status" = running ]; then
    [ -z "${box_problem:-}" ] && box_problem="the demo went on"
    kill -TERM "$pid"
  fi
  finish_case "texture/$image $fault" 1 ""
}

# A damaged texture that the reader contains rather than refuses: no box, the demo runs and quits with 0.
contained_case() {
  local image=$1 fault=$2
  fresh_folder
  damage "texture/$image" "$fault"
  start_demo
  if answer_box "Start FullScreen?" Escape && wait_window "VORNAZAVA2006 Demo" >/dev/null; then
    sleep 1
    [ -n "$(window_id "Error")" ] && box_problem="a loader box came"
    kill -TERM "$pid"
  else
    box_problem="the demo did not start"
  fi
  finish_case "texture/$image $fault (decoded up to the cut)" 0 ""
}

for signal in TERM INT; do
  for mode in window fullscreen; do
    signal_case "$signal" "$mode"
  done
done
for fault in missing empty truncated random; do
  tune_case "$fault"
done
# The sparkle image: missing gives no loader box, only the set-up's failure; the others give the loader's box first.
texture_case image3.bmp missing "ERROR"
for fault in empty truncated cut-header header random; do
  texture_case image3.bmp "$fault" "Error" "ERROR"
done
# The floor and cube images: the loader's box, then the process ends. The cube is run-length encoded: a stream cut
# short, without its end mark, is decoded up to the cut with the rest black, as the reader contains such files.
for image in image1.bmp image2.bmp; do
  for fault in missing empty truncated cut-header header random; do
    if [ "$image" = image2.bmp ] && [ "$fault" = truncated ]; then
      contained_case "$image" "$fault"
    else
      texture_case "$image" "$fault" "Error"
    fi
  done
done
fresh_folder
start_demo SDL_AUDIODRIVER=alsa AUDIODEV=nosuchcard
wait_end 100
[ "$status" = running ] && kill -TERM "$pid"
finish_case "no audio device" 1 "$sound_line"

echo "faults: $passed passed, $failed failed"
[ "$failed" = 0 ]
