#!/usr/bin/env bash
# layering.sh -- the layers the build enforces (shell -> scene -> textures -> platform, shell -> platform): in a
# scratch copy of the tree, a source that includes a header its library may not use does not build, while the same
# source builds without that line. Only the one object is built each time.
# Usage: layering.sh
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/script_lib.sh"
failures=0
passes=0
work=$(mktemp -d /tmp/vz-layering.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The build lists, the data list and the program's folders; tools/ because the top-level list adds it.
mkdir -p "$work/src"
cp -r "$source_dir"/{CMakeLists.txt,cmake,data,platform,textures,scene,shell,tools} "$work/src/"
if ! cmake -G "Unix Makefiles" -S "$work/src" -B "$work/build" -DVZ_TESTS=OFF -DVZ_BENCH=OFF >"$work/configure.log" 2>&1
then
  fail "the scratch copy does not configure: $(tail -3 "$work/configure.log")"
  echo "$passes passed, $failures failed"
  exit 1
fi

# Builds the object of one source of the scratch copy; its compiler output in $work/out.
build_object() {
  local source=$1
  make -C "$work/build/$(dirname "$source")" "$(basename "$source").o" >"$work/out" 2>&1
}

# Each row: the source, the header it must not include, and why.
while IFS='|' read -r source header why; do
  cp "$source_dir/$source" "$work/src/$source"
  if ! build_object "$source"; then
    fail "$source does not build as it stands: $(grep -m1 error "$work/out")"
    continue
  fi
  sed -i "1a #include \"$header\"" "$work/src/$source"
  if build_object "$source"; then
    fail "$source builds with #include \"$header\" ($why)"
  elif grep -qF "$header: No such file or directory" "$work/out"; then
    pass "$source with #include \"$header\" does not build: $why"
  else
    fail "$source with #include \"$header\" fails for another reason: $(grep -m1 error "$work/out")"
  fi
  cp "$source_dir/$source" "$work/src/$source"
done <<'ROWS'
scene/setup.cpp|shell/demo_window.h|the scene may not use the shell
textures/texture_load.cpp|scene/frame.h|the textures may not use the scene
shell/main_loop.cpp|textures/texture_load.h|the shell reaches the textures only through the scene
scene/frame.cpp|platform/linux/layer.h|the Linux layer's internals are its own
shell/demo_window.cpp|platform/music_shared.h|what the music back ends share is their own
shell/demo_window.cpp|platform/seams.h|only the tests and the benchmarks set the seams
scene/frame.cpp|platform/seam_checks.h|only the platform's own calls consult the seams
shell/main_loop.cpp|platform/system_clock.h|each system's clock is the platform's own
scene/setup.cpp|textures/dib_test_hooks.h|only the tests reach the reader's allocation hook
shell/demo_window.cpp|platform/linux/layer.h|the Linux layer's internals are its own, for the shell too
ROWS
# The output of the first refused build, as a person would see it.
sed -i '1a #include "shell/demo_window.h"' "$work/src/scene/setup.cpp"
build_object scene/setup.cpp
grep -m1 -A2 'error' "$work/out" | sed 's/^/  /'
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
