#!/usr/bin/env bash
# make_targets.sh -- the Makefile as people use it, on a build folder of its own: `make run` builds only what it
# runs, `make` builds the programs and says what to run next, `make video` says where the video is.
# Usage: make_targets.sh BUILD_DIR   (run through with-display.sh with a window manager; BUILD_DIR is not used)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" make-targets
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# The build folder named relative to the sources, as BUILD is by default, so that the paths it prints show
# whether they are made absolute.
build=$work/build
relative=$(realpath --relative-to="$source_dir" "$build")
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
run_make() { make -s -C "$source_dir" BUILD="$relative" RUN_DIR="$relative/run" JOBS="$jobs" "$@"; }

# What the build folder holds of the programs, tests and benchmarks, by name.
built() { (cd "$build" && ls -1 vornazava* test_* vz-* bench_* 2>/dev/null | grep -v '\.' | tr '\n' ' '); }

# `make run` on a fresh folder: the demo and the asset maker only, then the demo starts (the start question).
(exec setsid make -s -C "$source_dir" BUILD="$relative" RUN_DIR="$relative/run" JOBS="$jobs" run \
  >"$work/out" 2>"$work/err") &
pid=$!
if wait_window "Start FullScreen?" 3000 >/dev/null; then
  pass "make run builds and starts the demo"
  [ "$(built)" = "vornazava vornazava-assets " ] && pass "make run builds only the demo and the asset maker" \
    || fail "make run built: $(built)"
  [ -f "$build/run/XMAS2.MOD" ] && pass "make run makes the data" || fail "no data in $build/run"
  answer_box "Start FullScreen?" Escape || fail "the start question took no Escape"
  wait_window "VORNAZAVA2006 Demo" 300 >/dev/null && wait_focus "VORNAZAVA2006 Demo" &&
    { press_until Escape 300 program_ended || fail "Escape: the demo goes on"; }
  wait_exit 300
  [ "$status" = 0 ] && pass "the demo started by make run ends with Escape, status 0" || fail "make run: status $status"
else
  fail "make run started no demo: $(tail -5 "$work/err")"
  wait_exit 10
fi

# `make` with no target: the programs, and what to run next.
if run_make >"$work/out" 2>&1; then
  [ "$(built)" = "vornazava vornazava-assets vornazava-capture " ] \
    && pass "make builds the demo, the asset maker and the capture tool, no tests" || fail "make built: $(built)"
  grep -q "Next:" "$work/out" && grep -q "make run" "$work/out" && pass "make says what to run next" \
    || fail "make said: $(cat "$work/out")"
else
  fail "make failed: $(tail -5 "$work/out")"
fi

# `make video` says where the video is, as an absolute path.
if env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 make -s -C "$source_dir" BUILD="$relative" RUN_DIR="$relative/run" \
  JOBS="$jobs" video >"$work/out" 2>&1; then
  grep -qxF "vornazava: the demo's video is $build/vornazava.mp4" "$work/out" && [ -s "$build/vornazava.mp4" ] \
    && pass "make video names the video by its absolute path" || fail "make video said: $(tail -3 "$work/out")"
else
  fail "make video failed: $(tail -5 "$work/out")"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
