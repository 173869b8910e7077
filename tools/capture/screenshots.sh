#!/usr/bin/env bash
# screenshots.sh -- remakes the README's screenshots (one frame of each sparkle program) with the capture tool.
# Usage: tools/capture/screenshots.sh [BUILD]   (BUILD defaults to build; it must hold the built tools)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
work=$(mktemp -d /tmp/vz-screenshots.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$build/vornazava-assets" "$work/data"
# 600: the swirl while the group still glides in; 1320: the fan with its caption; 2600: the drift spiralling out.
(cd "$work/data" && "$build/vornazava-capture" --frames 600,1320,2600 --png "$work/frames")
mkdir -p "$source_dir/docs"
for shot in 600:swirl 1320:fan 2600:drift; do
  frame=${shot%%:*}
  name=${shot#*:}
  convert "$work/frames/$(printf 'frame-%06d.png' "$frame")" -resize 320x240 -strip -colors 256 +dither \
    "PNG8:$source_dir/docs/$name.png"
  echo "docs/$name.png: frame $frame"
done
