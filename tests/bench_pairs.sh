#!/usr/bin/env bash
# bench_pairs.sh -- the bench table's arithmetic on small result files: pairs matched by their order, medians of odd
# and even counts, ratios and differences, pairs with a failed side, and verdicts at their bounds.
# Usage: bench_pairs.sh [BUILD_DIR]   (the build folder is not needed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../bench/bench_lib.sh"
work=$(mktemp -d /tmp/vz-bench-pairs.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
# A result file as the steps write them: the two sides in turn, with other keys between.
printf '%s\n' a=10 b=5 other=99 a=20 b=40 a=30 b=10 a=7 >"$work/odd"
printf '%s\n' a=1 b=1 a=3 b=1 a=2 b=1 a=10 b=1 >"$work/even"
printf '%s\n' a=5 b=0 a=6 b=3 >"$work/zero"
printf '%s\n' a=10 b=- a=20 b=10 a=- b=3 a=9 b=3 >"$work/failed"
: >"$work/none"

# Each case: what is computed, then what it must give.
cases=(
  "pair_values $work/odd a b ratio | summary|2.00 0.500 3.00 3"
  "pair_values $work/odd a b difference | summary|5.00 -20.0 20.0 3"
  "pair_values $work/even a b ratio | summary|2.50 1.00 10.0 4"
  "pair_values $work/zero a b ratio | summary|2.00 2.00 2.00 1"
  "pair_values $work/failed a b ratio | summary|2.50 2.00 3.00 2"
  "values $work/failed a | summary|10.0 9.00 20.0 3"
  "printf 'x=1\\nkey=4\\n' | one_value key|key=4"
  "printf 'x=1\\n' | one_value key|key=-"
  "pair_values $work/none a b ratio | summary|- - - 0"
  "values $work/odd b | summary|10.0 5.00 40.0 3"
  "verdict 30 '<=' 30|holds"
  "verdict 30.01 '<=' 30|MISSES"
  "verdict 0.85 '>=' 0.85|holds"
  "verdict - '<=' 30|MISSES (no figure)"
  "shown 1.20 1.01 1.40 x|1.20x (1.01 to 1.40)"
  "shown - - - x|?"
)
for c in "${cases[@]}"; do
  expression=${c%|*}
  expected=${c##*|}
  got=$(eval "$expression")
  if [ "$got" = "$expected" ]; then
    echo "ok: $expression"
  else
    echo "FAIL: $expression gave \"$got\", not \"$expected\""
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
