# x11.sh -- shell helpers of the whole-program runs: find windows by title, answer boxes, read process figures.
# Sourced by bench/run-bench.sh, bench/soak/*.sh and bench/memcheck.sh; needs DISPLAY, xwininfo and xdotool.

# The id of the first window titled exactly $1, or nothing.
window_by_title() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" 'index($0, t) { print $1; exit }'
}

# Waits up to $2 seconds (default 20) for a window titled $1 and prints its id; fails when none comes.
wait_for_window() {
  local title=$1 limit=${2:-20} id
  local tries=$((limit * 20))
  for ((i = 0; i < tries; i++)); do
    id=$(window_by_title "$title")
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# Waits up to $2 seconds (default 10) until no window titled $1 is left.
wait_for_no_window() {
  local title=$1 limit=${2:-10}
  local tries=$((limit * 20))
  for ((i = 0; i < tries; i++)); do
    [ -z "$(window_by_title "$title")" ] && return 0
    sleep 0.05
  done
  return 1
}

# Answers the box titled $1 with key $2 (Return for Yes or OK, Escape for No); fails when no such box comes.
answer_box() {
  local id
  id=$(wait_for_window "$1" "${3:-20}") || return 1
  sleep 0.2
  xdotool key --window "$id" "$2"
}

# Waits up to $2 seconds for child process $1 to end; sets exit_status to its status, or to "running".
wait_for_exit() {
  local pid=$1 limit=${2:-20}
  local tries=$((limit * 20))
  exit_status=running
  for ((i = 0; i < tries; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit_status=$?
      return 0
    fi
    sleep 0.05
  done
  return 1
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
