#!/usr/bin/env bash
# heap_kinds.sh -- the demo's heap at its peak by whose it is (heaptrack): our own code's, the textures', the tune's,
# fontconfig's, and the driver's; beside the size that the textures' texels really take. Run on a display
# (tests/with-display.sh --wm); prints key=value lines in KiB.
# Usage: heap_kinds.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/script_lib.sh"
export SDL_DISKAUDIOFILE=/dev/null
unset SDL_DISKAUDIODELAY
running_seconds=${HEAP_SECONDS:-6}
work=$(mktemp -d /tmp/vz-heap.XXXXXX)
trap '[ -n "${KEEP_HEAP:-}" ] && cp "$work/stacks" "$KEEP_HEAP"; rm -rf "$work"' EXIT
command -v heaptrack >/dev/null || { echo "error=heaptrack is not installed"; exit 1; }

cd "$build/run" || { echo "error=no run folder"; exit 1; }
heaptrack -o "$work/heap" "$build/vornazava" >"$work/heaptrack.log" 2>&1 &
tracker=$!
answer_box "Start FullScreen?" Escape 400 || { echo "error=no start question"; kill "$tracker"; exit 1; }
wait_window "VORNAZAVA2006 Demo" 400 >/dev/null || { echo "error=no demo window"; kill "$tracker"; exit 1; }
sleep "$running_seconds"
demo=$(pgrep -P "$tracker" -x vornazava | head -1)
[ -n "$demo" ] && kill -TERM "$demo"
wait "$tracker"
data=$(ls "$work"/heap.* 2>/dev/null | head -1)
[ -n "$data" ] || { echo "error=heaptrack wrote nothing"; exit 1; }
heaptrack_print --print-flamegraph "$work/stacks" --flamegraph-cost-type peak "$data" >/dev/null 2>&1

# Our source files: an allocation made from one of them, through the C++ library at most, is ours. Each stack counts
# what it held when the whole heap was at its peak (heaptrack's "peak" cost), so the kinds add up to that peak.
ours=$(cd "$here/.." && ls shell/*.cpp scene/*.cpp textures/*.cpp platform/*.cpp platform/linux/*.cpp | xargs -n1 basename | tr '\n' ' ')
awk -v ours="$ours" '
  BEGIN { n = split(ours, list, " "); for (i = 1; i <= n; i++) mine["(" list[i] ")"] = 1 }
  {
    cost = $NF
    line = substr($0, 1, length($0) - length($NF) - 1)
    sub(/;$/, "", line)
    kind = "driver"
    if (line ~ /LoadMipmappedTexture|LoadSparkleTexture/) kind = "textures"
    else if (line ~ /BASSMOD_MusicLoad/) kind = "tune"
    else if (line ~ /FindFontFile/) kind = "fontconfig"
    else {
      # ours when no library frame (a bare address or a name without a source file) lies beyond our last frame
      frames = split(line, frame, ";")
      last = 0
      for (i = 1; i <= frames; i++) {
        file = frame[i]
        sub(/^.* \(/, "(", file)
        if (file in mine)
          last = i
      }
      foreign = 0
      for (i = last + 1; i <= frames && last; i++)
        if (frame[i] !~ / \(/ && frame[i] !~ /^(_GLOBAL__sub_I|std::|__gnu_cxx|operator new)/)
          foreign = 1
      if (last && !foreign) kind = "ours"
      else if (line ~ /CompileFontLists/) kind = "font_lists"
    }
    heap[kind] += cost
  }
  END { for (k in heap) printf "heap_%s_kib=%.0f\n", k, heap[k] / 1024 }' "$work/stacks"

# What the textures take as the driver keeps them: four bytes a texel, a third more for the two mipmap chains.
bytes=0
while read -r role image; do
  read -r width height < <(od -An -tu4 -j18 -N8 "$image")
  case $role in
    sparkle) bytes=$((bytes + width * height * 4)) ;;
    *) bytes=$((bytes + width * height * 4 * 4 / 3)) ;;
  esac
done < <(awk '$1 == "floor" || $1 == "cube" || $1 == "sparkle"' "$here/../data/files.txt")
echo "textures_real_kib=$((bytes / 1024))"
