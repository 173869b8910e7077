#!/usr/bin/env bash
# install.sh -- make install and uninstall into temporary roots and a temporary prefix: the files laid out, the
# desktop entry valid, the installed command working from any folder and the program itself saying where it looked.
# Usage: install.sh BUILD_DIR   (run through with-display.sh with a window manager)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" install
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Runs the Makefile of the sources on this build, without building again, with the data from $work/run.
run_make() { make -s -C "$source_dir" -o assets -o demo BUILD="$build" RUN_DIR="$work/run" "$@" >>"$work/make.log" 2>&1; }

# The value of a key of the desktop entry's main group.
entry_value() { sed -n "s/^$2=//p" "$1" | head -1; }

"$build/vornazava-assets" "$work/run" >/dev/null || { echo "FAIL: the asset maker"; exit 1; }
data_files=$(awk '!/^#/ && NF == 2 {print $2}' "$source_dir/data/files.txt")
# The desktop entry is named after the metainfo's id, as its <launchable> names it.
app_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$source_dir/data/vornazava.metainfo.xml")
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$source_dir/data/vornazava.metainfo.xml" \
  && pass "the metainfo launches the desktop entry named after its id" || fail "the metainfo's launchable is not $app_id.desktop"

# Installs with PREFIX $1 (empty: the default) into a fresh root, or into no root at all when $2 is "real", and
# checks the layout; sets root, entry.
install_and_check() {
  local prefix=${1:-/usr/local}
  root=$work/root${1//\//_}
  if [ "${2:-}" = real ]; then root=; run_make install PREFIX="$1"
  elif [ -n "$1" ]; then run_make install DESTDIR="$root" PREFIX="$1"; else run_make install DESTDIR="$root"; fi \
    || { fail "make install (PREFIX ${1:-default}) failed: $(tail -3 "$work/make.log")"; return 1; }
  local expected got
  expected=$(printf '%s\n' "$prefix/bin/vornazava" "$prefix/lib/vornazava/vornazava" \
    "$prefix/share/applications/$app_id.desktop" \
    "$prefix/share/icons/hicolor/scalable/apps/vornazava.svg" "$prefix/share/icons/hicolor/48x48/apps/vornazava.png" \
    "$prefix/share/icons/hicolor/256x256/apps/vornazava.png" \
    $(for f in $data_files; do echo "$prefix/share/vornazava/$f"; done) | sort)
  got=$(cd "${root:-/}" && find ".$prefix" -type f -not -name '*.cache' -not -name 'mimeinfo.cache' | sed 's|^\.||' | sort)
  [ "$got" = "$expected" ] && pass "PREFIX $prefix: the installed files" || fail "PREFIX $prefix: files $got"
  [ -x "$root$prefix/bin/vornazava" ] && [ -x "$root$prefix/lib/vornazava/vornazava" ] \
    && pass "the command and the program are executable" || fail "the command or the program is not executable"
  local same=1
  for f in $data_files; do cmp -s "$work/run/$f" "$root$prefix/share/vornazava/$f" || same=0; done
  [ "$same" = 1 ] && pass "the data files are those of the asset maker" || fail "installed data files differ"
  entry=$root$prefix/share/applications/$app_id.desktop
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

# Uninstalls with PREFIX $1 from the root and checks that no file (the menu's and icons' caches included) and no data
# folder is left.
uninstall_and_check() {
  local prefix=${1:-/usr/local}
  if [ -z "$root" ]; then run_make uninstall PREFIX="$1"
  elif [ -n "$1" ]; then run_make uninstall DESTDIR="$root" PREFIX="$1"; else run_make uninstall DESTDIR="$root"; fi \
    || { fail "make uninstall failed: $(tail -3 "$work/make.log")"; return 1; }
  local left
  left=$(cd "${root:-/}" && find ".$prefix" -type f)
  [ -z "$left" ] && [ ! -e "$root$prefix/share/vornazava" ] && [ ! -e "$root$prefix/lib/vornazava" ] \
    && pass "PREFIX $prefix: uninstall leaves nothing" \
    || fail "left after uninstall: $left"
}

# Into a root: the layout and entry of a package build.
if install_and_check ""; then
  uninstall_and_check ""
fi
if install_and_check /opt/vornazava-test; then
  uninstall_and_check /opt/vornazava-test
fi

# Into a prefix of its own, as a person installs it: the command works from anywhere.
prefix=$work/prefix
if install_and_check "$prefix" real; then
  [ -f "$prefix/share/applications/mimeinfo.cache" ] && [ -f "$prefix/share/icons/hicolor/icon-theme.cache" ] \
    && pass "make install made the menu's and the icon theme's caches" || fail "no caches after make install"
  exec_path=$(entry_value "$entry" Exec)
  data_path=$(entry_value "$entry" Path)

  # Started as the desktop entry starts it: past the tune (the start question comes after it) and the pictures
  # (the window is made after them), then Escape ends it normally.
  start_in "$data_path" "$exec_path"
  if answer_box "Start FullScreen?" Escape 300; then
    pass "from the entry: the tune loads and the start question is asked"
    if wait_window "VORNAZAVA2006 Demo" 300 >/dev/null; then
      pass "the pictures load and the demo's window opens"
      wait_focus "VORNAZAVA2006 Demo"
      press_until Escape 300 program_ended || fail "Escape: the installed demo goes on"
      wait_exit 300
      [ "$status" = 0 ] && pass "Escape ends the installed demo with status 0" || fail "exit status $status"
      [ -z "$(window_id "Error")" ] || fail "an Error box was shown"
    else
      fail "no demo window: $(cat "$work/err")"
    fi
  else
    fail "no start question from the entry: $(cat "$work/err")"
  fi
  [ -n "${pid:-}" ] && wait_exit 10

  # The command typed in any other folder starts the demo all the same.
  mkdir -p "$work/elsewhere"
  start_in "$work/elsewhere" "$prefix/bin/vornazava"
  if wait_window "Start FullScreen?" 300 >/dev/null; then
    pass "the command typed in another folder finds the tune"
    kill -s TERM "$pid"
    wait_exit 300
    [ "$status" = 0 ] || fail "SIGTERM at the start question: status $status"
  else
    fail "the command in another folder: $(cat "$work/err")"
    [ -n "${pid:-}" ] && wait_exit 10
  fi

  # The program itself started there says where it looked for the tune, in a box and on standard error.
  start_in "$work/elsewhere" "$prefix/lib/vornazava/vornazava"
  if answer_box "ERROR" Return 300; then
    wait_exit 300
    [ "$status" = 1 ] && grep -qF "the tune \"$work/elsewhere/XMAS2.MOD\" could not be loaded" "$work/err" \
      && pass "the program in another folder names the tune's full path and exits 1" \
      || fail "the program in another folder: status $status, $(cat "$work/err")"
  else
    fail "no ERROR box from the program in another folder: $(cat "$work/err")"
    [ -n "${pid:-}" ] && wait_exit 10
  fi

  uninstall_and_check "$prefix"
fi

# Into a prefix that other programs share: uninstall leaves their entry, their icon and the caches that still serve
# them, refreshed without the demo.
shared=$work/shared
mkdir -p "$shared/share/applications" "$shared/share/icons/hicolor/48x48/apps"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\nMimeType=text/x-other;\n' \
  >"$shared/share/applications/other.desktop"
cp "$build/icon/vornazava-48.png" "$shared/share/icons/hicolor/48x48/apps/other.png"
if run_make install PREFIX="$shared" && run_make uninstall PREFIX="$shared"; then
  left=$(cd "$shared" && find . -type f | sort | tr '\n' ' ')
  [ "$left" = "./share/applications/mimeinfo.cache ./share/applications/other.desktop ./share/icons/hicolor/48x48/apps/other.png ./share/icons/hicolor/icon-theme.cache " ] \
    && ! grep -aq vornazava "$shared/share/icons/hicolor/icon-theme.cache" \
    && pass "uninstall in a shared prefix keeps the others' files and caches, without the demo" \
    || fail "left in the shared prefix: $left"
else
  fail "make install or uninstall in the shared prefix: $(tail -3 "$work/make.log")"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
