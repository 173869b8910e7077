#!/usr/bin/env bash
# make_video.sh -- `make run` on a machine with no display: it renders the demo's video instead and says where it is.
# Usage: make_video.sh BUILD_DIR
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" make-video
source_dir=$(cd "$(dirname "$0")/.." && pwd)

"$build/vornazava-assets" "$work/run" >/dev/null || { echo "FAIL: the asset maker"; exit 1; }
video=$work/vornazava.mp4
env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 make -s -C "$source_dir" -o assets -o demo BUILD="$build" RUN_DIR="$work/run" \
  VIDEO="$video" run >"$work/out" 2>&1
status=$?
[ "$status" = 0 ] && pass "make run without a display succeeds" || fail "make run: status $status: $(tail -5 "$work/out")"
grep -q "no display" "$work/out" && pass "it says there is no display" || fail "no word of the missing display"
grep -qF "the demo's video is $video" "$work/out" && pass "it says where the video is" || fail "$(tail -3 "$work/out")"

probe() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of default=noprint_wrappers=1:nokey=1 "$video"; }
[ "$(probe v:0 width,height | tr '\n' ' ')" = "640 480 " ] && pass "640 x 480" || fail "size $(probe v:0 width,height)"
[ "$(probe v:0 r_frame_rate)" = "60/1" ] && pass "60 fps" || fail "rate $(probe v:0 r_frame_rate)"
[ "$(probe v:0 nb_frames)" = 3000 ] && pass "3000 frames: one whole cycle" || fail "frames $(probe v:0 nb_frames)"
[ "$(probe v:0 duration)" = "50.000000" ] && pass "50 s of picture" || fail "picture $(probe v:0 duration) s"
audio=$(probe a:0 duration)
awk -v d="$audio" 'BEGIN{exit !(d > 49.97 && d < 50.03)}' && pass "50 s of sound" || fail "sound $audio s"

echo "$failures failed"
[ "$failures" = 0 ]
