#!/usr/bin/env bash
# damaged_data.sh -- the demo started on damaged or missing data files, and ended by signals in fullscreen: each case
# checks the exit status, the boxes by caption in their order, the line on standard error and that nothing is left
# behind (no window of the demo's, no process).
# Usage: damaged_data.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" damaged KILL
case_dir=$work/case

# A fresh copy of the run folder for one case.
fresh_folder() {
  rm -rf "$case_dir"
  cp -r "$run" "$case_dir"
}

# Damages file $1 of the case folder in the way $2 names: missing, empty, truncated (half of it), cut-header (its
# first 60 bytes), random (as long as it was), header (an unknown DIB header size).
damage() {
  local file="$case_dir/$1" size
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

# Answers the boxes whose captions are given, in order, each with Return once it has come; says which did not.
answer_boxes() {
  local caption
  for caption in "$@"; do
    answer_box "$caption" Return 150 || { echo "no box \"$caption\" (or it stayed)"; return 1; }
  done
}

# What the ended case left behind: a window of the demo's or the process.
leftovers() {
  local title
  for title in "VORNAZAVA2006 Demo" "VORNA ZAVA 2006 DEMO" "Start FullScreen?" "Error" "ERROR" "OPENGL"; do
    [ -n "$(window_id "$title")" ] && echo "window \"$title\" is still there"
  done
  [ -n "${pid:-}" ] && ! process_gone "$pid" && echo "the process still runs"
}

# Ends a case named $1: waits for the exit, wants status $2 and, when $3 is given, that line on standard error;
# $4 is what went wrong on the way, if anything.
finish_case() {
  local name=$1 want_status=$2 want_line=$3 problems=$4 left
  wait_exit 100
  [ "$status" = "$want_status" ] || problems+="exit $status, wanted $want_status; "
  if [ -n "$want_line" ] && ! grep -qF "$want_line" "$work/err"; then
    problems+="no line \"$want_line\" (standard error: $(paste -sd'|' "$work/err")); "
  fi
  left=$(leftovers)
  [ -n "$left" ] && problems+="left behind: $(echo "$left" | paste -sd, -); "
  [ -z "$problems" ] && pass "$name: exit $status" || fail "$name: $problems"
}

# A damaged tune: the "ERROR" box before any question, the line, exit 1.
tune_case() {
  fresh_folder
  damage XMAS2.MOD "$1"
  start_in "$case_dir" "$demo"
  finish_case "XMAS2.MOD $1" 1 "vornazava: the tune \"$case_dir/XMAS2.MOD\" could not be loaded (" \
    "$(answer_boxes ERROR)"
}

# A damaged picture $1 (damage $2): the start question answered No, then the boxes given (answered with Return), the
# picture's line with its full path, exit 1.
picture_case() {
  local image=$1 fault=$2 problems
  shift 2
  fresh_folder
  damage "texture/$image" "$fault"
  start_in "$case_dir" "$demo"
  problems=$(answer_box "Start FullScreen?" Escape 150 || echo "no start question"; answer_boxes "$@")
  finish_case "texture/$image $fault" 1 "vornazava: the picture \"$case_dir/texture/$image\" could not be loaded (" \
    "$problems"
}

# A damaged picture that the reader contains rather than refuses: no box, the demo runs until SIGTERM, exit 0.
contained_case() {
  local image=$1 fault=$2 problems=""
  fresh_folder
  damage "texture/$image" "$fault"
  start_in "$case_dir" "$demo"
  if answer_box "Start FullScreen?" Escape 150 && wait_window "VORNAZAVA2006 Demo" >/dev/null; then
    # the pictures are read before the first frame: a loader box would come in its place
    wait_until 100 window_animates "VORNAZAVA2006 Demo" || problems="no frames came; "
    [ -n "$(window_id "Error")" ] && problems="a loader box came; "
    kill -TERM "$pid"
  else
    problems="the demo did not start; "
  fi
  finish_case "texture/$image $fault (decoded up to the cut)" 0 "" "$problems"
}

# A signal while the demo runs fullscreen: exit 0, the window gone.
signal_case() {
  local problems=""
  start_in "$run" "$demo"
  if answer_box "Start FullScreen?" Return 150 && wait_window "VORNAZAVA2006 Demo" >/dev/null; then
    wait_until 100 window_animates "VORNAZAVA2006 Demo" || problems="no fullscreen frames came; "
    kill "-$1" "$pid"
  else
    problems="the demo did not start; "
  fi
  finish_case "SIG$1 while fullscreen" 0 "" "$problems"
}

for signal in TERM INT; do
  signal_case "$signal"
done
for fault in missing empty truncated random; do
  tune_case "$fault"
done
# The sparkle: missing gives no loader box, only the set-up's failure; the others give the loader's box first.
picture_case image3.bmp missing ERROR
for fault in empty truncated cut-header header random; do
  picture_case image3.bmp "$fault" Error ERROR
done
# The floor and the cube: the loader's box, then the process ends. The cube is run-length encoded: a stream cut short,
# without its end mark, is decoded up to the cut with the rest black.
for image in image1.bmp image2.bmp; do
  for fault in missing empty truncated cut-header header random; do
    if [ "$image" = image2.bmp ] && [ "$fault" = truncated ]; then
      contained_case "$image" "$fault"
    else
      picture_case "$image" "$fault" Error
    fi
  done
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
