#!/usr/bin/env bash
# message_order.sh -- the same scripted session (start, No, F1, minimise, restore, F1, close) on Linux and under Wine
# with the logging build of the demo; the window procedure's messages are compared, each known difference named.
# Usage: message_order.sh BUILD_WINDOWS_DIR LINUX_BUILD_DIR   (run through with-display.sh --wm)
set -u
build=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
probe=$build/vornazava-window-probe.exe
. "$(dirname "$0")/wine_lib.sh"
wine_script message-order

# True when the session's message log ($folder/messages.log) has not grown for half a second.
log_quiet() {
  local size
  size=$(stat -c %s "$folder/messages.log" 2>/dev/null)
  sleep 0.5
  [ "$size" = "$(stat -c %s "$folder/messages.log" 2>/dev/null)" ]
}

# Waits until the window with this title exists and has the keyboard focus, and the messages that came with it
# have all been handled (the log is quiet); sets win.
session_window() {
  win=$(wait_window "$1" 300) || { fail "$platform: no window \"$1\""; return 1; }
  wait_focus "$1" || return 1
  win=$(window_id "$1")
  wait_until 100 log_quiet
}

# Answers a message box once it has the keyboard: $1 its title, $2 the key for Linux, $3 the key for Wine.
session_box() {
  wait_window "$1" 300 >/dev/null || { fail "$platform: no box \"$1\""; return 1; }
  timeout 5 xdotool windowactivate --sync "$(window_id "$1")" 2>/dev/null
  if [ "$platform" = linux ]; then
    wait_focus "$1" && press_until "$2" 300 window_gone "$1"
  else
    answer_until_gone "$1" "$3"
  fi
}

# True when F1 has given the switched window or the refused-mode question.
switched() { window_exists "OPENGL" || window_exists "VORNA ZAVA 2006 DEMO"; }

# Presses F1 (held until the window it was pressed in is gone) and answers the refused-mode question with Yes if it
# comes; waits for the switched window.
switch_mode() {
  local before=$win
  press_until F1 300 window_destroyed "$before" || fail "$platform: F1: the window stayed"
  wait_until 300 switched
  if window_exists "OPENGL"; then
    echo "note: $platform: the fullscreen mode was refused; answered Yes"
    session_box OPENGL Return y
  fi
  session_window "VORNA ZAVA 2006 DEMO"
}

# True when the X window $1 is minimised, or not.
iconic() { xprop -id "$1" WM_STATE | grep -q Iconic; }

# The scripted session in folder $1 with the program started by $2 ...; the log stays in $1/messages.log.
session() {
  local folder=$1
  shift
  (cd "$folder" && exec setsid "$@" >"$work/$platform.out" 2>"$work/$platform.err") &
  pid=$!
  session_box "Start FullScreen?" Escape n || return 1
  session_window "VORNAZAVA2006 Demo" || return 1
  switch_mode || return 1
  xdotool windowminimize "$win"
  wait_until 100 iconic "$win" || fail "$platform: the window did not minimise"
  wait_until 100 log_quiet
  tr -d '\r' <"$folder/messages.log" | tail -1 >"$work/$platform.minimised"
  xdotool windowactivate "$win" 2>/dev/null || xdotool windowmap "$win"
  wait_until 100 fails iconic "$win" || fail "$platform: the window was not restored"
  session_window "VORNA ZAVA 2006 DEMO"
  switch_mode || return 1
  press_until alt+F4 300 program_ended || fail "$platform: Alt+F4: the program goes on"
  wait_exit 300
  [ "$status" = 0 ] && pass "$platform: the session ends with status 0" || fail "$platform: exit status $status"
}

for platform in linux wine; do
  mkdir -p "$work/$platform"
  cp -r "$build/run/XMAS2.MOD" "$build/run/texture" "$work/$platform/"
done

platform=linux
session "$work/linux" "$linux/vornazava-message-log"
platform=wine
wine_fresh_prefix "$build/wine-tests/message-order" || fail "no Wine prefix"
session "$work/wine" wine "$build/vornazava-message-log.exe"

# The known differences, each with its reason; what is left of the two logs must be the same.
known() { echo "known: $*"; }
known "Wine sends messages the layer does not imitate (non-client area, painting, window positions, icons, IME," \
  "cursor, characters, application activation, WM_CANCELMODE, WM_QUERYOPEN, WM_MOVE): the demo gives them all to" \
  "default processing, so they are left out of the comparison"
known "the layer asks the window about the screen saver (WM_SYSCOMMAND SC_SCREENSAVE) whenever it is shown or" \
  "focused, since X has no per-window request to hold it off; Windows asks only when the saver is due"
known "Wine sends the first WM_SIZE from ShowWindow's position change, the layer (as Windows does) from" \
  "CreateWindowExA: the first size of each window is compared as if it came right after WM_CREATE"
known "the window manager iconifies and restores the window itself; Wine reports that as WM_SYSCOMMAND" \
  "SC_MINIMIZE and SC_RESTORE, the layer only as the change of state that follows"
known "focus messages (WM_SETFOCUS, WM_KILLFOCUS) go to default processing in the demo, and Wine moves the focus" \
  "around minimising differently (it gives the minimised window the focus back)"
known "activations that leave isActive as it was change nothing the demo keeps (Wine deactivates before it" \
  "minimises): only those that change it are compared, with the minimised flag"
known "minimising under Wine: no activation with the minimised flag comes while the window is minimised, so" \
  "isActive stays 1 and the scene goes on drawing (Windows and the layer send it as the window is minimised);" \
  "Wine sends it when the window is restored, activating the minimised window just before the restore: the" \
  "order of isActive's changes is the same, their time is not"
known "key-ups: a key released after a switch or an answered box reaches whichever window is focused then," \
  "which the switch's timing decides (and under Wine the refused-mode question takes F1's release)"
known "Alt+F4 through openbox: the layer delivers the Alt press that starts the shortcut as X does; Wine" \
  "does not pass it to the window"

# One line per message the comparison keeps, in a form both platforms share, with the rules above applied.
normalise() {
  tr -d '\r' <"$1" | awk '
    function emit(text) { out[++n] = text }
    {
      w = $1; m = $2; active = $NF; sub(/^active=/, "", active)
      if (m == "WM_NCCREATE" || m == "WM_CREATE") {
        emit(w " " m " " $4); if (m == "WM_CREATE") createdAt[w] = n
      } else if (m == "WM_SIZE" && !(w in sized)) {
        sized[w] = 1; line = w " " m " " $3 " " $4 " active=" active
        if (w in createdAt) out[createdAt[w]] = out[createdAt[w]] "\n" line; else emit(line)
      } else if (m == "WM_SYSCOMMAND" && ($3 == "command=0xf140" || $3 == "command=0xf020" || $3 == "command=0xf120")) {
      } else if (m == "WM_ACTIVATE") {
        if (active != last) emit(w " " m " " $4 " active=" active)
      } else if (m == "WM_KEYDOWN") {
        emit(w " " m " " $3 " " $4 " active=" active)
      } else if (m == "WM_SHOWWINDOW" || m == "WM_SIZE" || m == "WM_SYSCOMMAND") {
        emit(w " " m " " $3 " " (m == "WM_SIZE" ? $4 " " : "") "active=" active)
      } else if (m == "WM_CLOSE" || m == "WM_DESTROY" || m == "WM_NCDESTROY") {
        emit(w " " m " active=" active)
      }
      last = active
    }
    END { for (i = 1; i <= n; i++) print out[i] }'
}

# isActive while the window is minimised, from the last message before the restore: 0 is what the demo relies on.
for platform in linux wine; do
  last=$(cat "$work/$platform.minimised" 2>/dev/null)
  if [ "$platform" = wine ]; then
    echo "note: wine: isActive while minimised: ${last##*active=} (the last message before the restore: $last)"
  else
    [ "${last##*active=}" = 0 ] && pass "linux: isActive is 0 while the window is minimised ($last)" \
      || fail "linux: isActive while minimised: ${last:-no message}"
  fi
done

for platform in linux wine; do
  tr -d '\r' <"$work/$platform/messages.log" >"$build/wine-tests/messages-$platform.log" 2>/dev/null
done
if [ -s "$build/wine-tests/messages-linux.log" ] && [ -s "$build/wine-tests/messages-wine.log" ]; then
  normalise "$build/wine-tests/messages-linux.log" >"$work/linux.order"
  normalise "$build/wine-tests/messages-wine.log" >"$work/wine.order"
  echo "note: $(wc -l <"$build/wine-tests/messages-linux.log") messages logged on Linux," \
    "$(wc -l <"$build/wine-tests/messages-wine.log") under Wine; $(wc -l <"$work/linux.order") compared"
  if diff -u "$work/linux.order" "$work/wine.order" >"$work/order.diff"; then
    pass "the window procedure sees the same messages in the same order on Linux and under Wine"
  else
    fail "message order differs (Linux -, Wine +):"
    cat "$work/order.diff"
  fi
else
  fail "a message log is missing"
fi
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
