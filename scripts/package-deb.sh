#!/usr/bin/env bash
# Builds the Debian package build/packages/ferrowind_<version>_<arch>.deb:
#
#   scripts/package-deb.sh [--build-dir DIR] [--no-build]
#
# Installs the missing build and packaging tools, builds the tree into DIR
# (build/ unless given; --no-build takes DIR as it is), installs it under
# /usr into a staging folder and wraps that with dpkg-deb. The dependencies
# are those dpkg-shlibdeps finds in the programs and the DVD plug-in, and
# the ffmpeg tool the conversions run. The package is checked with
# desktop-file-validate, appstreamcli and lintian; any error fails the script.
set -euo pipefail

fail() { echo "package-deb: $*" >&2; exit 1; }

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."
source_dir=$(pwd -P)
build_dir=build
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) [ $# -ge 2 ] || fail "--build-dir needs a folder"; build_dir=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) fail "unknown option: $1 (the options are --build-dir DIR and --no-build)" ;;
  esac
done

if [ "$build" = 1 ]; then
  ./scripts/install-deps.sh
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWIND_WERROR=ON
  cmake --build "$build_dir"
fi
[ -f "$build_dir/CMakeCache.txt" ] || fail "no configured build in $build_dir (run without --no-build)"
build_dir=$(cd -- "$build_dir" && pwd -P)

version=$(sed -n 's/^project(Ferrowind VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
changelog_version=$(sed -n '1s/^ferrowind (\([^)]*\)).*/\1/p' packaging/debian/changelog)
[ "$changelog_version" = "$version" ] || fail "packaging/debian/changelog is at $changelog_version, the program at $version"
arch=$(dpkg --print-architecture)
packages="$build_dir/packages"
package="$packages/ferrowind_${version}_${arch}.deb"

stage="$build_dir/package-root"
rm -rf -- "$stage"
DESTDIR="$stage" cmake --install "$build_dir" --prefix /usr --strip >/dev/null

doc="$stage/usr/share/doc/ferrowind"
install -d -m 0755 "$doc"
install -m 0644 packaging/debian/copyright "$doc/copyright"
gzip -9n -c packaging/debian/changelog > "$doc/changelog.gz"
for page in "$stage"/usr/share/man/man1/*.1; do gzip -9n -f "$page"; done

# Plain permissions throughout: programs executable, everything else (the
# plug-in too, which is opened by dlopen) readable.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

elf_files=()
while IFS= read -r -d '' file; do elf_files+=("$file"); done \
  < <(find "$stage/usr/bin" "$stage/usr/lib" -type f -print0)
# What the compiler notes in every object is of no use to the package's users.
strip --remove-section=.comment --remove-section=.note "${elf_files[@]}"
# dpkg-shlibdeps reads a source package's control file; a minimal one will do.
shlibs_dir=$(mktemp -d)
trap 'rm -rf -- "$shlibs_dir"' EXIT
mkdir "$shlibs_dir/debian"
printf 'Source: ferrowind\n\nPackage: ferrowind\nArchitecture: any\n' > "$shlibs_dir/debian/control"
shlibs=$(cd "$shlibs_dir" && dpkg-shlibdeps -O "${elf_files[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no dependencies"

install -d -m 0755 "$stage/DEBIAN"
installed_size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@DEPENDS@/$shlibs, ffmpeg/" packaging/debian/control.in > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p -- "$packages"
rm -f -- "$package"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null

# The checks a desktop and a distribution make.
desktop-file-validate "$stage"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$stage"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  appstreamcli validate --no-net --explain "$stage"/usr/share/metainfo/*.metainfo.xml
# lintian refuses to run as root unless told it may.
lintian_flags=(--fail-on error)
[ "$(id -u)" -ne 0 ] || lintian_flags+=(--allow-root)
lintian "${lintian_flags[@]}" "$package"

echo "$package"
