#!/usr/bin/env bash
# wine_run.sh -- the Windows demo under Wine as a viewer uses it: the start question, the window and its scene, F1,
# Escape, the tune at the sound output, and the caption through Wine's font lists.
# Usage: wine_run.sh BUILD_WINDOWS_DIR   (run through with-display.sh --wm)
set -u
build=$(cd "$1" && pwd)
probe=$build/vornazava-window-probe.exe
. "$(dirname "$0")/wine_lib.sh"
wine_script wine-run

# The mean of an ImageMagick expression over the X window $1's picture (0 to 1).
window_mean() {
  read -r w h x y <<<"$(geometry "$1")"
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -fx "$2" -format '%[fx:mean]' info:
}

# True when the X window $1 shows the lit scene with the red cube; sets bright and red.
scene_lit() {
  bright=$(window_mean "$1" 'intensity')
  red=$(window_mean "$1" 'r>0.5 && g<0.3 && b<0.3')
  awk -v b="$bright" -v r="$red" 'BEGIN{exit !(b > 0.1 && r > 0.01)}'
}

# True when F1 has given the switched window or the refused-mode question.
switched() { window_exists "OPENGL" || window_exists "VORNA ZAVA 2006 DEMO"; }

wine_prefix_or_end "$build/wine-tests/run"
screen=$(xwininfo -root | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')
wine_start_in "$run" "$demo"

# The start question: the same title, text and buttons as on Linux; N is No's key.
if wait_window "Start FullScreen?" 600 >/dev/null; then
  box=$(wine_window "Start FullScreen?")
  grep -qF 'control "Static" "Would You Like To Run In Fullscreen Mode?"' <<<"$box" \
    && pass "start question's text" || fail "start question: $box"
  grep -qF 'control "Button" "&Yes"' <<<"$box" && grep -qF 'control "Button" "&No"' <<<"$box" \
    && pass "start question has Yes and No" || fail "start question's buttons: $box"
  answer_until_gone "Start FullScreen?" n || fail "the start question took no No"
else
  fail "no start question"
fi

# No: a framed window with a 640 x 480 client area and the lit scene in it.
if win=$(wait_window "VORNAZAVA2006 Demo" 300); then
  line=$(wine_window "VORNAZAVA2006 Demo" | head -1)
  grep -qF 'client 640x480 at 0,0' <<<"$line" && pass "windowed: client area 640 x 480, outer corner at 0,0" \
    || fail "windowed: $line"
  read -r w h _ <<<"$(geometry "$win")"
  [ "$w $h" = "640 480" ] && pass "windowed: X client window 640 x 480" || fail "windowed: X window $w x $h"
  wait_until 300 scene_lit "$win" \
    && pass "the scene is lit (mean intensity $bright, cube red $red)" || fail "scene not lit: intensity $bright, red $red"
  cp "$work/shot.png" "$build/wine-tests/windowed.png"
else
  fail "no demo window after No"
fi

# F1: fullscreen, or the refused-mode question (answered Yes: windowed) where Wine cannot set 640 x 480 here.
wait_focus "VORNAZAVA2006 Demo"
press_until F1 300 window_gone "VORNAZAVA2006 Demo" || fail "F1: the window stayed"
if wait_until 300 switched; then
  if [ -n "$(window_id "OPENGL")" ]; then
    box=$(wine_window "OPENGL")
    grep -qF 'The Requested Fullscreen Mode Is Not Supported By' <<<"$box" \
      && pass "F1: the 640 x 480 mode is refused and the viewer is asked about windowed display" \
      || fail "F1: unexpected OPENGL box: $box"
    echo "note: F1 under Wine: 640 x 480 at 16 bits refused; the display offers only:" \
      $(wine_windows | awk '/^mode /{print $2}' | sort -u)
    answer_until_gone OPENGL y || fail "the refused-mode question took no Yes"
    wait_window "VORNA ZAVA 2006 DEMO" 300 >/dev/null
    line=$(wine_window "VORNA ZAVA 2006 DEMO" | head -1)
    grep -qF 'client 640x480' <<<"$line" && pass "F1, Yes: windowed VORNA ZAVA 2006 DEMO" || fail "F1, Yes: $line"
  else
    wait_until 100 window_is "VORNA ZAVA 2006 DEMO" "640 480"
    line=$(wine_window "VORNA ZAVA 2006 DEMO" | head -1)
    read -r w h x y <<<"$(geometry "$(window_id "VORNA ZAVA 2006 DEMO")")"
    echo "note: F1 under Wine: fullscreen; X window ${w}x${h} at $x,$y on a $screen screen; $line"
    grep -qF 'client 640x480 at 0,0' <<<"$line" && pass "F1: fullscreen popup VORNA ZAVA 2006 DEMO, 640 x 480 at 0,0" \
      || fail "F1 fullscreen: $line"
  fi
else
  fail "F1: neither the fullscreen window nor the refused-mode question"
fi

# Escape ends the program with status 0.
wait_focus "VORNA ZAVA 2006 DEMO"
press_until Escape 300 program_ended || fail "Escape: the demo goes on"
wait_exit 300
[ "$status" = 0 ] && pass "Escape exits 0" || fail "Escape: exit status $status; $(grep -v -e ALSA -e wine32 "$work/err" | tail -3)"

# The tune reached the sound output: Wine's ALSA device wrote 16-bit stereo that is not silent.
if [ -s "$audio" ]; then
  rms=$(sox -t raw -e signed -b 16 -c 2 -r 44100 "$audio" -n stat 2>&1 | awk '/RMS +amplitude/{print $NF}')
  seconds=$(sox -t raw -e signed -b 16 -c 2 -r 44100 "$audio" -n stat 2>&1 | awk '/Length/{print $NF}')
  awk -v r="${rms:-0}" 'BEGIN{exit !(r > 0.01)}' && pass "the tune reached the sound output (RMS $rms, $seconds s)" \
    || fail "sound output silent (RMS ${rms:-none})"
else
  fail "nothing written to the sound output"
fi

# The caption through Wine's font lists, drawn in the state a fan-program frame leaves.
caption=$(cd "$run" && wine "$build/vornazava-caption-probe.exe" 2>/dev/null | tr -d '\r')
read -r _ program _ frame _ lit _ width _ height <<<"$caption"
[ "${program:-}" = 1 ] && awk -v l="${lit:-0}" -v w="${width:-0}" -v h="${height:-0}" \
  'BEGIN{exit !(l > 100 && w > 300 && h >= 8 && h <= 60)}' \
  && pass "caption drawn in a fan frame: $lit pixels, $width x $height" || fail "caption probe: ${caption:-no output}"

# The buffer swap's pace under Wine, whose driver does not wait for the display: the swap waits out the refresh
# interval itself, so five seconds of swaps stay near the refresh rate (unpaced, Wine on Mesa swaps hundreds a second).
pacing=$(cd "$run" && wine "$build/vornazava-pacing-probe.exe" 2>/dev/null | tr -d '\r')
read -r _ swaps _ seconds _ refresh <<<"$pacing"
awk -v n="${swaps:-0}" -v s="${seconds:-0}" -v r="${refresh:-0}" \
  'BEGIN { exit !(s >= 5 && r > 0 && n / s >= 0.4 * r && n / s <= 1.5 * r) }' \
  && pass "paced swaps: $swaps in $seconds s at $refresh Hz" || fail "swap pace: ${pacing:-no output}"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
