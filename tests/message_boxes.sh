#!/usr/bin/env bash
# message_boxes.sh -- the demo's boxes before its window as a viewer meets them: the start question closed by its
# close button or cancelled by a signal, every way of ending the demo taking the box with it, and the start-up
# failures' "ERROR" boxes.
# Usage: message_boxes.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" boxes KILL

# Waits for the box titled $1 and sets box to its id.
wait_box() { box=$(wait_window "$1" 300) || { fail "no box \"$1\": $(cat "$work/err")"; return 1; }; }

# Closes the box titled $1 with its close button (openbox's Alt+F4 on the focused box), held until the box is gone.
close_box() {
  timeout 5 xdotool windowactivate --sync "$(window_id "$1")" 2>/dev/null
  press_until alt+F4 200 window_gone "$1"
}

# The box's helper processes: the children of the demo.
helpers() { pgrep -P "$pid" | tr '\n' ' '; }

# True when the box titled $1 and the processes $2 are all gone.
box_and_helpers_gone() { window_gone "$1" && all_gone "$2"; }

# Waits up to $1 tenths of a second for the demo to end; sets status, and opened=1 when the demo window appeared.
wait_exit_watching() {
  local tries=$1
  opened=0
  while [ "$tries" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    [ -n "$(window_id "VORNAZAVA2006 Demo")" ] && opened=1
    sleep 0.1
    tries=$((tries - 1))
  done
  wait_exit 1
}

# Closed by its close button (openbox's Alt+F4 closes the focused window as the button does), the start question
# answers No: a 640 x 480 window, nothing printed.
start_in "$run" "$demo"
if wait_box "Start FullScreen?"; then
  close_box "Start FullScreen?" || fail "the start question stayed after its close button"
  if window=$(wait_window "VORNAZAVA2006 Demo" 300); then
    size=$(geometry "$window" | cut -d' ' -f1-2)
    [ "$size" = "640 480" ] && pass "the closed start question answers No: a 640 x 480 window" \
      || fail "after closing the start question the window is $size"
    wait_focus "VORNAZAVA2006 Demo"
    press_until Escape 300 program_ended || fail "Escape: the demo goes on"
  else
    fail "no window after closing the start question"
  fi
  wait_exit 300
  [ "$status" = 0 ] && pass "then Escape exits 0" || fail "exit status $status"
  grep -v '^CRITICAL: ' "$work/err" | grep -q . && fail "printed: $(cat "$work/err")" \
    || pass "closing the start question prints nothing"
fi

# SIGTERM and SIGINT while the start question is open: the program ends at once (within 5 s on a loaded machine)
# with status 0, without opening its window, and the box and its helper go with it. Ctrl+C in a terminal sends SIGINT to the helper too.
for signal in TERM INT INT-to-the-group; do
  start_in "$run" "$demo"
  wait_box "Start FullScreen?" || continue
  kids=$(helpers)
  [ -n "$kids" ] || echo "note: no helper process seen for the box"
  if [ "$signal" = INT-to-the-group ]; then kill -s INT -- -"$pid"; else kill -s "$signal" "$pid"; fi
  wait_exit_watching 50
  [ "$status" = 0 ] && pass "SIG$signal at the start question exits 0 at once" \
    || fail "SIG$signal at the start question: status $status"
  [ "$opened" = 0 ] && pass "SIG$signal: the window is never opened" || fail "SIG$signal: the window was opened"
  wait_until 50 box_and_helpers_gone "Start FullScreen?" "$kids" \
    && pass "SIG$signal: the box and its helper are gone" || fail "SIG$signal: the box or helper $kids is left"
done

# However the program is ended while the box is open, the box and its helper do not outlive it.
for signal in HUP QUIT KILL; do
  start_in "$run" "$demo"
  wait_box "Start FullScreen?" || continue
  kids=$(helpers)
  kill -s "$signal" "$pid"
  wait_exit 100
  if wait_until 50 box_and_helpers_gone "Start FullScreen?" "$kids"; then
    pass "SIG$signal: no box and no helper process is left"
  else
    fail "SIG$signal: left behind: box ${box}, helpers $(for k in $kids; do process_gone "$k" || echo "$k"; done)"
    for k in $kids; do kill -9 "$k" 2>/dev/null; done
  fi
done

# A box shown while the window exists goes at once too: the picture loader's box for a missing floor, then the
# program ends as that failure ends it.
mkdir -p "$work/no-floor"
cp -r "$run/texture" "$run/XMAS2.MOD" "$work/no-floor/"
rm "$work/no-floor/texture/image1.bmp"
start_in "$work/no-floor" "$demo"
if answer_box "Start FullScreen?" Escape 300; then
  if wait_box "Error"; then
    kids=$(helpers)
    kill -s TERM "$pid"
    wait_exit 100
    [ "$status" = 1 ] && pass "SIGTERM at the picture loader's box ends the program as its failure does" \
      || fail "SIGTERM at the picture loader's box: status $status"
    wait_until 50 box_and_helpers_gone "Error" "$kids" \
      && pass "the loader's box and its helper are gone" || fail "the loader's box or helper $kids is left"
  fi
fi

# Start-up failures without a window: an "ERROR" box, the line on standard error, exit 1; the box's OK and its
# close button both end the program.
mkdir -p "$work/no-tune"
cp -r "$run/texture" "$work/no-tune/"
for close in Return alt+F4; do
  start_in "$work/no-tune" "$demo"
  if wait_box "ERROR"; then
    if [ "$close" = alt+F4 ]; then close_box "ERROR"; else answer_box "ERROR" "$close"; fi || fail "the ERROR box stayed"
    wait_exit 300
    [ "$status" = 1 ] && pass "no tune: an ERROR box, closed with $close, then exit 1" \
      || fail "no tune, box closed with $close: status $status"
  fi
  grep -qF "vornazava: the tune \"$work/no-tune/XMAS2.MOD\" could not be loaded (No such file or directory)" \
    "$work/err" && pass "no tune: standard error names the full path" || fail "no tune: $(cat "$work/err")"
done

export SDL_AUDIODRIVER=no-such-output
start_in "$run" "$demo"
if wait_box "ERROR"; then
  answer_box "ERROR" Return || fail "the ERROR box took no Return"
  wait_exit 300
  [ "$status" = 1 ] && grep -q 'no sound output could be opened' "$work/err" \
    && pass "no sound output: an ERROR box, the line on standard error, exit 1" \
    || fail "no sound output: status $status, $(cat "$work/err")"
fi
unset SDL_AUDIODRIVER

# No display at all, or display names that nothing answers (in a session's runtime folder, as on a desktop): one line
# says so, nothing else, exit 1.
mkdir -m 700 "$work/runtime"
for displays in "none" "DISPLAY=:4711" "WAYLAND_DISPLAY=vz-nobody" "DISPLAY=:4711 WAYLAND_DISPLAY=vz-nobody"; do
  names=()
  [ "$displays" = none ] || read -ra names <<<"$displays"
  (cd "$run" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" "${names[@]}" setsid "$demo" >"$work/out" 2>"$work/err") &
  pid=$!
  wait_exit 300
  [ "$status" = 1 ] && [ "$(cat "$work/out" "$work/err")" = "vornazava: no display could be opened" ] \
    && pass "display $displays: exit 1 and only the line that says so" \
    || fail "display $displays: status $status, printed: $(cat "$work/out" "$work/err")"
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
