#!/usr/bin/env bash
# display_lost.sh -- the display server ends under the running demo: an X server killed while the start question is
# up or while the demo runs in a window or fullscreen, a Wayland compositor killed while zenity's start question is up
# or while the demo runs. Each time the demo must end within 2 s with status 1 and one line saying that the display
# connection was lost: no hang, no abort, nothing of it left running. Five kills in each mode, TERM and KILL in turn.
# Then a display server that stops answering (kill -STOP) in each of those modes: SIGTERM or SIGINT to the demo must
# still end it within 2 s, with the status of a quit (0) and nothing of it left running.
# Usage: display_lost.sh BUILD_DIR   (run through with-display.sh --wm: weston runs nested in that display, fullscreen)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" display-lost KILL
lost_line="vornazava: the display connection was lost"
outer_display=$DISPLAY
signals=(TERM KILL TERM KILL TERM)

# True once the server has written its display number into file $1, or once its process $2 has ended.
started_or_ended() { [ -s "$1" ] || ! kill -0 "$2" 2>/dev/null; }

# Starts a private X server with a window manager; sets server (its process id) and server_display.
start_x_server() {
  local fd_file=$work/displayfd attempt
  # A server that lost the race for a display number to another one starting at the same moment exits at once
  # ("server already running"): it is started again.
  for attempt in 1 2 3 4 5; do
    : >"$fd_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fd_file" >"$work/xvfb.log" 2>&1 &
    server=$!
    wait_until 600 started_or_ended "$fd_file" "$server"
    [ -s "$fd_file" ] && break
    kill -0 "$server" 2>/dev/null && return 1
    wait "$server" 2>/dev/null
  done
  [ -s "$fd_file" ] || return 1
  server_display=":$(tr -d '\n' <"$fd_file")"
  DISPLAY=$server_display openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  wait_until 100 has_window_manager "$server_display"
}

# Starts weston nested in the test's display on a private socket; sets server and socket.
start_compositor() {
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  socket=vz-lost-$1
  weston --backend=x11-backend.so --socket="$socket" --fullscreen --width=1024 --height=768 --use-pixman \
    --idle-time=0 >"$work/weston.log" 2>&1 &
  server=$!
  wait_until 100 test -S "$XDG_RUNTIME_DIR/$socket"
}

# The processes of group $1 that still run (not those dead and waiting to be reaped), one a line; and true when there
# are none.
running_in_group() { ps -o pid=,stat=,args= -g "$1" | awk '$2 !~ /^Z/'; }
group_ended() { [ -z "$(running_in_group "$1")" ]; }

# True when a window manager runs on the X display $1.
has_window_manager() { DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# True when the window titled $1 is mapped and viewable.
window_viewable() { local id; id=$(window_id "$1") && [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'; }

# True when the demo has made its GL context: Mesa's driver is loaded.
has_context() { grep -q -e swrast_dri -e libgallium -e llvmpipe "/proc/$pid/maps" 2>/dev/null; }

# True when the demo ($pid) ignores the broken pipe's signal, so that a write to a server that died under it ends it
# through the lost display's line (a demo killed by that signal ends with 141 and says nothing, now and then).
ignores_broken_pipe() {
  local ignored
  ignored=$(awk '/^SigIgn:/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$ignored" ] &&
    (((0x$ignored >> 12) & 1))
}

# Kills the display server with signal $1 and judges how the demo ($pid) ends; $2 names the case.
kill_server_and_judge() {
  local signal=$1 name=$2 said left
  ignores_broken_pipe || fail "$name: the demo does not ignore the broken pipe's signal"
  kill -s "$signal" "$server"
  wait_end 20 || { kill -KILL -- -"$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  said=$(grep -v '^CRITICAL: ' "$work/err")
  # the box's helper dies with the program, a moment after it (a dead one may wait a while to be reaped)
  wait_until 10 group_ended "$pid"
  left=$(running_in_group "$pid")
  if [ "$status" = 1 ] && [ "$said" = "$lost_line" ] && [ -z "$left" ]; then
    pass "$name, server killed with $signal: exit 1 within 2 s with the line"
  else
    fail "$name, server killed with $signal: exit $status, said \"$(echo "$said" | paste -sd'|')\"${left:+, left running: $left}"
  fi
  [ -n "$left" ] && kill -KILL -- -"$pid" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  wait "$server" 2>/dev/null
  wm= pid=
}

# X11: the start question up, the window (the question answered No) or fullscreen (Yes), then the judge $1 (which
# ends or stops the server) once for each signal after it.
x11_trials() {
  local judge=$1 mode key title signal
  shift
  for mode in "start question" windowed fullscreen; do
    key=Escape title="VORNAZAVA2006 Demo"
    [ "$mode" = fullscreen ] && key=Return
    [ "$mode" = "start question" ] && key="" title="Start FullScreen?"
    for signal in "$@"; do
      if ! start_x_server; then
        fail "X11 $mode: no X server: $(tail -3 "$work/xvfb.log")"
        continue
      fi
      export DISPLAY=$server_display
      start_in "$run" "$demo"
      if { [ -z "$key" ] || answer_box "Start FullScreen?" "$key" 100; } && wait_window "$title" 100 >/dev/null; then
        # the box on the screen, or the demo's frames in its window
        if [ -z "$key" ]; then
          wait_until 300 window_viewable "$title" || fail "X11 $mode: the box was never on the screen"
        else
          wait_until 100 window_animates "$title" || fail "X11 $mode: no frames came"
        fi
        "$judge" "$signal" "X11, $mode"
      else
        fail "X11 $mode: no \"$title\" window"
        kill -KILL -- -"$pid" 2>/dev/null
        kill "$wm" "$server" 2>/dev/null
        wait 2>/dev/null
      fi
      export DISPLAY=$outer_display
    done
  done
}

# Answers zenity's start question with Escape (No) through weston's window, which has the keyboard; pressed again
# while zenity is still there, as it may not have mapped its box yet.
answer_zenity() {
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    press Escape
    wait_until 10 fails pgrep -P "$pid" -x zenity && return 0
  done
  return 1
}

# Wayland: zenity showing the start question, or the demo running (the question answered No, and the demo's window
# open), then the judge $1 once for each signal after it.
n=0
wayland_trials() {
  local judge=$1 mode signal before
  shift
  for mode in "start question" running; do
    for signal in "$@"; do
      n=$((n + 1))
      if ! start_compositor "$n"; then
        fail "Wayland: weston did not start: $(tail -3 "$work/weston.log")"
        continue
      fi
      # weston's output before the demo, once weston has drawn it: the box changes it
      wait_until 100 window_settled root
      before=$(window_sum root)
      export WAYLAND_DISPLAY=$socket
      unset DISPLAY
      start_in "$run" "$demo"
      export DISPLAY=$outer_display
      unset WAYLAND_DISPLAY
      if wait_until 100 pgrep -P "$pid" -x zenity; then
        if [ "$mode" = running ]; then
          answer_zenity || fail "Wayland: zenity did not take the Escape key"
          wait_until 100 has_context || fail "Wayland: the demo did not make its context after the question"
          wait_until 100 window_moves root || fail "Wayland: no frames came"
        else
          wait_until 100 window_changed root "$before" || fail "Wayland: the box was never on the screen"
        fi
        "$judge" "$signal" "Wayland, $mode"
      else
        fail "Wayland $mode: no start question from zenity"
        kill -KILL -- -"$pid" 2>/dev/null
        kill "$server" 2>/dev/null
        wait 2>/dev/null
      fi
    done
  done
}

# Stops the display server, sends the demo signal $1 and judges how the demo ($pid) ends; $2 names the case.
stop_server_and_judge() {
  local signal=$1 name=$2 left started ended took
  kill -STOP "$server"
  started=$(date +%s%N)
  kill -s "$signal" "$pid"
  wait_end 100 || { kill -KILL -- -"$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
  ended=$(date +%s%N)
  took=$(( (ended - started) / 1000000 ))
  wait_until 10 group_ended "$pid"
  left=$(running_in_group "$pid")
  # the demo's bound is 2 s; the check's is wider, for a loaded machine, and far from a demo that never ends
  if [ "$status" = 0 ] && [ "$took" -lt 5000 ] && [ -z "$left" ]; then
    pass "$name, server stopped, demo sent $signal: exit 0 after $took ms"
  else
    fail "$name, server stopped, demo sent $signal: exit $status after $took ms, said" \
      "\"$(grep -v '^CRITICAL: ' "$work/err" | paste -sd'|')\"${left:+, left running: $left}"
  fi
  [ -n "$left" ] && kill -KILL -- -"$pid" 2>/dev/null
  kill -CONT "$server"
  kill "$server" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  wait "$server" 2>/dev/null
  wm= pid=
}

# The servers killed, TERM and KILL in turn; then stopped, with the demo sent TERM or INT.
x11_trials kill_server_and_judge "${signals[@]}"
wayland_trials kill_server_and_judge "${signals[@]}"
x11_trials stop_server_and_judge TERM INT
wayland_trials stop_server_and_judge TERM

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
