#!/usr/bin/env bash
# box_icon.sh -- every box the demo shows carries the program's own icon, as its window does: the start question, a
# start-up failure's "ERROR" box, and the picture loader's "Error" box, which the demo window owns.
# Usage: box_icon.sh BUILD_DIR   (run through with-display.sh, with a window manager or without one)
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/icon_lib.sh"
begin_demo_test "$1" box-icon

# True when the X window $1 shows the icon $2 (window_icon's three numbers).
shows_icon() { [ "$(window_icon "$1")" = "$2" ]; }

# An icon that only the program gives: the user's theme picture, in a colour no window manager uses for its own.
empty=$work/empty
user=$work/user
mkdir -p "$empty"
theme_picture "$user" 48 '#12ab34'
expected="48 48 $((0xff12ab34))"

mkdir -p "$work/no-tune" "$work/no-floor"
cp -r "$run/texture" "$work/no-tune/"
cp -r "$run/texture" "$run/XMAS2.MOD" "$work/no-floor/"
rm "$work/no-floor/texture/image1.bmp"

# name | the folder the demo runs in | its options | the box's title
cases=(
  "the start question|$run||Start FullScreen?"
  "the missing tune's ERROR box|$work/no-tune||ERROR"
  "the picture loader's Error box, owned by the window|$work/no-floor|--window|Error"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name folder options title <<<"$row"
  XDG_DATA_HOME=$user XDG_DATA_DIRS=$empty
  export XDG_DATA_HOME XDG_DATA_DIRS
  # shellcheck disable=SC2086 # the options are words
  (cd "$folder" && exec setsid "$demo" $options >"$work/out" 2>"$work/err") &
  pid=$!
  unset XDG_DATA_HOME XDG_DATA_DIRS
  if ! box=$(wait_window "$title" 300); then
    fail "$name: no box: $(tail -3 "$work/err")"
  elif wait_until 100 shows_icon "$box" "$expected"; then
    pass "$name shows the program's icon ($expected)"
  else
    fail "$name: the box's icon is $(window_icon "$box"), not $expected"
  fi
  # a signal at a box ends the program with the box
  kill -TERM "$pid" 2>/dev/null
  wait_exit 100
  [ "$status" != 124 ] || fail "$name: SIGTERM at the box did not end the demo"
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
