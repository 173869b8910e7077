#!/usr/bin/env bash
# deb_deps.sh -- what make deb installs before it builds on a machine that lacks the package's build dependencies:
# apt's build-dep of the tree itself, which reads debian/control's Build-Depends (and build-essential), and nothing
# of the developers' packages.txt; without root the one command to run instead. Stand-ins for apt-get, id and
# dpkg-checkbuilddeps play the bare machine, so nothing is installed.
# Usage: deb_deps.sh
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/script_lib.sh"
failures=0
passes=0
work=$(mktemp -d /tmp/vz-deb-deps.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The bare machine: no build dependency is met; apt-get writes down what it was asked and where, and installs nothing.
mkdir "$work/bin"
printf '#!/bin/sh\necho "dpkg-checkbuilddeps: error: Unmet build dependencies: cmake" >&2\nexit 1\n' \
  >"$work/bin/dpkg-checkbuilddeps"
printf '#!/bin/sh\necho "$PWD: $*" >>"%s/apt.log"\ncase " $* " in *" update "*) exit 0 ;; esac\nexit 1\n' "$work" \
  >"$work/bin/apt-get"
chmod +x "$work/bin/"*

# As root: apt-get's update, then its build-dep of the tree, and no other install.
PATH=$work/bin:$PATH make -s -C "$source_dir" deb DEB_BUILD="$work/deb" >"$work/make.log" 2>&1
asked=$(grep -v -e ': update ' -e ' update$' "$work/apt.log" 2>/dev/null)
if [[ "$asked" == "$source_dir: build-dep "*" ./" ]] && [ "$(wc -l <<<"$asked")" = 1 ]; then
  pass "as root make deb asks apt for the build dependencies of the tree's debian/control alone"
else
  fail "make deb asked apt-get: ${asked:-nothing} ($(tail -3 "$work/make.log"))"
fi
[ ! -e "$work/deb" ] || [ -z "$(ls "$work/deb"/*.deb 2>/dev/null)" ] \
  && pass "with the dependencies not installed, no package is built" || fail "a package was built: $(ls "$work/deb")"

# What apt's build-dep reads there is debian/control's list, which it can resolve on this machine.
if (cd "$source_dir" && apt-get -s build-dep ./ >"$work/simulated" 2>&1); then
  pass "apt-get build-dep ./ resolves the tree's build dependencies"
else
  fail "apt-get -s build-dep ./: $(tail -3 "$work/simulated")"
fi

# Without root: the one command, and nothing run.
rm -f "$work/apt.log"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000\n' >"$work/bin/id"
chmod +x "$work/bin/id"
if PATH=$work/bin:$PATH make -s -C "$source_dir" deb DEB_BUILD="$work/deb" >"$work/user.log" 2>&1; then
  fail "without root and without the dependencies make deb succeeded"
elif grep -qxF "  sudo apt-get build-dep ./" "$work/user.log" && [ ! -e "$work/apt.log" ]; then
  pass "without root make deb names the command: sudo apt-get build-dep ./"
else
  fail "without root make deb said: $(cat "$work/user.log"); apt-get: $(cat "$work/apt.log" 2>/dev/null)"
fi

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
