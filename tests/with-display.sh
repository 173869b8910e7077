#!/usr/bin/env bash
# with-display.sh -- runs one command on a private Xvfb display (optionally with openbox), Mesa software GL and disk audio.
# Usage: with-display.sh [--wm] [--size WxH] -- command args...
# The display has no key repeat, so that a script may hold a key down until the program shows its effect.
set -u
wm=0
size=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1; shift ;;
    --size) size=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-display.sh: no command" >&2; exit 2; }

work=$(mktemp -d /tmp/vz-display.XXXXXX)
# Ends the command too when this script is ended (CTest's timeout ends only this script): a test left running would
# go on without its display, and one that writes disk audio would fill the disk.
cleanup() {
  [ -n "${child:-}" ] && kill "$child" 2>/dev/null
  [ -n "${wmpid:-}" ] && kill "$wmpid" 2>/dev/null
  [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Up to a minute for the server to start: a loaded machine may take that long. Servers started at the same moment can
# pick the same free display number, and the one that loses exits at once ("server already running"): it is started
# again, a few times.
for _ in 1 2 3 4 5; do
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xpid=$!
  exec 3>&-
  for _ in $(seq 1 1200); do
    [ -s "$work/displayfd" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/displayfd" ] && break
  kill -0 "$xpid" 2>/dev/null && break
  wait "$xpid" 2>/dev/null
done
num=$(tr -d '\n' <"$work/displayfd")
[ -n "$num" ] || { echo "with-display.sh: Xvfb did not start (five tries of up to 60 s)" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=":$num"
unset WAYLAND_DISPLAY
xset r off || { echo "with-display.sh: the key repeat of display $DISPLAY could not be turned off" >&2; exit 2; }

if [ "$wm" = 1 ]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wmpid=$!
  for _ in $(seq 1 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wmpid" 2>/dev/null || break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
    || { echo "with-display.sh: openbox did not start within 60 s" >&2; cat "$work/openbox.log" >&2; exit 2; }
fi

export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=${GALLIUM_DRIVER:-llvmpipe}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk}
export SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-$work/audio.raw}
"$@" &
child=$!
wait "$child"
exit $?
