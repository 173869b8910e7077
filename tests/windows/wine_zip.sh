#!/usr/bin/env bash
# wine_zip.sh -- the Windows zip as a person gets it: one folder with the exe, its data, the README and the licences;
# unpacked into a fresh folder and started there under Wine (as a double-click starts it, in its own folder), it asks
# the start question, No gives the window and Escape ends it with status 0.
# Usage: wine_zip.sh BUILD_WINDOWS_DIR VERSION   (run through with-display.sh --wm)
set -u
build=$(cd "$1" && pwd)
version=$2
zip=$build/vornazava-$version-windows-x64.zip
. "$(dirname "$0")/wine_lib.sh"
wine_script vz-wine-zip
top=vornazava-$version

[ -f "$zip" ] || { fail "no zip at $zip (make windows-zip)"; echo "$passes passed, $failures failed"; exit 1; }
unzip -Z1 "$zip" | LC_ALL=C sort >"$work/listed"
# The data files and their folders, from the tree's list of them.
data_files=$(awk '!/^#/ && NF == 2 {print $2}' "$(dirname "$0")/../../data/files.txt")
{
  printf '%s\n' "$top/" "$top/LICENSE.txt" "$top/README.txt" "$top/licences/" "$top/licences/GPL-3.txt" \
    "$top/licences/gcc-runtime.txt" "$top/licences/libopenmpt.txt" "$top/licences/mingw-w64.txt" "$top/vornazava.exe"
  for f in $data_files; do
    echo "$top/$f"
    [ "$(dirname "$f")" = . ] || echo "$top/$(dirname "$f")/"
  done
} | LC_ALL=C sort -u >"$work/expected"
cmp -s "$work/listed" "$work/expected" && pass "the zip holds one folder $top/ with the exe, its data and the texts" \
  || fail "the zip's entries: $(diff "$work/expected" "$work/listed" | grep '^[<>]' | tr '\n' ' ')"

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder=$work/unpacked/$top
# Every line of every text ends in CR LF, as Notepad wants.
bare=$(cd "$folder" && for text in README.txt LICENSE.txt licences/*.txt; do
  [ -s "$text" ] && [ "$(grep -c $'\r$' "$text")" = "$(wc -l <"$text")" ] || echo "$text"
done)
[ -z "$bare" ] && pass "README.txt, LICENSE.txt and the licences have Windows line ends" \
  || fail "texts of the zip with Unix line ends or empty: $bare"
grep -qF "VORNAZAVA 2006 $version" "$folder/README.txt" && pass "README.txt names version $version" \
  || fail "README.txt: $(head -1 "$folder/README.txt")"
# What a Windows user needs to know before the first start, and what a Wine user must undo after it.
for words in "64-bit Windows" "Windows protected your PC" "Run anyway" "rm ~/.asoundrc" "--window" "--fullscreen" \
  "Program Will Now Close."; do
  tr -d '\r' <"$folder/README.txt" | tr '\n' ' ' | grep -qF -- "$words" || fail "README.txt does not say \"$words\""
done
resources=$(wrestool -l "$folder/vornazava.exe" 2>&1)
grep -q 'type=group_icon' <<<"$resources" && grep -q 'type=version' <<<"$resources" \
  && pass "the exe carries its icon and its version record" || fail "the exe's resources: $resources"
strings -e l "$folder/vornazava.exe" | grep -qxF "$version" \
  && pass "the version record says $version" || fail "the version record lacks $version"

wine_prefix_or_end "$build/wine-tests/zip"
wine_start_in "$folder" "$folder/vornazava.exe"
viewer_session 600 answer_until_gone "Start FullScreen?" n

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
