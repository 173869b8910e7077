#!/usr/bin/env bash
# capture_compare.sh -- the Windows capture under Wine beside the Linux capture, both drawing through Mesa: frames
# without the caption are the same to the last bit, fan frames the same outside the caption's rows, and the caption's
# glyphs (with "Courier New" replaced by Liberation Mono in the prefix, as fontconfig does on Linux) the same shapes;
# then the video through a stand-in ffmpeg.exe on PATH, and the one line when there is none.
# Usage: capture_compare.sh BUILD_WINDOWS_DIR LINUX_BUILD_DIR   (run through with-display.sh)
set -u
build=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)
. "$(dirname "$0")/wine_lib.sh"
wine_script vz-capture-compare

exact="1 600 1000 2002 2600 3001"  # no caption: swirl, the program change, drift, the next cycle's swirl
fan="1001 1320 1999"               # the fan program's first, a middle and its last frame, each with the caption
frames=$(printf '%s\n' $exact $fan | sort -n | paste -sd,)

for platform in linux wine; do
  mkdir -p "$work/$platform/frames" "$work/$platform/coverage"
  cp -r "$build/run/XMAS2.MOD" "$build/run/texture" "$work/$platform/"
done

(cd "$work/linux" && "$linux/vornazava-capture" --frames "$frames" --png frames >../linux.err 2>&1 &&
  "$linux/vornazava-caption-coverage" coverage $fan >coverage.txt 2>>../linux.err) \
  || { fail "the Linux capture failed:"; cat "$work/linux.err"; }

wine_prefix_or_end "$build/wine-tests/capture"
# The font replacement that gives "Courier New" the face Linux's fontconfig gives it.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ /d "Liberation Mono" /f \
  >"$work/reg.log" 2>&1 || { fail "the font replacement was not written:"; cat "$work/reg.log"; }
wineserver -w
(cd "$work/wine" && wine "$build/vornazava-capture.exe" --frames "$frames" --png frames >../wine.err 2>&1 &&
  wine "$build/vornazava-caption-coverage.exe" coverage $fan 2>>../wine.err | tr -d '\r' >coverage.txt) \
  || { fail "the Windows capture failed under Wine:"; tr -d '\r' <"$work/wine.err"; }
tr -d '\r' <"$work/wine.err" | grep -F 'drew ' | sed 's/^/note: Wine: /'

# Pixels that differ between the two systems' frame N (ImageMagick's absolute error count); "missing" without both.
differing() {
  local a=$work/linux/frames/$1 b=$work/wine/frames/$1
  [ -s "$a" ] && [ -s "$b" ] || { echo missing; return; }
  compare -metric AE "$a" "$b" null: 2>&1
}

for frame in $exact; do
  name=$(printf 'frame-%06d.png' "$frame")
  count=$(differing "$name")
  [ "$count" = 0 ] && pass "frame $frame: the same on Linux and under Wine" \
    || fail "frame $frame: $count pixels differ"
done

for frame in $fan; do
  name=$(printf 'frame-%06d.png' "$frame")
  read -r _ _ _ _ _ rows _ <<<"$(grep "^frame $frame " "$work/linux/coverage.txt")"
  top=${rows%-*} bottom=${rows#*-}
  case "$top$bottom" in '' | *[!0-9]*) fail "frame $frame: no caption rows from the Linux coverage"; continue ;; esac
  whole=$(differing "$name")
  for platform in linux wine; do
    convert "$work/$platform/frames/$name" -fill black -draw "rectangle 0,$top 639,$bottom" \
      "$work/$platform/frames/outside-$name" 2>/dev/null
  done
  outside=$(differing "outside-$name")
  [ "$outside" = 0 ] && pass "frame $frame: the same outside the caption's rows $top to $bottom" \
    "($whole pixels differ inside them)" || fail "frame $frame: $outside pixels differ outside rows $top to $bottom"
done

# The caption's coverage: the same pixels, or else the same glyphs in the same order from the same first column.
for frame in $fan; do
  name=$(printf 'caption-%06d.pgm' "$frame")
  l=$(grep "^frame $frame " "$work/linux/coverage.txt")
  w=$(grep "^frame $frame " "$work/wine/coverage.txt")
  if [ -z "$l" ] || [ -z "$w" ]; then
    fail "frame $frame: no caption coverage (Linux: ${l:-none}; Wine: ${w:-none})"
  elif cmp -s "$work/linux/coverage/$name" "$work/wine/coverage/$name"; then
    pass "frame $frame: the caption's glyphs cover the same pixels ($(awk '{print $4}' <<<"$l"))"
  else
    read -r _ _ _ llit _ lrows _ lcolumns _ lglyphs <<<"$l"
    read -r _ _ _ wlit _ wrows _ wcolumns _ wglyphs <<<"$w"
    if [ "$llit $lrows ${lcolumns%-*} $lglyphs" = "$wlit $wrows ${wcolumns%-*} $wglyphs" ]; then
      pass "frame $frame: the caption's $(wc -w <<<"$lglyphs") glyphs have the same shapes, rows $lrows, from the" \
        "same column; the line spans columns $lcolumns on Linux, $wcolumns under Wine"
    else
      fail "frame $frame: the caption's glyphs differ:"
      echo "  Linux: $l"
      echo "  Wine:  $w"
    fi
  fi
done

# The video: ffmpeg.exe is looked up on PATH only and given each word as it is, whatever the target's name holds.
video="$work/wine/a video & 100%.mp4"
fake=$(winepath -w "$build/fake-ffmpeg" 2>/dev/null)
(cd "$work/wine" && WINEPATH=$fake wine "$build/vornazava-capture.exe" --frames 1-3 --video "$video" \
  >../video.err 2>&1)
status=$?
if [ "$status" = 0 ] && [ -s "$video" ]; then
  grep -qx 'frames 2764800' "$video" && pass "video: three 640 x 480 RGB frames reach ffmpeg's standard input" \
    || fail "video: $(grep '^frames' "$video")"
  grep -qx 'wav 8864' "$video" && pass "video: the tune of three frames reaches ffmpeg as a WAV file" \
    || fail "video: $(grep '^wav' "$video")"
  grep -qx 'word -video_size' "$video" && grep -qx 'word 640x480' "$video" \
    && grep -qE '^word file:.*[/\]\.a video & 100%\.mp4\.[A-Za-z0-9]{6}$' "$video" \
    && pass "video: the arguments arrive word for word, the odd target name included" \
    || { fail "video: the arguments:"; cat "$video"; }
else
  fail "video with ffmpeg.exe on PATH: status $status, $(tr -d '\r' <"$work/video.err")"
fi
ls -A "$work/wine" | grep -q '^\.a video' && fail "video: a part file is left" || true

rm -f "$video"
(cd "$work/wine" && wine "$build/vornazava-capture.exe" --frames 1-3 --video "$video" >../nopath.err 2>&1)
status=$?
said=$(tr -d '\r' <"$work/nopath.err")
[ "$status" = 1 ] && [ "$(wc -l <<<"$said")" = 1 ] && grep -q 'ffmpeg.exe was not found on PATH' <<<"$said" \
  && pass "video without ffmpeg on PATH: status 1 and one line: $said" || fail "without ffmpeg: status $status, $said"
[ ! -e "$video" ] && ! ls -A "$work/wine" | grep -q '^\.a video' && pass "video without ffmpeg: no file left behind" \
  || fail "video without ffmpeg: files left: $(ls -A "$work/wine")"

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
