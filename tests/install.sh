#!/usr/bin/env bash
# install.sh -- make install and uninstall into temporary roots: the files laid out, the desktop entry valid, and the
# installed demo started from the entry's working directory finding its tune and pictures.
# Usage: install.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
build=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vz-install.XXXXXX)
failures=0
passes=0
trap '[ -n "${pid:-}" ] && kill -- -"$pid" 2>/dev/null; rm -rf "$work"' EXIT

. "$(dirname "$0")/script_lib.sh"

# Runs the Makefile of the sources on this build, without building again, with the data from $work/run.
run_make() { make -s -C "$source_dir" -o assets BUILD="$build" RUN_DIR="$work/run" "$@" >>"$work/make.log" 2>&1; }

# The value of a key of the desktop entry's main group.
entry_value() { sed -n "s/^$2=//p" "$1" | head -1; }

"$build/vornazava-assets" "$work/run" >/dev/null || { echo "FAIL: the asset maker"; exit 1; }
data_files="XMAS2.MOD texture/image1.bmp texture/image2.bmp texture/image3.bmp"

# Installs with PREFIX $1 (empty: the default) into a fresh root and checks the layout; sets root, entry.
install_and_check() {
  local prefix=${1:-/usr/local}
  root=$work/root${1//\//_}
  if [ -n "$1" ]; then run_make install DESTDIR="$root" PREFIX="$1"; else run_make install DESTDIR="$root"; fi \
    || { fail "make install (PREFIX ${1:-default}) failed: $(tail -3 "$work/make.log")"; return 1; }
  local expected got
  expected=$(printf '%s\n' "$prefix/bin/vornazava" "$prefix/share/applications/vornazava.desktop" \
    "$prefix/share/icons/hicolor/scalable/apps/vornazava.svg" \
    $(for f in $data_files; do echo "$prefix/share/vornazava/$f"; done) | sort)
  got=$(cd "$root" && find . -type f | sed 's|^\.||' | sort)
  [ "$got" = "$expected" ] && pass "PREFIX $prefix: the installed files" || fail "PREFIX $prefix: files $got"
  [ -x "$root$prefix/bin/vornazava" ] && pass "the demo is executable" || fail "the demo is not executable"
  local same=1
  for f in $data_files; do cmp -s "$work/run/$f" "$root$prefix/share/vornazava/$f" || same=0; done
  [ "$same" = 1 ] && pass "the data files are those of the asset maker" || fail "installed data files differ"
  entry=$root$prefix/share/applications/vornazava.desktop
  desktop-file-validate "$entry" >"$work/validate" 2>&1 && [ ! -s "$work/validate" ] \
    && pass "desktop-file-validate accepts the entry" || fail "desktop-file-validate: $(cat "$work/validate")"
  [ "$(entry_value "$entry" Exec)" = "$prefix/bin/vornazava" ] && pass "Exec is $prefix/bin/vornazava" \
    || fail "Exec=$(entry_value "$entry" Exec)"
  [ "$(entry_value "$entry" Path)" = "$prefix/share/vornazava" ] && pass "Path is the data folder" \
    || fail "Path=$(entry_value "$entry" Path)"
  [ -f "$root$prefix/share/icons/hicolor/scalable/apps/$(entry_value "$entry" Icon).svg" ] \
    && xmllint --noout "$root$prefix/share/icons/hicolor/scalable/apps/vornazava.svg" \
    && pass "the entry's icon is installed and is well-formed SVG" || fail "Icon=$(entry_value "$entry" Icon)"
}

# Uninstalls with PREFIX $1 from the root and checks that no file and no data folder is left.
uninstall_and_check() {
  local prefix=${1:-/usr/local}
  if [ -n "$1" ]; then run_make uninstall DESTDIR="$root" PREFIX="$1"; else run_make uninstall DESTDIR="$root"; fi \
    || { fail "make uninstall failed: $(tail -3 "$work/make.log")"; return 1; }
  local left
  left=$(cd "$root" && find . -type f)
  [ -z "$left" ] && [ ! -e "$root$prefix/share/vornazava" ] && pass "PREFIX $prefix: uninstall leaves nothing" \
    || fail "left after uninstall: $left"
}

if install_and_check ""; then
  exec_path=$root$(entry_value "$entry" Exec)
  data_path=$root$(entry_value "$entry" Path)

  # Started from the entry's working directory: past the tune (the start question comes after it) and the pictures
  # (the window is made after them), then Escape ends it normally.
  start_in "$data_path" "$exec_path"
  if wait_until '[ -n "$(window_id "Start FullScreen?")" ]' 150; then
    pass "from the entry's Path: the tune loads and the start question is asked"
    xdotool key --window "$(window_id "Start FullScreen?")" Escape
    if wait_until '[ -n "$(window_id "VORNAZAVA2006 Demo")" ]' 150; then
      pass "the pictures load and the demo's window opens"
      wait_until 'id=$(window_id "VORNAZAVA2006 Demo"); [ "$(xdotool getwindowfocus)" = "$(printf %d "$id")" ]' 100 \
        || echo "note: the demo window did not get the focus"
      sleep 0.5
      xdotool keydown Escape
      sleep 0.2
      xdotool keyup Escape
      wait_exit 100
      [ "$status" = 0 ] && pass "Escape ends the installed demo with status 0" || fail "exit status $status"
      [ -z "$(window_id "Error")" ] || fail "an Error box was shown"
    else
      fail "no demo window: $(cat "$work/err")"
    fi
  else
    fail "no start question from the entry's Path: $(cat "$work/err")"
  fi
  [ -n "${pid:-}" ] && wait_exit 10

  # Started anywhere else it does not find its tune: the entry's Path is what makes it work.
  mkdir -p "$work/elsewhere"
  start_in "$work/elsewhere" "$exec_path"
  wait_exit 100
  [ "$status" = 1 ] && grep -q 'could not be loaded' "$work/err" && pass "started elsewhere it finds no tune and exits 1" \
    || fail "started elsewhere: status $status, $(cat "$work/err")"

  uninstall_and_check ""
fi

if install_and_check /opt/vornazava-test; then
  uninstall_and_check /opt/vornazava-test
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
