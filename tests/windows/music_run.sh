#!/usr/bin/env bash
# music_run.sh -- runs the Windows music checks under Wine in a fresh prefix, with the sound going to a file, and
# checks that what was played reached that file and that refused arguments end the program with Linux's wording.
# Usage: music_run.sh BUILD_WINDOWS_DIR
set -u
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine_lib.sh"
wine_script wine-music

wine_prefix_or_end "$build/wine-tests/music"
mkdir -p "$work/files"
(cd "$work/files" && wine "$build/vornazava-music-checks.exe" 2>"$work/err" | tr -d '\r') | tee "$work/checks"
status=${PIPESTATUS[0]}
grep -q '^0 failed\|, 0 failed$' "$work/checks" && [ "$status" = 0 ] && pass "the music checks under Wine" \
  || fail "music checks: status $status; $(grep -v -e ALSA -e wine32 "$work/err" | tail -3)"
rms=$(sox -t raw -e signed -b 16 -c 2 -r 44100 "$audio" -n stat 2>&1 | awk '/RMS +amplitude/{print $NF}')
awk -v r="${rms:-0}" 'BEGIN{exit !(r > 0.001)}' && pass "the played tune reached the sound output (RMS $rms)" \
  || fail "sound output silent (RMS ${rms:-none})"
# Arguments the program never passes end the process with the same line as on Linux.
while IFS='|' read -r which line; do
  (cd "$work/files" && wine "$build/vornazava-music-checks.exe" --refuse "$which" </dev/null >/dev/null 2>"$work/refused")
  status=$?
  tr -d '\r' <"$work/refused" | grep -qxF "$line" && [ "$status" != 0 ] && pass "refused with \"$line\"" \
    || fail "refusing $which: status $status, said: $(tr -d '\r' <"$work/refused" | head -2)"
done <<'EOF'
device|BASSMOD_Init: unsupported device (only -1, the default output)
memory|BASSMOD_MusicLoad: unsupported load from memory
flags|BASSMOD_MusicLoad: unsupported load flags
EOF
echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
