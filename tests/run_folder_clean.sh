#!/usr/bin/env bash
# run_folder_clean.sh -- run after every other test: the folder the demo runs from still holds its data files and
# nothing else, since tests write only into their own temporary folders. Usage: run_folder_clean.sh RUN_DIR
set -u
cd "$1" || exit 1
want=$'XMAS2.MOD\ntexture\ntexture/image1.bmp\ntexture/image2.bmp\ntexture/image3.bmp'
have=$(find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
if [ "$have" = "$want" ]; then
  echo "1 passed, 0 failed: $1 holds the data files alone"
  exit 0
fi
echo "FAIL: left in $1 by a test (of this run or an earlier one): $(comm -13 <(echo "$want") <(echo "$have") | paste -sd' ')"
echo "      missing: $(comm -23 <(echo "$want") <(echo "$have") | paste -sd' ')"
echo "0 passed, 1 failed"
exit 1
