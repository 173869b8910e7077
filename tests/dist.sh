#!/usr/bin/env bash
# dist.sh -- make dist as a person uses it: the tarball is named with the tree's version, holds exactly the committed
# tree under one top folder, and, unpacked elsewhere, `make` builds the programs from it.
# Usage: dist.sh BUILD_DIR   (the build whose asset maker gives the version)
set -u
build=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/script_lib.sh"
failures=0
passes=0
work=$(mktemp -d /tmp/vz-dist.XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  echo "skipped: the sources are not a git checkout, so there is no committed tree to pack"
  exit 77
fi
version=$("$build/vornazava-assets" --version | sed 's/^vornazava-assets //')
tarball=$work/out/vornazava-$version.tar.gz
top=vornazava-$version

if make -s -C "$source_dir" dist BUILD="$work/out" >"$work/make.log" 2>&1 && [ -f "$tarball" ]; then
  pass "make dist writes vornazava-$version.tar.gz"
else
  fail "make dist: $(ls "$work/out" 2>/dev/null) $(tail -3 "$work/make.log")"
  echo "$passes passed, $failures failed"
  exit 1
fi

# Exactly the committed files, each under the one top folder.
tar tzf "$tarball" | grep -v '/$' | sort >"$work/listed"
git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|$top/|" | sort >"$work/committed"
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
else
  fail "make in the unpacked tree failed: $(tail -5 "$work/build.log")"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
