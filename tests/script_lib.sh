# script_lib.sh -- what the whole-program test scripts share: pass and fail counts, bounded waits, windows by title.
# Sourced by the scripts; they set failures=0 and passes=0 first.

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

# Starts a program in its own process group in folder $1, with Ctrl+C as a terminal gives it; its output goes to
# $work/out and $work/err; sets pid.
start_in() {
  (cd "$1" && exec env --default-signal=INT setsid "$2" >"$work/out" 2>"$work/err") &
  pid=$!
}

# Waits up to $1 tenths of a second for the started program to end; sets status (124 after killing it).
wait_exit() {
  if wait_until "! kill -0 $pid" "$1"; then
    wait "$pid"
    status=$?
  else
    kill -- -"$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=124
  fi
  pid=
}
