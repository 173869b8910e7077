#!/usr/bin/env bash
# memcheck.sh -- 300 frames of the demo (its own entry point, windowed) under valgrind's memcheck; lists the definite
# leaks and the errors, and fails on any whose allocating or faulting code is ours. Run on a display
# (tests/with-display.sh). Usage: bench/memcheck.sh BUILD_DIR [FRAMES]    (make memcheck)
set -u
build=$(cd "${1:-build}" && pwd)
frames=${2:-300}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
log=$build/memcheck.log
# The audio thread renders in real time; softpipe instead of llvmpipe keeps JIT-compiled code out of valgrind's way.
export SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=186 GALLIUM_DRIVER=${MEMCHECK_DRIVER:-softpipe}
start=$(date +%s)
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --num-callers=40 --fullpath-after= --log-file="$log" "$build/vz-soak-frames" "$build/run" "$frames" no >"$build/memcheck.out" 2>&1
status=$?
echo "valgrind memcheck: $(grep '^frames=' "$build/memcheck.out" | cut -d= -f2) frames, exit $status, $(( $(date +%s) - start )) s, log $log"

# Splits the log into records (a blank line ends one) and sorts each definite leak and error by the first frame
# after the allocator or the faulting call: ours when that frame is in our sources.
awk -v src="$source_dir/" '
  function flush() {
    if (kind != "") {
      owner = "foreign"
      if (first ~ ("\\(" src) || first ~ /\((platform|shell|scene|textures)\//) owner = "ours"
      if (first == "") owner = "foreign"
      count[kind " " owner]++
      if (owner == "ours") print "  OURS: " head "\n" body
    }
    kind = ""; first = ""; body = ""; head = ""
  }
  { sub(/^==[0-9]+== ?/, "") }
  /^$/ { flush(); next }
  kind == "" && /definitely lost in loss record/ { kind = "definite-leak"; head = $0; next }
  kind == "" && /^(Invalid (read|write|free)|Conditional jump|Use of uninitialised|Syscall param|Mismatched free|Source and destination overlap)/ {
    kind = "error"; head = $0; next }
  kind != "" && /(at|by) 0x/ {
    body = body "    " $0 "\n"
    if (first == "" && $0 !~ /(malloc|calloc|realloc|memalign|operator new|strdup|vg_replace)/) first = $0
  }
  END {
    flush()
    printf "definite leaks: %d from our code, %d from other libraries\n", count["definite-leak ours"], count["definite-leak foreign"]
    printf "errors: %d in our code, %d in other libraries\n", count["error ours"], count["error foreign"]
    exit (count["definite-leak ours"] + count["error ours"]) > 0
  }' "$log"
verdict=$?
grep -E "definitely lost:|indirectly lost:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== */  /'
[ "$verdict" = 0 ] && [ "$status" = 0 ] && echo "memcheck: holds" || { echo "memcheck: MISSES"; exit 1; }
