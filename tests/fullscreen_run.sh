#!/usr/bin/env bash
# fullscreen_run.sh -- fullscreen openings of the whole demo as a viewer sees them on the X screen: every picture the
# driver puts on the screen is logged (present_log.c) and none may be smaller than its fullscreen window or leave the
# desktop showing beside it. With a window manager: Yes, then F1 there and back until OPENINGS fullscreen openings
# (10 unless set); without one: Yes covers the screen, and once the floor has glided in the picture reaches the
# screen's bottom right.
# Usage: fullscreen_run.sh BUILD_DIR   (run through with-display.sh, with or without --wm). Prints the lines
# "partial_frames=N" and "openings=M" last; with MEASURE=1 it only measures and always ends with status 0.
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" fullscreen-run
openings=${OPENINGS:-10}
log=$work/present.log
shim=$build/libvz-present-log.so
[ -f "$shim" ] || { echo "fullscreen_run.sh: no $shim"; exit 2; }
# Added to what is preloaded already (the sanitizer run's own); a demo built with the address sanitizer needs its
# runtime loaded before anything else.
preload="${LD_PRELOAD:-} $shim"
asan=$(ldd "$demo" | awk '/libasan/ { print $3 }')
[ -n "$asan" ] && preload="$asan $preload"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')
has_wm=0
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && has_wm=1
# A green desktop: a window without a picture, or with one that does not cover it, shows it.
xsetroot -solid '#00ff00'

# Waits for a window titled $1 of the screen's size at 0,0 and prints its id.
wait_fullscreen() {
  wait_until 300 window_is "$1" "$screen_w $screen_h 0 0" || return 1
  window_id "$1"
}

# True when the log has a picture of the X window $1 (0x...).
presented() { awk -v id="$1" '$2 == id { found = 1 } END { exit !found }' "$log"; }

# Counts the logged pictures of the fullscreen windows whose ids are in $work/fullscreen_ids (one a line) that do not
# cover their window, and sets partial and shown (how many pictures those windows showed at all).
count_partial() {
  read -r partial shown < <(awk -v w="$screen_w" -v h="$screen_h" '
    NR == FNR { ids[$1] = 1; next }
    ($2 in ids) {
      split($3, picture, "x"); split($4, window, "x")
      shown++
      if (picture[1] < window[1] || picture[2] < window[2] || window[1] != w || window[2] != h || $5 != 0) {
        partial++
        print "partial frame: " $0 > "/dev/stderr"
      }
    }
    END { print partial + 0, shown + 0 }' "$work/fullscreen_ids" "$log")
}

: >"$work/fullscreen_ids"
export SDL_DISKAUDIOFILE=/dev/null
(cd "$run" && exec env PRESENT_LOG="$log" LD_PRELOAD="$preload" setsid "$demo" >"$work/out" 2>"$work/err") &
pid=$!
answer_box "Start FullScreen?" Return 300 || fail "no start question, or it took no Return"
opened=0
if id=$(wait_fullscreen "VORNAZAVA2006 Demo"); then
  pass "Yes: the window covers the screen at 0,0"
  printf '0x%x\n' "$id" >>"$work/fullscreen_ids"
  opened=1
else
  fail "Yes: $(xwininfo -root -tree | grep VORNA)"
fi

if [ "$has_wm" = 1 ]; then
  # F1 to the window and back: each return to fullscreen is one more opening.
  wait_focus "VORNAZAVA2006 Demo"
  while [ "$opened" -ge 1 ] && [ "$opened" -lt "$openings" ]; do
    press_until F1 300 window_destroyed "$id" || { fail "F1 to the window, after $opened openings: no switch"; break; }
    wait_until 300 window_is "VORNA ZAVA 2006 DEMO" "640 480" \
      || { fail "F1 to the window, after $opened openings"; break; }
    wait_focus "VORNA ZAVA 2006 DEMO"
    windowed=$(window_id "VORNA ZAVA 2006 DEMO")
    press_until F1 300 window_destroyed "$windowed" || { fail "F1 to fullscreen, after $opened openings: no switch"; break; }
    id=$(wait_fullscreen "VORNA ZAVA 2006 DEMO") || { fail "F1 to fullscreen, after $opened openings"; break; }
    printf '0x%x\n' "$id" >>"$work/fullscreen_ids"
    opened=$((opened + 1))
    wait_focus "VORNA ZAVA 2006 DEMO"
  done
  # the last opening has shown its pictures before the program is ended
  [ "$opened" -ge 1 ] && wait_until 100 presented "$(printf '0x%x' "$id")"
else
  # Without a window manager: the floor glides in over its first 700 frames; then the lit floor reaches the picture's
  # bottom corners, which are the screen's on a 4:3 screen. The floor is grey, the desktop green: red tells them apart.
  bottom_right_lit() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$((screen_w / 16))x$((screen_h / 32))+$((screen_w - screen_w / 16 - 4))+$((screen_h - screen_h / 32 - 4))" \
      +repage -channel R -separate -format '%[fx:mean]' info: | awk '{ exit !($1 > 0.1) }'
  }
  if [ "$opened" = 1 ] && wait_until 600 bottom_right_lit; then
    pass "the picture reaches the screen's bottom right"
  else
    fail "the picture's bottom right is dark"
    cp "$work/shot.png" "$build/fullscreen-bare.png" 2>/dev/null
  fi
fi
kill -TERM "$pid"
wait_exit 300
[ "$status" = 0 ] && pass "the demo exits 0" || { fail "exit status $status"; tail -20 "$work/err"; }

count_partial
[ "$shown" -gt 0 ] && pass "the fullscreen windows showed $shown frames" || fail "no fullscreen frame was logged"
[ "$partial" = 0 ] && pass "no partial frame in $opened fullscreen openings" \
  || fail "$partial partial frames in $opened fullscreen openings"
echo "$passes passed, $failures failed"
printf 'partial_frames=%s\nopenings=%s\n' "$partial" "$opened"
[ "${MEASURE:-0}" = 1 ] || [ "$failures" = 0 ]
