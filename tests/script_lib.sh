# script_lib.sh -- what the whole-program scripts share: pass and fail counts, bounded waits, windows by title and
# their geometry and focus, key presses, starting and ending the program, answering its boxes, its processor time and
# memory. Sourced by the test scripts (they set failures=0 and passes=0 first, or call begin_demo_test) and by the
# measuring scripts of bench/; needs xwininfo and xdotool.

# Sets up a test of the built demo in build folder $1: build, demo, run (the folder it runs in), the counts at zero,
# and work, a fresh folder /tmp/vz-$2.XXXXXX. When the script ends, a program it started ($pid) is sent signal $3
# (default TERM) with its process group, and work is removed.
begin_demo_test() {
  build=$1
  demo=$build/vornazava
  run=$build/run
  failures=0
  passes=0
  work=$(mktemp -d "/tmp/vz-$2.XXXXXX")
  trap '[ -n "${pid:-}" ] && kill -'"${3:-TERM}"' -- -"$pid" 2>/dev/null; rm -rf "$work"' EXIT
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

# Waits up to $2 tenths of a second for the command in $1 to succeed.
wait_until() {
  local tries=$2
  while [ "$tries" -gt 0 ]; do
    eval "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# The id of the top-level client window with this exact title, from the window tree (message boxes included).
window_id() { xwininfo -root -tree | grep -F "\"$1\":" | awk '{print $1}' | tail -1; }

# Width, height, absolute x and y of the X window $1.
geometry() {
  [ -n "$1" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF}
    END{print w, h, x, y}'
}

# Waits until the window with this title has the keyboard focus, so that key presses reach it.
wait_focus() {
  wait_until 'id=$(window_id "'"$1"'"); [ -n "$id" ] && [ "$(xdotool getwindowfocus)" = "$(printf %d "$id")" ]' 100 \
    || echo "note: \"$1\" did not get the focus"
}

# Presses key $1 as a person does, into whatever has the keyboard, held for $key_hold seconds (a tenth by default).
press() {
  xdotool keydown "$1"
  sleep "${key_hold:-0.1}"
  xdotool keyup "$1"
}

# Waits up to $2 tenths of a second (default 200) for a window titled $1 and prints its id; fails when none comes.
wait_window() {
  wait_until '[ -n "$(window_id "'"$1"'")" ]' "${2:-200}" || return 1
  window_id "$1"
}

# Answers the box titled $1 with key $2 (Return for Yes or OK, Escape for No) once it has come, waiting up to $3
# tenths of a second (default 200) for it; fails when no such box comes.
answer_box() {
  local id
  id=$(wait_window "$1" "${3:-200}") || return 1
  sleep 0.2
  xdotool key --window "$id" "$2"
}

# Answers the box titled $1 with key $2 like answer_box, and again while it is still there: a box just mapped may not
# take keys yet on a busy machine.
answer_box_until_gone() {
  local try id
  answer_box "$1" "$2" "${3:-200}" || return 1
  for try in 1 2 3 4; do
    wait_until '[ -z "$(window_id "'"$1"'")" ]' 20 && return 0
    id=$(window_id "$1")
    [ -n "$id" ] && xdotool key --window "$id" "$2"
  done
  wait_until '[ -z "$(window_id "'"$1"'")" ]' 20
}

# Answers the Windows box titled $1 with its accelerator key $2 (y or n), pressed again until the box is gone: a box
# that Wine has just mapped may not take keys yet. Only for keys that the window behind the box ignores.
answer_until_gone() {
  local try
  for try in 1 2 3 4 5; do
    [ -n "$(window_id "$1")" ] || return 0
    timeout 5 xdotool windowactivate --sync "$(window_id "$1")" 2>/dev/null
    press "$2"
    wait_until '[ -z "$(window_id "'"$1"'")" ]' 30 && return 0
  done
  return 1
}

# Starts a program in its own process group in folder $1, with Ctrl+C as a terminal gives it; its output goes to
# $work/out and $work/err; sets pid.
start_in() {
  (cd "$1" && exec env --default-signal=INT setsid "$2" >"$work/out" 2>"$work/err") &
  pid=$!
}

# Waits up to $1 tenths of a second for the started program ($pid) to end and sets status to its exit status;
# fails, with status "running", when it goes on (it is left running).
wait_end() {
  if wait_until "! kill -0 $pid" "$1"; then
    wait "$pid"
    status=$?
    return 0
  fi
  status=running
  return 1
}

# Waits like wait_end, then ends a program still running with its process group (status 124).
wait_exit() {
  if ! wait_end "$1"; then
    kill -- -"$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=124
  fi
  pid=
}

# User plus system processor time of process $1 (or of its thread $2) in clock ticks.
cpu_ticks() {
  local stat=/proc/$1/stat
  [ -n "${2:-}" ] && stat=/proc/$1/task/$2/stat
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$stat"
}

# The id of the thread of process $1 whose name starts with $2, or nothing.
thread_by_name() {
  local task
  for task in /proc/"$1"/task/*; do
    case "$(cat "$task/comm" 2>/dev/null)" in
      "$2"*) basename "$task"; return 0 ;;
    esac
  done
}

# Peak resident memory of process $1 in KiB.
peak_rss_kib() {
  awk '/^VmHWM:/ { print $2 }' /proc/"$1"/status
}

# True when process $1 has ended: no such process, or one that has died and waits for its new parent to reap it.
process_gone() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -z "$state" ] || [ "$state" = Z ]
}

# The viewer's shortest session with the program just started ($pid, its output in $work): the start question comes,
# the command in $1 answers it No, the demo's window opens, and Escape in it ends the program with status 0. Each
# step counts as a pass or a failure; $2 (default 600) bounds the wait for the question in tenths of a second.
viewer_session() {
  if wait_until '[ -n "$(window_id "Start FullScreen?")" ]' "${2:-600}"; then
    pass "the start question is asked"
  else
    fail "no start question: $(tail -3 "$work/err")"
    wait_exit 10
    return 1
  fi
  eval "$1"
  if wait_until '[ -n "$(window_id "VORNAZAVA2006 Demo")" ]' 300; then
    pass "No opens the demo's window"
  else
    fail "no demo window after No: $(tail -3 "$work/err")"
    wait_exit 10
    return 1
  fi
  wait_focus "VORNAZAVA2006 Demo"
  sleep 0.5
  key_hold=0.2 press Escape
  wait_exit 100
  [ "$status" = 0 ] && pass "Escape ends it with status 0" || fail "after Escape: status $status, $(tail -3 "$work/err")"
}
