#!/usr/bin/env bash
# window_icon.sh -- the demo's window shows the program's own icon: the one the icon theme has installed (the user's
# before the system's, the sharpest size first), else the build's picture of the tree's SVG icon.
# Usage: window_icon.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
. "$(dirname "$0")/icon_lib.sh"
begin_demo_test "$1" window-icon

# True when the X window $1 has an icon.
has_icon() { [ "$(window_icon "$1")" != none ]; }

# The same three numbers as window_icon gives, for a PNG file.
file_icon() {
  local w h
  read -r w h <<<"$(identify -format '%w %h' "$1")"
  convert "$1" -crop "1x1+$((w / 2))+$((h / 2))" -depth 8 rgba:- | od -An -tu1 \
    | awk -v w="$w" -v h="$h" '{ printf "%d %d %.0f\n", w, h, (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
}

empty=$work/empty
user=$work/user
system=$work/system
fifo_user=$work/fifo-user
mkdir -p "$empty"
theme_picture "$user" 48 '#12ab34'
theme_picture "$system" 48 '#ff0000'
theme_picture "$system" 256 '#0000ff'
mkdir -p "$fifo_user/icons/hicolor/256x256/apps"
mkfifo "$fifo_user/icons/hicolor/256x256/apps/vornazava.png"

# name | XDG_DATA_HOME | XDG_DATA_DIRS | the icon expected (width height centre ARGB)
cases=(
  "the user's installed icon|$user|$system|48 48 $(( 0xff12ab34 ))"
  "the system's installed icon, its sharpest size|$empty|$empty:$system|256 256 $(( 0xff0000ff ))"
  "a FIFO in the user's place is passed over|$fifo_user|$system|256 256 $(( 0xff0000ff ))"
  "none installed: the build's picture of the SVG|$empty|$empty|$(file_icon "$build/icon/vornazava-256.png")"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name home dirs expected <<<"$row"
  XDG_DATA_HOME=$home XDG_DATA_DIRS=$dirs
  export XDG_DATA_HOME XDG_DATA_DIRS
  start_in "$run" "$demo"
  unset XDG_DATA_HOME XDG_DATA_DIRS
  if ! answer_box "Start FullScreen?" Escape 300 || ! win=$(wait_window "VORNAZAVA2006 Demo" 300); then
    fail "$name: no demo window: $(tail -3 "$work/err")"
    wait_exit 10
    continue
  fi
  # The icon is set just after the window is made, which a busy machine may show first.
  wait_until 100 has_icon "$win"
  got=$(window_icon "$win")
  [ "$got" = "$expected" ] && pass "$name ($got)" || fail "$name: the window's icon is $got, not $expected"
  wait_focus "VORNAZAVA2006 Demo"
  press_until Escape 300 program_ended || fail "$name: Escape: the demo goes on"
  wait_exit 300
  [ "$status" = 0 ] || fail "$name: Escape gave status $status"
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
