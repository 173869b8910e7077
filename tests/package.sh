#!/usr/bin/env bash
# package.sh -- the Debian package as a person gets it: make deb builds it, lintian finds nothing, its files lie in
# the games layout; as root it is installed with apt, started from / as the menu starts it, and purged without a trace.
# Usage: package.sh BUILD_DIR   (run through with-display.sh with a window manager; BUILD_DIR gives the version)
set -u
. "$(dirname "$0")/script_lib.sh"
begin_demo_test "$1" package
source_dir=$(cd "$(dirname "$0")/.." && pwd)

version=$("$build/vornazava-assets" --version | sed 's/^vornazava-assets //')
arch=$(dpkg --print-architecture)
deb=$work/deb/vornazava_${version}-1_$arch.deb
changes=$work/deb/vornazava_${version}-1_$arch.changes
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
# The desktop entry is named after the metainfo's id.
app_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$source_dir/data/vornazava.metainfo.xml")

# Built from a copy of the tree as it stands, kept in git, with a note added that is not committed yet and named among
# the package's documents: make deb takes what the tree holds, not only what git has.
tree=$work/tree-copy
mkdir -p "$tree"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$tree"
git -C "$tree" init -q && git -C "$tree" add -A \
  && git -C "$tree" -c user.name=test -c user.email=test@localhost commit -qm "the tree as it stands" \
  || { fail "the copy of the tree could not be kept in git"; exit 1; }
echo "A file of the tree that is not committed yet." >"$tree/data/uncommitted-note.txt"
echo "data/uncommitted-note.txt" >>"$tree/debian/vornazava.docs"

started=$SECONDS
if make -s -C "$tree" deb DEB_BUILD="$work/deb" JOBS="$jobs" >"$work/make.log" 2>&1 && [ -f "$deb" ]; then
  pass "make deb builds vornazava_${version}-1_$arch.deb"
  echo "note: the package was built in $((SECONDS - started)) s"
else
  fail "make deb: $(tail -5 "$work/make.log")"
  echo "$passes passed, $failures failed"
  exit 1
fi

# The install command that make deb prints, and the README's, for the default build folder.
printed=$(sed -n 's/^Install it with: sudo apt install //p' "$work/make.log")
[ "$printed" = "$deb" ] && pass "make deb prints the install command: sudo apt install $printed" \
  || fail "make deb's install command: $(tail -2 "$work/make.log")"
readme_deb=./build-deb/vornazava_${version}-1_$arch.deb
grep -qF "sudo apt install $readme_deb" "$source_dir/README.md" && pass "the README installs $readme_deb from the tree" \
  || fail "the README does not give: sudo apt install $readme_deb"
default=$(make -s -n -C "$source_dir" deb 2>/dev/null | sed -n 's/^echo "Install it with: sudo apt install \(.*\)"$/\1/p')
[ "$default" = "$readme_deb" ] && pass "for its own build folder make deb prints the README's command" \
  || fail "for its own build folder make deb prints: sudo apt install $default"

if lintian --fail-on error,warning "$deb" "$changes" >"$work/lintian" 2>&1 && ! grep -q '^[EW]:' "$work/lintian"; then
  pass "lintian finds no error and no warning in the package and its .changes"
else
  fail "lintian: $(grep -v 'root privileges' "$work/lintian")"
fi

# The games layout, the menu's files and the manual pages.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\.||' >"$work/listed"
data_files=$(awk '!/^#/ && NF == 2 {print $2}' "$source_dir/data/files.txt")
for path in /usr/games/vornazava /usr/games/vornazava-capture /usr/lib/games/vornazava/vornazava \
  $(for f in $data_files; do echo "/usr/share/games/vornazava/$f"; done) /usr/share/applications/$app_id.desktop /usr/share/icons/hicolor/scalable/apps/vornazava.svg \
  /usr/share/icons/hicolor/48x48/apps/vornazava.png /usr/share/icons/hicolor/256x256/apps/vornazava.png \
  /usr/share/man/man6/vornazava.6.gz /usr/share/man/man6/vornazava-capture.6.gz /usr/share/doc/vornazava/copyright \
  /usr/share/doc/vornazava/README.md.gz /usr/share/doc/vornazava/changelog.gz \
  /usr/share/doc/vornazava/uncommitted-note.txt; do
  grep -qxF "$path" "$work/listed" || echo "$path"
done >"$work/lacking"
[ ! -s "$work/lacking" ] && pass "the package holds the games layout, the menu entry, the icons, the manual pages, the README, the upstream changelog and the file not yet committed" \
  || fail "the package lacks $(cat "$work/lacking")"
dpkg-deb -x "$deb" "$work/tree"
for size in 48 256; do
  [ "$(identify -format '%w %h' "$work/tree/usr/share/icons/hicolor/${size}x$size/apps/vornazava.png")" = "$size $size" ] \
    && pass "the $size px icon is rendered at $size x $size" || fail "the $size px icon is not $size x $size"
done
metainfo=$(ls "$work"/tree/usr/share/metainfo/*.metainfo.xml 2>/dev/null)
if [ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1; then
  pass "appstreamcli validates the metainfo"
else
  fail "metainfo ${metainfo:-missing}: $(cat "$work/appstream" 2>/dev/null)"
fi
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)
[ "$newest" = "$version" ] && pass "the metainfo's newest release is $version" || fail "the metainfo's newest release: $newest"
zgrep -qF "## $version" "$work/tree/usr/share/doc/vornazava/changelog.gz" \
  && pass "the upstream changelog has an entry for $version" || fail "the upstream changelog has no entry for $version"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  && pass "the metainfo launches the menu entry, $app_id.desktop" || fail "the metainfo's launchable: $(grep launchable "$metainfo")"
grep -qxF "Exec=/usr/games/vornazava" "$work/tree/usr/share/applications/$app_id.desktop" \
  && pass "the menu entry runs /usr/games/vornazava" || fail "the menu entry: $(grep Exec "$work"/tree/usr/share/applications/*)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *fonts-liberation* && "$depends" == *libsdl2* && "$(dpkg-deb -f "$deb" Recommends)" == *zenity* ]] \
  && pass "Depends has fonts-liberation and the libraries; zenity is recommended" || fail "Depends: $depends"

if [ "$(id -u)" != 0 ]; then
  echo "skipped: installing the package needs root; the install, start and purge were not tried"
elif dpkg-query -W -f='${Status}' vornazava 2>/dev/null | grep -q installed; then
  echo "skipped: vornazava is already installed on this machine; it is not replaced or purged by a test"
else
  # One install at a time on this machine: two suites running at once would purge each other's package.
  exec 9>/run/lock/vornazava-package-test.lock
  flock 9
  apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
  if (cd "$source_dir" && DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "${printed:-$deb}" >"$work/apt.log" 2>&1); then
    pass "apt-get installs the package"
    [ "$(/usr/games/vornazava-capture --version)" = "vornazava-capture $version" ] \
      && pass "the installed capture says version $version" || fail "vornazava-capture --version"

    # The menu starts the command from any folder; it finds its data all the same.
    start_in / /usr/games/vornazava
    viewer_session 600 answer_box "Start FullScreen?" Escape

    # The installed capture reads the installed data; its pictures land where it was started.
    mkdir "$work/shots"
    if (cd "$work/shots" && /usr/games/vornazava-capture --frames 2 --png . >"$work/capture.log" 2>&1) \
      && [ -s "$work/shots/frame-000002.png" ]; then
      pass "the installed capture draws a frame from the installed data"
    else
      fail "the installed capture: $(tail -3 "$work/capture.log")"
    fi

    if DEBIAN_FRONTEND=noninteractive "${apt[@]}" purge vornazava >>"$work/apt.log" 2>&1; then
      left=$(grep vornazava "$work/listed" | while read -r path; do [ -e "$path" ] && echo "$path"; done)
      [ -z "$left" ] && ! dpkg-query -W vornazava >/dev/null 2>&1 \
        && pass "apt-get purge leaves none of its files" || fail "left after purge: $left"
    else
      fail "apt-get purge: $(tail -3 "$work/apt.log")"
    fi
  else
    fail "apt-get install: $(tail -5 "$work/apt.log")"
  fi
  flock -u 9
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
