#!/usr/bin/env bash
# wayland_run.sh -- the whole demo on a Wayland desktop: weston nested in the test's X server with libdecor's title
# bars, the start question closed, the window and its picture, F1, F1, Escape; read from screenshots.
# Usage: wayland_run.sh BUILD_DIR only|both   (run through with-display.sh --wm --size 1280x720; weston fills the
# screen. "only": WAYLAND_DISPLAY alone, the demo on Wayland with zenity's boxes; "both": DISPLAY too, as on a Wayland
# desktop with XWayland, and the demo on the X server with its window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" wayland-run
mode=$2
regions=$build/vz-shot-regions

# A key is held until a screenshot shows its effect and is not pressed again meanwhile: a second F1 would switch back.
press_again=600

# Ends weston and waits for what the script started. Weston takes its TERM in its event loop, so one that has not
# come that far (its X server starved) is killed after 10 s.
stop_weston() {
  if [ -n "${weston:-}" ]; then
    kill "$weston" 2>/dev/null
    wait_until 100 process_gone "$weston" || kill -KILL "$weston" 2>/dev/null
  fi
  wait 2>/dev/null
}
at_exit stop_weston

read -r screen_w screen_h <<<"$(xwininfo -root | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')"
# The 4:3 picture of fullscreen display and its bars at the sides.
picture_w=$((screen_h * 4 / 3))
bar=$(((screen_w - picture_w) / 2))

shot=$work/shot.png
# Takes a screenshot of the whole X screen (weston's output covers it).
shoot() { import -window root "$shot" 2>/dev/null; }
# The share of lit pixels in the rectangle X Y W H of the last screenshot.
lit() { "$regions" "$shot" lit "$@"; }
# True when awk's condition $1 holds.
holds() { awk "BEGIN { exit !($1) }"; }

# True when a fresh screenshot satisfies the command $1...
shows() { shoot && "$@"; }

# Takes screenshots for up to $1 seconds until the command $2... succeeds on one.
wait_shot() {
  local seconds=$1
  shift
  wait_until $((seconds * 10)) shows "$@"
}

# True when the 640 x 480 picture at X Y is shown whole: after the floor's approach its tiles reach the bottom row.
picture_fills() {
  holds "$(lit $(($1 + 2)) $(($2 + 474)) 636 4) >= 0.9"
}

# True when the screen shows the fullscreen picture: 4:3 at the screen's height, centred, black bars at the sides.
fullscreen_fills() {
  holds "$(lit 0 0 $((bar - 2)) "$screen_h") <= 0.01" &&
    holds "$(lit $((screen_w - bar + 2)) 0 $((bar - 2)) "$screen_h") <= 0.01" &&
    holds "$(lit $((bar + 2)) $((screen_h - 4)) $((picture_w - 4)) 4) >= 0.9"
}

# Where the demo's window shows its 640 x 480 picture: sets wx wy (the picture's top-left) and the frame's title bar
# height tb. On Wayland from the screenshot (the window with its title bar is all that is not desktop), on X11 from
# the window tree.
find_window() {
  local title=$1 x y w h id
  if [ "$mode" = only ]; then
    read -r x y w h <<<"$("$regions" "$shot" box)"
    [ "$w" = 640 ] && [ "$h" -ge 480 ] || return 1
    wx=$x wy=$((y + h - 480)) tb=$((h - 480))
  else
    id=$(window_id "$title")
    read -r w h x y <<<"$(geometry "$id")" || return 1
    [ "$w $h" = "640 480" ] || return 1
    wx=$x wy=$y tb=0
  fi
}

# True when the window titled $1 shows its picture whole.
window_filled() { find_window "$1" && picture_fills "$wx" "$wy"; }

# True when the screenshot shows a box of the start question's size (zenity's), and nothing else.
question_shown() {
  local x y w h
  read -r x y w h <<<"$("$regions" "$shot" box)"
  [ "$w" -gt 200 ]
}

# True when the demo ($pid) has a zenity child, or has none.
zenity_asks() { pgrep -P "$pid" -x zenity; }
zenity_gone() { ! pgrep -P "$pid" -x zenity; }

# Moves the pointer to the middle of the screen (from elsewhere, since weston follows the pointer's motion); true
# when the screenshot then shows the plain desktop with only the pointer on it.
pointer_rests_in_middle() {
  local x y w h
  xdotool mousemove 8 8 sleep 0.1 mousemove $((screen_w / 2)) $((screen_h / 2))
  shoot
  read -r x y w h <<<"$("$regions" "$shot" box)"
  [ "$w" -lt 64 ] && [ "$x" -gt 64 ]
}

# Checks a windowed opening titled $1: the window, its title bar (unless $2 is "untitled"), its picture filling it.
check_window() {
  if wait_shot 60 find_window "$1"; then
    pass "$1: a 640 x 480 window"
  else
    cp "$shot" "$build/wayland-$mode-no-window.png"
    fail "$1: no 640 x 480 window ($("$regions" "$shot" box))"
    return 1
  fi
  [ "$mode" = both ] || [ "${2:-}" = untitled ] ||
    { [ "$tb" -gt 8 ] && pass "$1: with a title bar ($tb px)" || fail "$1: no title bar"; }
  if wait_shot 120 window_filled "$1"; then
    pass "$1: the picture fills the window"
  else
    cp "$shot" "$build/wayland-$mode-window.png"
    fail "$1: the picture does not fill the window (bottom row lit $(lit $((wx + 2)) $((wy + 474)) 636 4))"
  fi
}

# Weston on the X server, in a private runtime folder, with a plain green desktop and no panel.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No key repeat, so that a key held until its effect shows is one press.
printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff00ff00\npanel-position=none\n[keyboard]\nrepeat-rate=0\n' \
  >"$work/weston.ini"
# On a starved machine weston's start can stall in its first exchanges with the X server (seen on two loaded cores):
# one that has no socket after a minute is ended and started again, three times at most.
for try in 1 2 3; do
  weston --backend=x11-backend.so --socket=vz-wayland --fullscreen --width="$screen_w" --height="$screen_h" \
    --use-pixman --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
  weston=$!
  wait_until 600 test -S "$XDG_RUNTIME_DIR/vz-wayland" && break
  echo "weston's try $try: no socket within 60 s: $(tail -1 "$work/weston.log")"
  stop_weston
  weston=
  rm -f "$XDG_RUNTIME_DIR"/vz-wayland*
done
[ -n "$weston" ] || { fail "weston did not start in three tries of 60 s"; exit 1; }
export WAYLAND_DISPLAY=vz-wayland
# Under the sanitizer suite: SDL's Wayland start-up keeps two blocks of its own (a bare SDL_InitSubSystem and SDL_Quit
# on weston leave the same 773 bytes), which the leak checker sees only as SDL's allocator, since SDL has no frame
# pointers. On Wayland, blocks that SDL allocates are taken as SDL's; the X11 runs still check them.
if [[ "${LSAN_OPTIONS:-}" == *suppressions=* ]]; then
  foreign=${LSAN_OPTIONS#*suppressions=}
  foreign=${foreign%%:*}
  { cat "$foreign"; echo "leak:libSDL2-2.0.so"; } >"$work/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$foreign/suppressions=$work/lsan.supp}
fi
# The pointer rests in the middle, where every window of the run has it over its picture or its fullscreen.
wait_until 600 pointer_rests_in_middle || fail "weston's desktop did not show"

if [ "$mode" = only ]; then
  x_display=$DISPLAY
  unset DISPLAY
  start_in "$run" "$demo"
  export DISPLAY=$x_display
else
  start_in "$run" "$demo"
fi

# The start question, closed with Escape: zenity on Wayland, SDL's own box on X11. Either way it answers No.
if [ "$mode" = only ]; then
  if wait_until 300 zenity_asks && wait_shot 60 question_shown; then
    press_until Escape 300 zenity_gone || fail "zenity's start question took no Escape"
  else
    fail "no start question from zenity"
  fi
else
  answer_box "Start FullScreen?" Escape 300 || fail "no start question on X11, or it took no Escape"
fi

if check_window "VORNAZAVA2006 Demo"; then
  if [ "$mode" = only ]; then
    [ -z "$(window_id "VORNAZAVA2006 Demo")" ] && pass "the window is a Wayland one" || fail "the window went to X11"
  fi
  if press_until F1 600 shows fullscreen_fills; then
    pass "F1: fullscreen, the 4:3 picture between black bars"
  else
    cp "$shot" "$build/wayland-$mode-fullscreen.png"
    fail "F1: no 4:3 fullscreen picture (left bar lit $(lit 0 0 $((bar - 2)) "$screen_h"))"
  fi
  press_until F1 600 shows find_window "VORNA ZAVA 2006 DEMO" || fail "the second F1: no window"
  check_window "VORNA ZAVA 2006 DEMO"
  press_until Escape 300 program_ended || fail "Escape: the demo goes on"
fi
wait_exit 300
[ "$status" = 0 ] && pass "Escape exits 0" || fail "exit status $status: $(grep -v "^CRITICAL" "$work/err" | head -40)"
grep -q 'Start FullScreen?' "$work/err" && fail "the closed start question was taken as no box: $(cat "$work/err")" \
  || pass "the closed start question answered No, with nothing printed"

# Yes on Wayland: the first window opens fullscreen, and F1 turns that same native window into a 640 x 480 one.
# weston puts a window that was never shown windowed where its fullscreen was, so its title bar is above the screen.
if [ "$mode" = only ]; then
  unset DISPLAY
  start_in "$run" "$demo"
  export DISPLAY=$x_display
  if wait_until 300 zenity_asks && wait_shot 60 question_shown; then
    press_until Return 300 zenity_gone || fail "zenity's start question took no Return"
    if wait_shot 120 fullscreen_fills; then
      pass "Yes: fullscreen, the 4:3 picture between black bars"
    else
      cp "$shot" "$build/wayland-$mode-yes.png"
      fail "Yes: no 4:3 fullscreen picture (left bar lit $(lit 0 0 $((bar - 2)) "$screen_h"))"
    fi
    # the pointer goes where the window will be, so that weston draws it over the picture and not beside it
    xdotool mousemove 8 8 sleep 0.1 mousemove 320 240
    press_until F1 600 shows find_window "VORNA ZAVA 2006 DEMO" || fail "F1 after Yes: no window"
    check_window "VORNA ZAVA 2006 DEMO" untitled
    press_until Escape 300 program_ended || fail "Escape after Yes: the demo goes on"
    wait_exit 300
    [ "$status" = 0 ] && pass "Yes, F1, Escape exits 0" || fail "after Yes: exit status $status: $(grep -v "^CRITICAL" "$work/err" | head -40)"
  else
    fail "no start question from zenity for Yes"
    wait_exit 10
  fi
fi

# Ended while zenity shows the start question: by SIGTERM the program ends at once with status 0; however it ends,
# zenity goes with it.
if [ "$mode" = only ]; then
  for signal in TERM KILL; do
    unset DISPLAY
    start_in "$run" "$demo"
    export DISPLAY=$x_display
    if wait_until 300 zenity_asks && wait_shot 60 question_shown; then
      helper=$(pgrep -P "$pid" -x zenity)
      kill -s "$signal" "$pid"
      wait_exit 100
      [ "$signal" = KILL ] || { [ "$status" = 0 ] && pass "SIGTERM at zenity's start question exits 0 at once" \
        || fail "SIGTERM at zenity's start question: status $status"; }
      wait_until 50 process_gone "$helper" && pass "SIG$signal: zenity goes with the program" \
        || fail "SIG$signal: zenity $helper is left"
      kill "$helper" 2>/dev/null
    else
      fail "no zenity for the start question"
      wait_exit 10
    fi
  done
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
