#!/usr/bin/env bash
# command_line.sh -- the demo's command line as a person types it: --help and --version print and exit 0 before
# anything starts, --window and --fullscreen answer the start question beforehand, and any other argument is
# ignored with one line on standard error while the question is asked as always.
# Usage: command_line.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" command-line
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$("$build/vornazava-assets" --version | sed 's/^vornazava-assets //')
screen=$(xwininfo -root | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')

# Help and version: printed with status 0, with neither a display nor a sound output to open (either would stop
# the demo with status 1 and its own line), from a folder without the data.
for option in --help --version; do
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none "$demo" $option >"$work/out" 2>"$work/err")
  status=$?
  case $option in
    --help) expected="Usage: vornazava [--fullscreen | --window]" ;;
    --version) expected="vornazava $version" ;;
  esac
  if [ "$status" = 0 ] && [ "$(head -1 "$work/out")" = "$expected" ] && [ ! -s "$work/err" ]; then
    pass "$option prints \"$expected\" and exits 0 without a display or sound output"
  else
    fail "$option: status $status, out \"$(head -2 "$work/out")\", err \"$(cat "$work/err")\""
  fi
done
# The help names each option, the keys and every data file.
for word in --fullscreen --window --help --version F1 Escape $(awk '!/^#/ && NF == 2 {print $2}' "$source_dir/data/files.txt"); do
  "$demo" --help | grep -qF -- "$word" || fail "the help does not name $word"
done && pass "the help names the options, the keys and the data files"
# So do the manual page, the README and the Windows README.txt.
for text in data/vornazava.6 README.md data/README-windows.txt; do
  for option in --fullscreen --window --help --version; do
    sed 's/\\-/-/g' "$source_dir/$text" | grep -qF -- "$option" || fail "$text does not name $option"
  done
done
pass "the manual page, the README and README.txt name the four options"

# True when a start question is open.
question_open() { window_exists "Start FullScreen?"; }

# --window and --fullscreen: no question, the window (640 x 480) or the fullscreen window (the screen), Escape ends
# it with status 0. Extra words on the line are ignored, each named once on standard error.
cases=(
  "--window|640 480|"
  "--fullscreen|$screen|"
  "--fullscreen --window|640 480|"
  "--window --fullscreen|$screen|"
  "--window stray -x|640 480|stray -x"
)
for row in "${cases[@]}"; do
  IFS='|' read -r arguments size ignored <<<"$row"
  (cd "$run" && exec env --default-signal=INT setsid "$demo" $arguments >"$work/out" 2>"$work/err") &
  pid=$!
  if wait_window "VORNAZAVA2006 Demo" 300 >/dev/null && wait_until 100 window_is "VORNAZAVA2006 Demo" "$size"; then
    question_open && fail "$arguments: the start question was shown" \
      || pass "$arguments opens $size without the start question"
  else
    fail "$arguments: $(xwininfo -root -tree | grep -E 'VORNA|Start' | head -3) $(tail -2 "$work/err")"
  fi
  wait_focus "VORNAZAVA2006 Demo" && press_until Escape 300 program_ended
  wait_exit 300
  [ "$status" = 0 ] || fail "$arguments: Escape gave status $status"
  lines=$(for word in $ignored; do echo "vornazava: ignoring the argument \"$word\" (see vornazava --help)"; done)
  # the program's own lines (SDL's disk audio of the tests says where it writes)
  said=$(grep '^vornazava:' "$work/err")
  [ "$said" = "$lines" ] && pass "$arguments: standard error says \"${lines:-nothing of its own}\"" \
    || fail "$arguments: standard error \"$said\", not \"$lines\""
done

# Without either option the question is asked as always; an unknown word does not change that.
(cd "$run" && exec env --default-signal=INT setsid "$demo" --bogus >"$work/out" 2>"$work/err") &
pid=$!
viewer_session 300 answer_box "Start FullScreen?" Escape
grep -qxF 'vornazava: ignoring the argument "--bogus" (see vornazava --help)' "$work/err" \
  && pass "--bogus is named on standard error" || fail "--bogus: standard error \"$(cat "$work/err")\""

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
