#!/usr/bin/env bash
# web_demo_figures.sh -- the whole demo's rows of the benchmark table in the page: the start act to the start question
# and the answer to the first frame, each against the Linux build's in the same run, the tune's cost on the page's
# thread against libopenmpt alone in the page, and the web zip's gzipped transfer size.
# Usage: web_demo_figures.sh BUILD_DIR WEB_DIR    (prints nothing when the page is not built: make web)
set -u
build=$(cd "${1:-build}" && pwd)
web=${2:-$build/../build-web}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/bench_lib.sh"
[ -f "$web/index.html" ] || exit 0
web=$(cd "$web" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "  web demo ..." >&2
"$here/../tests/with-display.sh" --wm -- python3 "$here/web_demo_speed.py" "$web" "$build" "${WEB_ROUNDS:-5}" \
  >"$out" 2>&1 || { echo "web_demo_figures.sh: the page's demo figures failed:" >&2; tail -20 "$out" >&2; }
# the zip's files as a server sends them compressed (gzip -9 each), when make web-zip made it
zip=$(ls "$web"/vornazava-*-web.zip 2>/dev/null | head -1)
zipped=""
if [ -n "$zip" ]; then
  zipped=$(python3 -c 'import gzip, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
print(sum(len(gzip.compress(z.read(i), 9)) for i in z.infolist() if not i.is_dir()))' "$zip")
fi
report_row "Page start act -> question / Linux start -> question ($(value "$out" page_question_ms) / $(value "$out" linux_question_ms) ms)" \
  "$(value "$out" question_ratio)x" "the page inside it, from the act; Linux from outside, from the launch"
report_row "Page answer No -> first frame / Linux's ($(value "$out" page_frame_ms) / $(value "$out" linux_frame_ms) ms)" \
  "$(value "$out" frame_ratio)x" "the page from the key to its first animation frame; Linux to the frame on the X screen"
tune=$(value "$out" tune_ratio)
target_row "Page tune per chunk / libopenmpt alone in the page ($(value "$out" tune_chunk_ms) / $(value "$out" alone_chunk_ms) ms)" \
  "${tune:-?}x" "<= 1.2x" "$(verdict "$tune" "<=" 1.2)" "the page's own thread; the worklet's work is not counted"
target_row "Web zip's files gzipped (transfer size)" \
  "$(awk -v b="${zipped:-0}" 'BEGIN { printf "%.0f KiB", b / 1024 }') (${zipped:-?} bytes)" "< 1 MB" \
  "$(verdict "$zipped" "<" 1000000)" "gzip -9 of each file in the zip"
