# wine_lib.sh -- what the Wine test scripts share: their start (script_lib.sh, counts, a work folder cleaned up at
# exit), a fresh Wine prefix, a private home whose default ALSA device writes the sound to a file, programs started
# under Wine, and the window probe's view of the windows. Sourced by the scripts; the probe's functions need $probe.
. "$(dirname "${BASH_SOURCE[0]}")/../script_lib.sh"

# Starts a Wine test script of the Windows build folder $build as a demo test (begin_demo_test) named $1, with
# demo the Windows program; at exit the prefix's Wine server goes too.
wine_script() {
  begin_demo_test "$build" "$1"
  demo=$build/vornazava.exe
  at_exit wine_stop_prefix
}

# Makes a fresh prefix in $1 (inside the build folder) and a private home in $work; sets WINEPREFIX and HOME. Wine's
# first boot of a prefix was seen to give up half way ("ShellExecuteEx failed: Internal error") while other
# prefixes booted beside it: such a prefix is made again from nothing, once.
wine_fresh_prefix() {
  export WINEPREFIX=$1 HOME=$work/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$HOME"
  audio=$HOME/audio.raw
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$audio" >"$HOME/.asoundrc"
  local started=$SECONDS try
  for try in 1 2; do
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    if wineboot -i >"$work/wineboot.log" 2>&1; then
      wineserver -w
      echo "note: fresh Wine prefix made in $((SECONDS - started)) s"
      return 0
    fi
    cat "$work/wineboot.log"
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    [ "$try" = 1 ] && echo "note: Wine could not finish the prefix; it is made again"
  done
  return 1
}

# Makes the fresh prefix as wine_fresh_prefix does; without one the script fails at once with its counts.
wine_prefix_or_end() {
  wine_fresh_prefix "$1" && return 0
  fail "no Wine prefix"
  echo "$passes passed, $failures failed"
  exit 1
}

# Ends the prefix's Wine server and everything still running in it.
wine_stop_prefix() { [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null; }

# Starts a Windows program $2 under Wine in folder $1, in its own process group, with the arguments after them;
# output to $work/out and $work/err; sets pid.
wine_start_in() {
  (cd "$1" && WINEDEBUG=-all,err+system exec setsid wine "$2" "${@:3}" >"$work/out" 2>"$work/err") &
  pid=$!
}

# Prints the probe's list of visible top-level windows and their controls.
wine_windows() { wine "$probe" 2>/dev/null | tr -d '\r'; }

# The probe's line of the window with this exact title, with the lines of its controls after it.
wine_window() { wine_windows | awk -v t="window \"$1\" " 'index($0, t) == 1 {on = 1; print; next} /^window/ {on = 0} on'; }

# True when the probe's line of the window titled $1 holds the text $2.
probe_shows() { wine_window "$1" | head -1 | grep -qF "$2"; }
