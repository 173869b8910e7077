#!/usr/bin/env bash
# bench_lib.sh -- the pieces of the bench table, for bench/run-bench.sh and the scripts that add rows to it: values of
# result files, summaries of pairs taken in turn, verdicts, and the rows (a target or a report, with its method below).
# Sourced; the scripts of other builds (bench/web_figures.sh, ...) print their rows with target_row and report_row.

# Values of key $2 in result file $1, one a line.
values() { grep "^$2=" "$1" 2>/dev/null | cut -d= -f2; }
# The last value of key $2 in result file $1.
value() { values "$1" "$2" | tail -1; }
# "median min max n" of the numbers on standard input (the median of an even count is the mean of the middle two;
# anything else on a line, such as the "-" of a side that failed, is left out); "- - - 0" when there are none.
summary() {
  grep -E '^-?[0-9.]+(e[-+]?[0-9]+)?$' | sort -g | awk '{ v[NR] = $1 }
    END { if (!NR) { print "- - - 0"; exit }
          m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%s %s %s %d\n", fmt(m), fmt(v[1]), fmt(v[NR]), NR }
    # three significant figures at most, never an exponent
    function fmt(x, a) { a = x < 0 ? -x : x
      return sprintf(a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", x) }'
}
# The ratios A / B (mode "ratio") or differences A - B (mode "difference") of the pairs in file $1: the i-th value of
# key $2 with the i-th value of key $3, one a line. A side that failed is written as KEY=- so that the pairs after it
# stay matched; a pair with such a side is left out.
pair_values() {
  paste -d' ' <(values "$1" "$2") <(values "$1" "$3") | awk -v mode="$4" 'NF == 2 && $1 != "-" && $2 != "-" {
    if (mode == "ratio") { if ($2 > 0) printf "%.4f\n", $1 / $2 } else printf "%.2f\n", $1 - $2 }'
}
# Prints the line KEY=VALUE of the key $1 from the result lines on standard input, or KEY=- when there is none: the
# mark of a side of a pair that failed.
one_value() { local v; v=$(sed -n "s|^$1=||p" | tail -1); echo "$1=${v:--}"; }
# A figure as the table shows it: "MEDIAN UNIT (MIN to MAX)" from "median min max" and a unit ("x", " ms", ...).
shown() { [ "$1" = - ] && echo "?" || echo "$1$4 ($2 to $3)"; }
# "holds" when the figure $1 meets the condition "$2 $3" (e.g. "<= 30"), "MISSES" otherwise or without a figure.
verdict() {
  case "$1" in "" | - | "?") echo "MISSES (no figure)"; return ;; esac
  awk -v f="$1" "BEGIN { exit !(f $2 $3) }" && echo holds || echo MISSES
}
# The lowest and highest one-minute load average in the files given ("load 3.1-5.2").
load_range() { cat "$@" 2>/dev/null | tr ' ' '\n' | grep . | sort -g | awk 'NR == 1 { l = $1 } { h = $1 }
  END { if (NR) printf "load %s-%s", l, h; else printf "load ?" }'; }
# The method line of pairs: "N pairs (WHAT) taken in turn, WHERE, median of the WHICH with their range, LOAD".
pairs_method() { echo "$1 pairs ($2) taken in turn, $3, median of the $4 with their range, $5"; }
# One row that has a target: measure, figure, target ("<= 30 ms"), verdict, method.
target_row() {
  printf '%-7s %-76s %-26s %-10s %s\n' target "$1" "$2" "$3" "$4"
  printf '%-7s   %s\n' "" "$5"
}
# One row that only reports: measure, figure, method.
report_row() {
  printf '%-7s %-76s %-26s %-10s %s\n' report "$1" "$2" "" ""
  [ -z "${3:-}" ] || printf '%-7s   %s\n' "" "$3"
}
