#!/usr/bin/env bash
# under_load.sh -- the suite on a busy machine: a fresh clone of the current commit runs `make test` RUNS times (5
# unless given) while stress-ng keeps every core busy twice over, then PINNED_RUNS times (3) pinned to two cores with
# taskset -c 0,1, the load still on. Each run prints its result, its time, the failing tests and the load; the logs
# of the runs stay in LOGS (build/under-load). Ends with status 0 when every run passed.
# Usage: tests/under_load.sh [RUNS [PINNED_RUNS]]   (make test-under-load; minutes per run; CI does not run it)
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
pinned_runs=${2:-3}
logs=${LOGS:-$source_dir/build/under-load}
workers=$((2 * $(nproc)))
work=$(mktemp -d /tmp/vz-under-load.XXXXXX)
trap '[ -n "${stress:-}" ] && kill "$stress" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT

commit=$(git -C "$source_dir" rev-parse HEAD) || exit 2
git clone -q --no-local "$source_dir" "$work/clone" && git -C "$work/clone" checkout -q --detach "$commit" || exit 2
mkdir -p "$logs"
echo "under load: commit $(git -C "$source_dir" log -1 --format='%h %s' "$commit")"
echo "under load: a fresh clone in $work/clone; logs in $logs"

stress-ng --cpu "$workers" --quiet &
stress=$!
sleep 1
kill -0 "$stress" 2>/dev/null || { echo "under load: stress-ng did not start"; exit 2; }
echo "under load: stress-ng --cpu $workers on $(nproc) cores"

passed=0
pinned_passed=0
# Runs `make test` in the clone as run $1, through the command $2... (taskset or env); prints one line for it and
# counts it in the variable named $1's kind.
run_suite() {
  local label=$1 start load_before status failing
  shift
  start=$SECONDS
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  (cd "$work/clone" && "$@" make test) >"$logs/$label.log" 2>&1
  status=$?
  failing=$(awk '/The following tests FAILED:/ { on = 1; next } on && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+[0-9]+ - /, "");
    printf "%s%s", sep, $0; sep = "; " }' "$logs/$label.log")
  [ "$status" = 0 ] && result=pass || result=FAIL
  echo "run $label: $result in $((SECONDS - start)) s; load (1, 5, 15 min) $load_before at the start," \
    "$(cut -d' ' -f1-3 /proc/loadavg) at the end${failing:+; failing: $failing}"
  [ "$status" = 0 ]
}

for run in $(seq 1 "$runs"); do
  run_suite "loaded-$run" env && passed=$((passed + 1))
done
for run in $(seq 1 "$pinned_runs"); do
  run_suite "two-cores-$run" taskset -c 0,1 && pinned_passed=$((pinned_passed + 1))
done
echo "under load: $passed of $runs runs passed with every core loaded twice over;" \
  "$pinned_passed of $pinned_runs on two cores (taskset -c 0,1) with the load on"
[ "$passed" = "$runs" ] && [ "$pinned_passed" = "$pinned_runs" ]
