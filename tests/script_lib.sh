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
