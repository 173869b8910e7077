#!/usr/bin/env bash
# run_folder_clean.sh -- run after every other test: the folder the demo runs from still holds its data files (and
# their folders) and nothing else, since tests write only into their own temporary folders.
# Usage: run_folder_clean.sh RUN_DIR DATA_LIST (data/files.txt)
set -u
list=$(awk '!/^#/ && NF == 2 {print $2}' "$2")
cd "$1" || exit 1
want=$( (echo "$list"; echo "$list" | xargs -n1 dirname | grep -vx '\.') | LC_ALL=C sort -u)
have=$(find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
if [ "$have" = "$want" ]; then
  echo "1 passed, 0 failed: $1 holds the data files alone"
  exit 0
fi
echo "FAIL: left in $1 by a test (of this run or an earlier one): $(comm -13 <(echo "$want") <(echo "$have") | paste -sd' ')"
echo "      missing: $(comm -23 <(echo "$want") <(echo "$have") | paste -sd' ')"
echo "0 passed, 1 failed"
exit 1
