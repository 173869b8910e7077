#!/usr/bin/env bash
# dist.sh -- make dist as a person uses it: the tarball is named with the tree's version, holds exactly the committed
# tree under one top folder, and, unpacked elsewhere, `make` builds the programs from it and `make dist` there (no
# git) packs the same files again; a make dist that fails leaves no tarball. Outside a git checkout (the tarball's
# own tree) make dist packs the tree's own files.
# Usage: dist.sh BUILD_DIR   (the build whose asset maker gives the version)
set -u
build=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/script_lib.sh"
failures=0
passes=0
work=$(mktemp -d /tmp/vz-dist.XXXXXX)
trap 'rm -rf "$work"' EXIT

version=$("$build/vornazava-assets" --version | sed 's/^vornazava-assets //')
tarball=$work/out/vornazava-$version.tar.gz
top=vornazava-$version

# The files of a tarball ($1), without its folders.
tarball_files() { tar tzf "$1" | grep -v '/$' | LC_ALL=C sort; }

# A git that finds the tree but whose archive stops half-way: make dist fails, says so, and leaves no tarball.
mkdir -p "$work/broken-git"
cat >"$work/broken-git/git" <<'GIT'
#!/bin/sh
case "$1" in
  rev-parse) pwd ;;
  archive) while [ $# -gt 0 ]; do [ "$1" = -o ] && echo cut >"$2"; shift; done; echo "fatal: stopped" >&2; exit 128 ;;
esac
GIT
chmod +x "$work/broken-git/git"
if PATH=$work/broken-git:$PATH make -s -C "$source_dir" dist BUILD="$work/broken" >"$work/broken.log" 2>&1; then
  fail "make dist with a failing git succeeded"
elif [ -n "$(ls -A "$work/broken" 2>/dev/null)" ]; then
  fail "a failed make dist left $(ls -A "$work/broken")"
elif grep -qF "make dist: no tarball was written" "$work/broken.log"; then
  pass "a make dist that fails leaves no tarball and says so"
else
  fail "a failed make dist said: $(cat "$work/broken.log")"
fi

if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  # The tarball's own tree: make dist packs its files, less the build folders, under the one top folder.
  if make -s -C "$source_dir" dist BUILD="$work/out" >"$work/make.log" 2>&1 && [ -f "$tarball" ]; then
    tarball_files "$tarball" >"$work/listed"
    (cd "$source_dir" && find . -mindepth 1 \( -path './build*' -o -path ./out -o -name '*.swp' \) -prune -o ! -type d \
      -printf "$top/%P\n") | LC_ALL=C sort >"$work/tree"
    cmp -s "$work/listed" "$work/tree" && pass "without git, make dist packs the tree's own files under $top/" \
      || fail "without git, the tarball differs from the tree: $(diff "$work/listed" "$work/tree" | head -5)"
  else
    fail "make dist without git: $(tail -3 "$work/make.log")"
  fi
  echo "$passes passed, $failures failed"
  [ "$failures" = 0 ]
  exit
fi

if make -s -C "$source_dir" dist BUILD="$work/out" >"$work/make.log" 2>&1 && [ -f "$tarball" ]; then
  pass "make dist writes vornazava-$version.tar.gz"
else
  fail "make dist: $(ls "$work/out" 2>/dev/null) $(tail -3 "$work/make.log")"
  echo "$passes passed, $failures failed"
  exit 1
fi

# Exactly the committed files, each under the one top folder.
tarball_files "$tarball" >"$work/listed"
git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|$top/|" | LC_ALL=C sort >"$work/committed"
if cmp -s "$work/listed" "$work/committed"; then
  pass "the tarball holds the committed tree under $top/"
else
  fail "the tarball's files differ from the committed tree: $(diff "$work/listed" "$work/committed" | head -5)"
fi

# Unpacked elsewhere, make builds the three programs, which say the same version.
mkdir "$work/elsewhere"
tar xzf "$tarball" -C "$work/elsewhere"
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
if make -s -C "$work/elsewhere/$top" JOBS="$jobs" >"$work/build.log" 2>&1; then
  unpacked=$work/elsewhere/$top/build
  [ -x "$unpacked/vornazava" ] && [ -x "$unpacked/vornazava-capture" ] \
    && [ "$("$unpacked/vornazava-assets" --version)" = "vornazava-assets $version" ] \
    && pass "unpacked elsewhere, make builds the demo and its tools at version $version" \
    || fail "make in the unpacked tree built: $(ls "$unpacked")"
  # There, without git and beside its build folder, make dist packs the same files under the same folder.
  if make -s -C "$work/elsewhere/$top" dist BUILD="$work/again" >"$work/again.log" 2>&1; then
    tarball_files "$work/again/$top.tar.gz" | cmp -s - "$work/listed" \
      && pass "make dist in the unpacked tree, without git, packs the same files as the committed tree" \
      || fail "make dist without git packs: $(tarball_files "$work/again/$top.tar.gz" | diff - "$work/listed" | head -5)"
  else
    fail "make dist in the unpacked tree: $(tail -3 "$work/again.log")"
  fi
else
  # the compiler's own lines first: make's last lines only say which target stopped
  fail "make in the unpacked tree failed: $(grep -m 8 -E 'error|fatal|Killed|No space' "$work/build.log")" \
    "$(tail -5 "$work/build.log")"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
