#!/usr/bin/env bash
# screenshot.sh -- remakes the README's picture of the Windows build running under Wine (docs/wine.png).
# Usage: tools/windows/screenshot.sh [BUILD_WINDOWS]   (after make windows; runs on a private display itself)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build-windows}" && pwd)
if [ -z "${VZ_SCREENSHOT_DISPLAY:-}" ]; then
  exec env VZ_SCREENSHOT_DISPLAY=1 "$source_dir/tests/with-display.sh" --wm -- bash "$0" "$build"
fi
work=$(mktemp -d /tmp/vz-wine-screenshot.XXXXXX)
probe=$build/vornazava-window-probe.exe
trap '[ -n "${pid:-}" ] && kill -- -"$pid" 2>/dev/null; wine_stop_prefix; rm -rf "$work"' EXIT
. "$source_dir/tests/script_lib.sh"
. "$source_dir/tests/windows/wine_lib.sh"

wine_fresh_prefix "$build/wine-tests/screenshot"
wine_start_in "$build/run" "$build/vornazava.exe"
wait_window "Start FullScreen?" 600 >/dev/null
answer_until_gone "Start FullScreen?" n
win=$(wait_window "VORNAZAVA2006 Demo" 300)
# a few seconds in, the group has glided close
sleep 4
read -r w h x y <<<"$(geometry "$win")"
import -window root "$work/shot.png"
# the window with its title bar, which says it is the Windows program
convert "$work/shot.png" -crop "$((w + 8))x$((h + 27))+$((x - 4))+$((y - 23))" +repage "$source_dir/docs/wine.png"
press_until Escape 300 program_ended
wait_exit 100
echo "docs/wine.png: the Windows build under Wine, $(identify -format '%wx%h' "$source_dir/docs/wine.png")"
