#!/usr/bin/env bash
# imports.sh -- the Windows executable imports only DLLs that every Windows has: the runtime and libopenmpt are inside.
# Usage: imports.sh VORNAZAVA_EXE
set -u
exe=$1
failures=0
passes=0
. "$(dirname "$0")/../script_lib.sh"
allowed="kernel32.dll user32.dll gdi32.dll opengl32.dll glu32.dll winmm.dll msvcrt.dll"
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
echo "note: $exe is $(stat -c %s "$exe") bytes and imports: $(echo $imports)"
[ -n "$imports" ] && pass "the import table is readable" || fail "no imports found in $exe"
for dll in $imports; do
  case " $allowed " in
    *" $dll "*) pass "imports $dll, a system DLL" ;;
    *) fail "imports $dll, which not every Windows has" ;;
  esac
done
# Music through waveOut and drawing through OpenGL are the program's own, not left out of the link.
for needed in winmm.dll opengl32.dll glu32.dll; do
  grep -qx "$needed" <<<"$imports" && pass "needs $needed" || fail "does not import $needed"
done
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
