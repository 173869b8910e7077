#!/usr/bin/env bash
# wine_fullscreen.sh -- the Windows demo's fullscreen path under Wine, on a display whose own size is 640 x 480 so that
# Wine can set the mode: Yes gives a 640 x 480, 16-bit popup at 0,0; F1 gives the desktop's mode back and a window.
# Usage: wine_fullscreen.sh BUILD_WINDOWS_DIR   (run through with-display.sh --wm --size 640x480)
set -u
build=$(cd "$1" && pwd)
probe=$build/vornazava-window-probe.exe
. "$(dirname "$0")/wine_lib.sh"
wine_script wine-fullscreen

wine_prefix_or_end "$build/wine-tests/fullscreen"
desktop=$(wine_windows | awk '/^current /{print $2}')

# True when the display is back in the desktop's own mode.
desktop_mode_back() { [ "$(wine_windows | awk '/^current /{print $2}')" = "$desktop" ]; }
wine_start_in "$run" "$demo"
if wait_window "Start FullScreen?" 600 >/dev/null; then
  answer_until_gone "Start FullScreen?" y || fail "the start question took no Yes"
else
  fail "no start question"
fi

# Yes: the mode is changed and the window is a frameless popup covering it.
if wait_window "VORNAZAVA2006 Demo" 300 >/dev/null; then
  wait_until 100 probe_shows "VORNAZAVA2006 Demo" 'client 640x480 at 0,0'
  state=$(wine_windows)
  line=$(grep -F 'window "VORNAZAVA2006 Demo" ' <<<"$state")
  grep -qF 'client 640x480 at 0,0' <<<"$line" && pass "fullscreen: 640 x 480 at 0,0" || fail "fullscreen: $line"
  style=$(awk '{print $NF}' <<<"$line")
  [ $((style & 0x80000000)) != 0 ] && [ $((style & 0x00C00000)) = 0 ] && pass "fullscreen: a popup without a frame" \
    || fail "fullscreen style $style"
  # the mode was granted (no refused-mode question); Wine cannot change the X screen's depth, so it may go on
  # reporting the screen's own bits per pixel
  [ -z "$(window_id "OPENGL")" ] && pass "the 640 x 480, 16-bit mode was granted" || fail "the mode was refused"
  current=$(awk '/^current /{print $2}' <<<"$state")
  [ "${current%x*}" = 640x480 ] && pass "the display mode is 640 x 480 (Wine reports $current)" \
    || fail "display mode $current"
else
  fail "no fullscreen window after Yes"
fi

# F1: the desktop's own mode back, and a framed window.
wait_focus "VORNAZAVA2006 Demo"
press_until F1 300 window_gone "VORNAZAVA2006 Demo" || fail "F1: the fullscreen window stayed"
if wait_window "VORNA ZAVA 2006 DEMO" 300 >/dev/null; then
  wait_until 100 desktop_mode_back
  state=$(wine_windows)
  line=$(grep -F 'window "VORNA ZAVA 2006 DEMO" ' <<<"$state")
  style=$(awk '{print $NF}' <<<"$line")
  [ $((style & 0x00C00000)) = $((0x00C00000)) ] && pass "F1: a framed window (style $style)" || fail "F1: $line"
  current=$(awk '/^current /{print $2}' <<<"$state")
  [ "$current" = "$desktop" ] && pass "F1 gives the desktop's mode back ($desktop)" \
    || fail "display mode after F1: $current, desktop $desktop"
else
  fail "F1: no window VORNA ZAVA 2006 DEMO"
fi

wait_focus "VORNA ZAVA 2006 DEMO"
press_until Escape 300 program_ended || fail "Escape: the demo goes on"
wait_exit 300
[ "$status" = 0 ] && pass "Escape exits 0" || fail "Escape: exit status $status"
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
