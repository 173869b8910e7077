#!/usr/bin/env bash
# wine_start.sh -- the Windows demo's start as a person meets it under Wine: --help and --version on the console,
# --window and --fullscreen in place of the start question, other words named on standard error, the data found
# beside the exe when the working folder lacks it (the working folder first), the window's own icon, and the
# refused mode at the start on a plain X server.
# Usage: wine_start.sh BUILD_WINDOWS_DIR   (run through with-display.sh --wm)
set -u
build=$(cd "$1" && pwd)
probe=$build/vornazava-window-probe.exe
. "$(dirname "$0")/wine_lib.sh"
wine_script wine-start
data_files=$(awk '!/^#/ && NF == 2 {print $2}' "$(dirname "$0")/../../data/files.txt")
version=$(sed -n -E '/^project/s/.* VERSION ([0-9.]+) .*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")

wine_prefix_or_end "$build/wine-tests/start"

# The exe beside its data, as the zip lays it out, and an empty folder to start it from.
app=$work/app
mkdir -p "$app" "$work/elsewhere"
cp "$demo" "$app/"
for f in $data_files; do install -D -m644 "$run/$f" "$app/$f"; done

# Help and version go to the standard output they are given, with status 0, before anything starts.
for option in --help --version; do
  (cd "$work/elsewhere" && wine "$app/vornazava.exe" $option >"$work/out" 2>"$work/err")
  status=$?
  first=$(head -1 "$work/out" | tr -d '\r')
  case $option in
    --help) expected="Usage: vornazava [--fullscreen | --window]" ;;
    --version) expected="vornazava $version" ;;
  esac
  [ "$status" = 0 ] && [ "$first" = "$expected" ] && pass "$option prints \"$expected\" and exits 0" \
    || fail "$option: status $status, \"$first\""
done

# The icon the window manager got for the X window $1 (its first picture) against the exe's 32 px icon: the mean
# difference of their channels, 0 to 255.
icon_difference() {
  xprop -id "$1" -notype 32c _NET_WM_ICON >"$work/icon.txt" 2>/dev/null
  convert "$build/icon/icon-32.png" -depth 8 rgba:"$work/own.rgba"
  python3 - "$work/icon.txt" "$work/own.rgba" <<'PYTHON'
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
own = open(sys.argv[2], "rb").read()
if values[:2] != [32, 32]:
    print(255)
    sys.exit()
total = 0
for i, argb in enumerate(values[2:2 + 1024]):
    shown = [(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24]
    total += sum(abs(a - b) for a, b in zip(shown, own[4 * i:4 * i + 4]))
print(total // 4096)
PYTHON
}

# True when the X window $1 shows the exe's icon (Wine sets it once the window is mapped); sets difference.
own_icon() {
  difference=$(icon_difference "$1")
  [ "${difference:-255}" -le 8 ]
}

# --window from a folder without the data: no start question; the data beside the exe; the stray word named.
wine_start_in "$work/elsewhere" "$app/vornazava.exe" --window stray
if win=$(wait_window "VORNAZAVA2006 Demo" 600); then
  window_exists "Start FullScreen?" && fail "--window: the start question was shown" \
    || pass "--window from another folder opens the window with the data beside the exe, without the question"
  wait_until 100 own_icon "$win"
  [ "${difference:-255}" -le 8 ] && pass "the window shows the program's own icon (mean difference $difference)" \
    || fail "the window's icon differs from the program's by $difference: $(head -c 120 "$work/icon.txt")"
else
  fail "--window from another folder: no window; $(grep -v -e ALSA -e wine32 "$work/err" | tail -3)"
fi
grep -qF 'vornazava: ignoring the argument "stray" (see vornazava --help)' "$work/err" \
  && pass "the stray word is named on standard error" || fail "standard error: $(tail -3 "$work/err")"
wait_focus "VORNAZAVA2006 Demo" && press_until Escape 300 program_ended
wait_exit 300
[ "$status" = 0 ] && pass "Escape exits 0" || fail "Escape: exit status $status"

# The working folder first: it holds the data while the exe's folder holds a tune that cannot play. --fullscreen
# asks for the mode at once, which a plain X server refuses; No there closes the program with status 1.
: >"$app/XMAS2.MOD"
wine_start_in "$run" "$app/vornazava.exe" --fullscreen
if wait_window "OPENGL" 600 >/dev/null; then
  window_exists "Start FullScreen?" && fail "--fullscreen: the start question was shown" \
    || pass "--fullscreen in the data's folder asks for the mode without the start question"
  answer_until_gone OPENGL n || fail "the refused-mode question took no No"
  if wait_window "ERROR" 300 >/dev/null && wine_window "ERROR" | grep -qF '"Program Will Now Close."'; then
    pass "No at the refused mode says \"Program Will Now Close.\""
    answer_until_gone ERROR Return
  else
    fail "after No: $(wine_windows | head -5)"
  fi
  wait_exit 300
  [ "$status" = 1 ] && pass "and ends with status 1" || fail "after Program Will Now Close.: status $status"
else
  fail "--fullscreen: no refused-mode question: $(wine_windows | head -3); $(grep -v ALSA "$work/err" | tail -3)"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
