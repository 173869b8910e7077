#!/usr/bin/env bash
# libopenmpt.sh -- builds the Windows libopenmpt (core only, static) from Debian's source package of the Linux one.
# Usage: libopenmpt.sh BUILD_WINDOWS_DIR
# The source comes through a private apt configuration in the build folder whose deb-src entries are made from this
# machine's own apt sources; the machine's configuration is never changed. The result is cached: a second run that
# finds the built library for the same version does nothing.
set -euo pipefail
out=$(realpath -m "$1")
host=x86_64-w64-mingw32
version=$(dpkg-query -W -f='${source:Version}' libopenmpt-dev)
upstream=${version%-*}
top=$out/libopenmpt
prefix=$top/prefix
stamp=$prefix/built-$version
if [ -f "$stamp" ]; then
  exit 0
fi

apt_dir=$top/apt
rm -rf "$apt_dir" "$top/src" "$prefix"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$top/src"

# The machine's deb entries become deb-src entries of the private list: deb822 files have their Types line
# rewritten, one-line entries their leading word.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$apt_dir/sources.list"
done

# apt fetches as its own unprivileged user when run as root; it may write to the private folders.
if [ "$(id -u)" = 0 ] && id _apt >/dev/null 2>&1; then
  chown -R _apt "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$top/src"
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
echo "libopenmpt: fetching the source of $version"
apt-get "${apt_options[@]}" update -qq || echo "libopenmpt: some source lists could not be read"
(cd "$top/src" && apt-get "${apt_options[@]}" source -qq --only-source "libopenmpt=$version" >"$top/source.log" 2>&1) \
  || { cat "$top/source.log" >&2; echo "libopenmpt: the source package could not be fetched" >&2; exit 1; }
srcdir=$(find "$top/src" -mindepth 1 -maxdepth 1 -type d -name "libopenmpt-$upstream*" | head -1)
[ -n "$srcdir" ] || { echo "libopenmpt: no unpacked source in $top/src" >&2; exit 1; }

echo "libopenmpt: building the core for $host"
mkdir -p "$top/obj"
cd "$top/obj"
CFLAGS="-O2" CXXFLAGS="-O2" "$srcdir/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared \
  --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
  --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
  --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac \
  >"$top/configure.log" 2>&1 || { tail -40 "$top/configure.log" >&2; exit 1; }
make -j "${JOBS:-$(nproc)}" >"$top/make.log" 2>&1 || { tail -40 "$top/make.log" >&2; exit 1; }
make install >"$top/install.log" 2>&1 || { tail -40 "$top/install.log" >&2; exit 1; }
touch "$stamp"
echo "libopenmpt: $prefix/lib/libopenmpt.a"
