#!/usr/bin/env bash
# demo_run.sh -- the whole demo as a viewer uses it: real key presses on an X display, its windows, exit statuses, sound.
# Usage: demo_run.sh BUILD_DIR   (run through with-display.sh; with a window manager the framed and fullscreen cases
# run, without one the layer's own Alt+F4 handling)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" demo-run

# Starts the demo in the folder $1; sets pid.
start_demo() { start_in "$1" "$demo"; }

# Answers the start question with a key (Escape: No, Return: Yes).
answer_start() { answer_box "Start FullScreen?" "$1" 300 || { fail "no start question, or it took no $1"; return 1; }; }

# Starts the demo windowed and waits for its window to have the keyboard; sets win.
start_windowed() {
  start_demo "$run"
  answer_start Escape || return 1
  win=$(wait_window "VORNAZAVA2006 Demo" 300) || { fail "no demo window"; return 1; }
  wait_focus "VORNAZAVA2006 Demo"
}

# True when the window titled $1 is in the window manager's fullscreen state (above panels, no frame).
fullscreen_state() { xprop -id "$(window_id "$1")" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# Checks that the window titled $1 comes into the window manager's fullscreen state.
in_fullscreen_state() {
  wait_until 100 fullscreen_state "$1" && pass "\"$1\" is in the window manager's fullscreen state" \
    || fail "\"$1\": $(xprop -id "$(window_id "$1")" _NET_WM_STATE)"
}

# True when the X window $1 is minimised (iconic).
iconic() { xprop -id "$1" WM_STATE | grep -q Iconic; }

screen=$(xwininfo -root | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')
has_wm=0
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && has_wm=1

if [ "$has_wm" = 1 ]; then
  # Windowed: a framed window whose client area is 640 x 480, its frame's corner at the screen's top-left. Its sound
  # goes to a file of this run for a listen; the runs after it write where they did before (SDL's default without
  # a name would be sdlaudio.raw in the run folder).
  outer_audio=${SDL_DISKAUDIOFILE:-$work/outer-audio.raw}
  export SDL_DISKAUDIOFILE=$work/audio.raw
  if start_windowed; then
    read -r w h x y <<<"$(geometry "$win")"
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top bottom <<<"$extents"
    [ "$w $h" = "640 480" ] && pass "windowed client area 640 x 480" || fail "windowed client area $w x $h"
    [ "$x $y" = "${left:-?} ${top:-?}" ] && [ "${top:-0}" -gt 0 ] && pass "framed window at the top-left" \
      || fail "client at $x,$y with frame $extents"

    press_until F1 300 window_gone "VORNAZAVA2006 Demo" || fail "F1: the window stayed"
    if wait_until 300 window_is "VORNA ZAVA 2006 DEMO" "$screen 0 0"; then
      pass "F1 opens fullscreen titled VORNA ZAVA 2006 DEMO covering the screen"
      in_fullscreen_state "VORNA ZAVA 2006 DEMO"
    else
      fail "after F1: $(xwininfo -root -tree | grep VORNA)"
    fi
    wait_focus "VORNA ZAVA 2006 DEMO"
    fullscreen=$(window_id "VORNA ZAVA 2006 DEMO")
    press_until F1 300 window_replaced "VORNA ZAVA 2006 DEMO" "$fullscreen" || fail "second F1: the fullscreen stayed"
    if wait_until 300 window_is "VORNA ZAVA 2006 DEMO" "640 480"; then
      pass "F1 again opens a window"
    else
      fail "after second F1: $(xwininfo -root -tree | grep VORNA)"
    fi
    wait_focus "VORNA ZAVA 2006 DEMO"
    press_until Escape 300 program_ended || fail "Escape: the demo goes on"
    wait_exit 300
    [ "$status" = 0 ] && pass "Escape exits 0" || fail "Escape exit status $status"
    if [ -s "$SDL_DISKAUDIOFILE" ]; then
      level=$(sox -t raw -r 44100 -e floating-point -b 32 -c 2 "$SDL_DISKAUDIOFILE" -n stats 2>&1 |
        awk '/RMS lev dB/{print $4}')
      awk -v l="$level" 'BEGIN{exit !(l != "" && l > -40)}' && pass "the tune is heard (RMS $level dB)" \
        || fail "the tune is silent (RMS $level dB)"
    else
      fail "no audio written"
    fi
  fi
  export SDL_DISKAUDIOFILE=$outer_audio

  # Answering Yes opens the fullscreen display covering the screen.
  start_demo "$run"
  if answer_start Return; then
    if wait_until 300 window_is "VORNAZAVA2006 Demo" "$screen 0 0"; then
      pass "Yes opens fullscreen"
      in_fullscreen_state "VORNAZAVA2006 Demo"
    else
      fail "Yes: $(xwininfo -root -tree | grep VORNA)"
    fi
    wait_focus "VORNAZAVA2006 Demo"
    press_until Escape 300 program_ended || fail "Escape in fullscreen: the demo goes on"
    wait_exit 300
    [ "$status" = 0 ] && pass "Escape in fullscreen exits 0" || fail "fullscreen Escape exit status $status"
  fi

  # Minimised, the demo draws nothing and waits instead of spinning: over windows of 2 s it uses under a tenth of a
  # core once settled, the tune's rendering included (drawing or spinning it takes a whole core or more).
  if start_windowed; then
    xdotool windowminimize "$win"
    if wait_until 100 iconic "$win"; then
      used=$(steady_cpu_percent "$pid" 2)
      awk -v u="${used%% *}" 'BEGIN { exit !(u < 10) }' && pass "minimised: $used" \
        || fail "minimised, over windows of 2 s: $used"
    else
      fail "the window did not minimise"
    fi
    kill -s TERM "$pid"
    wait_exit 300
  fi

  # Closing through the window manager (Alt+F4 is openbox's close) and by signals.
  if start_windowed; then
    press_until alt+F4 300 program_ended || fail "Alt+F4: the demo goes on"
    wait_exit 300
    [ "$status" = 0 ] && pass "window manager close exits 0" || fail "close exit status $status"
  fi
  for signal in TERM INT; do
    if start_windowed; then
      kill -s "$signal" "$pid"
      wait_exit 300
      [ "$status" = 0 ] && pass "SIG$signal exits 0" || fail "SIG$signal exit status $status"
    fi
  done

  # Hostile pictures: a 1,080-byte run-length file that claims 16384 x 16384 pixels as the floor, and a FIFO that
  # nobody writes to as the cube. Each is refused at once with the reader's box (the program neither hangs nor
  # grows to gigabytes); after it the program ends with status 1.
  mkdir -p "$work/hostile"
  {
    printf 'BM\x38\x04\x00\x00\x00\x00\x00\x00\x36\x04\x00\x00'
    printf '\x28\x00\x00\x00\x00\x40\x00\x00\x00\x40\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00\x02\x00\x00\x00'
    head -c 16 /dev/zero
    head -c 1024 /dev/zero
    printf '\x00\x01'
  } >"$work/bomb.bmp"
  for hostile in bomb fifo; do
    rm -rf "$work/hostile/texture"
    cp -r "$run/texture" "$work/hostile/"
    cp "$run/XMAS2.MOD" "$work/hostile/"
    if [ "$hostile" = bomb ]; then
      cp "$work/bomb.bmp" "$work/hostile/texture/image1.bmp"
    else
      rm "$work/hostile/texture/image2.bmp"
      mkfifo "$work/hostile/texture/image2.bmp"
    fi
    start_demo "$work/hostile"
    answer_start Escape || continue
    if wait_window "Error" 100 >/dev/null; then
      peak=$(peak_rss_kib "$pid")
      pass "$hostile: the reader's box comes at once"
      [ "${peak:-999999}" -lt $((256 * 1024)) ] && pass "$hostile: the program peaks at ${peak} KiB" \
        || fail "$hostile: the program peaks at ${peak:-?} KiB"
      answer_box "Error" Return
    else
      fail "$hostile: no box from the reader"
    fi
    wait_exit 300
    [ "$status" = 1 ] && pass "$hostile: exits 1 after the box" || fail "$hostile: exit status $status"
  done
else
  # No window manager: the layer itself turns Alt+F4 into the close request.
  if start_windowed; then
    press_until alt+F4 300 program_ended || fail "Alt+F4: the demo goes on"
    wait_exit 300
    [ "$status" = 0 ] && pass "Alt+F4 exits 0" || fail "Alt+F4 exit status $status"
  fi
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
