# libopenmpt_source.sh -- what the builds of libopenmpt for other systems (Windows, the web) share, sourced by their
# scripts: the fetch of Debian's source package of the machine's libopenmpt and the options of a core-only build.

# configure's options for the core alone, as a static library with none of the optional decoders or outputs
libopenmpt_core_options=(--enable-static --disable-shared
  --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc
  --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile
  --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac)

# Sets the places of a build for another system in the build folder OUT: version (the machine's libopenmpt), top
# (OUT/libopenmpt), prefix (where it is installed) and stamp (there when that version is built).
LibopenmptPlaces() {
  version=$(dpkg-query -W -f='${source:Version}' libopenmpt-dev)
  top=$(realpath -m "$1")/libopenmpt
  prefix=$top/prefix
  stamp=$prefix/built-$version
}

# Fetches and unpacks the source into TOP_DIR/src and prints the unpacked folder. It comes through a private apt
# configuration in TOP_DIR whose deb-src entries are made from this machine's own apt sources; the machine's
# configuration is never changed.
FetchLibopenmptSource() (
set -euo pipefail
top=$(realpath -m "$1")
version=$(dpkg-query -W -f='${source:Version}' libopenmpt-dev)
upstream=${version%-*}

apt_dir=$top/apt
rm -rf "$apt_dir" "$top/src"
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
echo "libopenmpt: fetching the source of $version" >&2
apt-get "${apt_options[@]}" update -qq >&2 || echo "libopenmpt: some source lists could not be read" >&2
(cd "$top/src" && apt-get "${apt_options[@]}" source -qq --only-source "libopenmpt=$version" >"$top/source.log" 2>&1) \
  || { cat "$top/source.log" >&2; echo "libopenmpt: the source package could not be fetched" >&2; exit 1; }
srcdir=$(find "$top/src" -mindepth 1 -maxdepth 1 -type d -name "libopenmpt-$upstream*" | head -1)
[ -n "$srcdir" ] || { echo "libopenmpt: no unpacked source in $top/src" >&2; exit 1; }
echo "$srcdir"
)
