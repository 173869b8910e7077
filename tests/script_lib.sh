# script_lib.sh -- what the whole-program scripts share: pass and fail counts, bounded waits for an effect, windows by
# title and their geometry and focus, key presses held until their effect, starting and ending the program, answering
# its boxes, its processor time and memory. Sourced by the test scripts (they set failures=0 and passes=0 first, or call begin_demo_test) and by the
# measuring scripts of bench/; needs xwininfo and xdotool.

# Sets up a test of the built demo in build folder $1: build, demo, run (the folder it runs in), the counts at zero,
# and work, a fresh folder /tmp/vz-$2.XXXXXX. When the script ends, a program it started ($pid) is sent signal $3
# (default TERM) with its process group, the functions given to at_exit run, and work is removed.
begin_demo_test() {
  build=$1
  demo=$build/vornazava
  run=$build/run
  failures=0
  passes=0
  work=$(mktemp -d "/tmp/vz-$2.XXXXXX")
  end_signal=${3:-TERM}
  at_exit_functions=()
  trap end_demo_test EXIT
}

# Adds the function $1 to what the end of a demo test runs.
at_exit() { at_exit_functions+=("$1"); }

# The end of a demo test: the started program and its process group, the at_exit functions, the work folder.
end_demo_test() {
  local function
  [ -n "${pid:-}" ] && kill -"$end_signal" -- -"$pid" 2>/dev/null
  for function in "${at_exit_functions[@]}"; do "$function"; done
  rm -rf "$work"
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

# Waits up to $1 tenths of a second for the command $2 (with its arguments) to succeed; tries it at least once.
wait_until() {
  local tries=$1
  shift
  case "$tries" in
    "" | *[!0-9]*) echo "wait_until: a deadline in tenths of a second comes first, not \"$tries\"" >&2; return 2 ;;
  esac
  "$@" >/dev/null 2>&1 && return 0
  while [ "$tries" -gt 0 ]; do
    sleep 0.1
    "$@" >/dev/null 2>&1 && return 0
    tries=$((tries - 1))
  done
  return 1
}

# True when the command $1... fails: the opposite condition, for wait_until.
fails() { ! "$@"; }

# The id of the top-level client window with this exact title, from the window tree (message boxes included).
window_id() { xwininfo -root -tree | grep -F "\"$1\":" | awk '{print $1}' | tail -1; }

# Width, height, absolute x and y of the X window $1.
geometry() {
  [ -n "$1" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF}
    END{print w, h, x, y}'
}

# True when a window titled $1 exists, or when none does.
window_exists() { [ -n "$(window_id "$1")" ]; }
window_gone() { [ -z "$(window_id "$1")" ]; }

# True when the window titled $1 is $2 (width and height, or the whole geometry "w h x y").
window_is() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] && [[ "$(geometry "$id")" == "$2"* ]]
}

# True when the X window $1 no longer exists.
window_destroyed() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# True when the window titled $1 is no longer the X window $2: it is gone, or another has its title.
window_replaced() { [ "$(window_id "$1")" != "$2" ]; }

# True when the window titled $1 has the keyboard focus.
has_focus() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(printf %d "$id")" ]
}

# Waits up to $2 tenths of a second (default 200) until the window titled $1 has the keyboard focus, so that key
# presses reach it; fails, counted and with a line that says so, when the focus never comes.
wait_focus() {
  wait_until "${2:-200}" has_focus "$1" && return 0
  fail "\"$1\" did not get the keyboard focus within $((${2:-200} / 10)) s (it is on \"$(xdotool getwindowfocus \
    getwindowname 2>/dev/null)\")"
  return 1
}

# Presses key $1 as a person does, into whatever has the keyboard, held for $key_hold seconds (a tenth by default).
press() {
  xdotool keydown "$1"
  sleep "${key_hold:-0.1}"
  xdotool keyup "$1"
}

# Presses key $1 into whatever has the keyboard and holds it until the command $3... succeeds, for up to $2 tenths
# of a second; fails when the effect never shows. The program reads its keys once a frame, so a key held until its
# effect shows is seen however slow its frames are; the display has no key repeat, so the held key is one press. A
# press that shows nothing for $press_again tenths (default 100: one made before the window took keys) is released
# and made again.
press_until() {
  local key=$1 tries=$2 held
  shift 2
  while [ "$tries" -gt 0 ]; do
    xdotool keydown "$key"
    held=0
    while [ "$held" -lt "${press_again:-100}" ] && [ "$tries" -gt 0 ]; do
      if "$@" >/dev/null 2>&1; then
        xdotool keyup "$key"
        return 0
      fi
      sleep 0.1
      held=$((held + 1))
      tries=$((tries - 1))
    done
    xdotool keyup "$key"
  done
  "$@" >/dev/null 2>&1
}

# Waits up to $2 tenths of a second (default 200) for a window titled $1 and prints its id; fails when none comes.
# A checksum of the pixels of the X window $1 (an id, or "root"); fails when it cannot be read.
window_sum() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1 | grep -v "$(md5sum </dev/null | cut -d' ' -f1)"; }

# True when the X window $1 shows something else than it did when its checksum was $2.
window_changed() { local now; now=$(window_sum "$1") && [ "$now" != "$2" ]; }

# True when the X window $1 (an id, or "root") shows a moving picture: two looks at it, one after the other, differ.
window_moves() { local first; first=$(window_sum "$1") && window_changed "$1" "$first"; }

# True when the window titled $1 shows the demo's frames: its picture moves.
window_animates() { local id; id=$(window_id "$1") && [ -n "$id" ] && window_moves "$id"; }

# True when the X window $1 (an id, or "root") shows the same picture at two looks, one after the other.
window_settled() { ! window_moves "$1"; }

wait_window() {
  wait_until "${2:-200}" window_exists "$1" || return 1
  window_id "$1"
}

# Answers the box titled $1 with key $2 (Return for Yes or OK, Escape for No) once it has come, waiting up to $3
# tenths of a second (default 200) for it; the key goes to the box itself, again every two seconds until the box is
# gone (a box just mapped may not take keys yet), for up to 20 s. Fails when no such box comes or it stays.
answer_box() {
  local id try
  id=$(wait_window "$1" "${3:-200}") || return 1
  for try in 1 2 3 4 5 6 7 8 9 10; do
    xdotool key --window "$id" "$2" 2>/dev/null
    wait_until 20 window_gone "$1" && return 0
  done
  return 1
}

# Answers the Windows box titled $1 with its accelerator key $2 (y or n), pressed again until the box is gone: a box
# that Wine has just mapped may not take keys yet. Only for keys that the window behind the box ignores.
answer_until_gone() {
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    window_exists "$1" || return 0
    timeout 5 xdotool windowactivate --sync "$(window_id "$1")" 2>/dev/null
    press "$2"
    wait_until 30 window_gone "$1" && return 0
  done
  return 1
}

# Starts a program in its own process group in folder $1, with Ctrl+C as a terminal gives it; its output goes to
# $work/out and $work/err; sets pid.
start_in() {
  (cd "$1" && exec env --default-signal=INT setsid "$2" >"$work/out" 2>"$work/err") &
  pid=$!
}

# True when the started program ($pid) has ended.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Waits up to $1 tenths of a second for the started program ($pid) to end and sets status to its exit status;
# fails, with status "running", when it goes on (it is left running).
wait_end() {
  if wait_until "$1" program_ended; then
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

# True when every process of the list $1 has ended.
all_gone() {
  local p
  for p in $1; do process_gone "$p" || return 1; done
  return 0
}

# The share of a core in per cent that process $1 uses, measured over windows of $2 seconds until two windows in a
# row agree within two points (at most eight windows); prints the last window's share, and the earlier ones after
# it, and fails when no two agreed. A program that is still settling (a minimise it has not yet taken in, a loaded
# machine's catch-up) shows in the first windows only.
steady_cpu_percent() {
  local hz before after share last="" seen="" window
  hz=$(getconf CLK_TCK)
  for window in 1 2 3 4 5 6 7 8; do
    before=$(cpu_ticks "$1") || return 1
    sleep "$2"
    after=$(cpu_ticks "$1") || return 1
    share=$(awk -v a="$before" -v b="$after" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }')
    if [ -n "$last" ] && awk -v a="$last" -v b="$share" 'BEGIN { d = a - b; exit !(d <= 2 && d >= -2) }'; then
      echo "$share % of a core (the windows before:$seen %)"
      return 0
    fi
    seen="$seen $share"
    last=$share
  done
  echo "$share % of a core (no two windows agreed:$seen %)"
  return 1
}

# The viewer's shortest session with the program just started ($pid, its output in $work): the start question comes
# within $1 tenths of a second, the command $2... answers it No, the demo's window opens, and Escape in it ends the
# program with status 0. Each step counts as a pass or a failure.
viewer_session() {
  local deadline=$1
  shift
  if wait_window "Start FullScreen?" "$deadline" >/dev/null; then
    pass "the start question is asked"
  else
    fail "no start question: $(tail -3 "$work/err")"
    wait_exit 10
    return 1
  fi
  "$@" || fail "the start question took no No"
  if wait_window "VORNAZAVA2006 Demo" 300 >/dev/null; then
    pass "No opens the demo's window"
  else
    fail "no demo window after No: $(tail -3 "$work/err")"
    wait_exit 10
    return 1
  fi
  wait_focus "VORNAZAVA2006 Demo"
  press_until Escape 300 program_ended || fail "Escape: the demo goes on"
  wait_exit 300
  [ "$status" = 0 ] && pass "Escape ends it with status 0" || fail "after Escape: status $status, $(tail -3 "$work/err")"
}
