#!/usr/bin/env bash
# The Debian package as a user meets it: built from this build tree, installed
# with apt-get, used by an unprivileged user (ferrowind-cli converts a clip
# into the user's video folder), removed again, leaving no file of it behind.
#
#   tests/package/install_package_test.sh BUILD_DIR
#
# Needs root (it installs and removes a package and adds a user); exits 77,
# which CTest reports as skipped, when it is not root or when a ferrowind
# package that is not its own is installed. Runs of it on one machine take
# turns through a lock.
set -euo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

[ $# -eq 1 ] || fail "usage: install_package_test.sh BUILD_DIR"
build_dir=$(cd -- "$1" && pwd -P)
source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd -P)

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root; run the tests as root to include it"
for tool in apt-get dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli useradd runuser ffmpeg ffprobe flock; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done

# One lock for the whole machine, whatever TMPDIR a run has.
exec 9>/tmp/ferrowind-package-test.lock
flock -w 900 9 || fail "another run of this test held the lock for 15 minutes"

installed() { dpkg-query -W -f='${Status}' ferrowind 2>/dev/null | grep -q "install ok installed"; }
installed && skip "a ferrowind package is installed on this machine; this test would replace it"
[ ! -e /usr/bin/ferrowind-cli ] || skip "/usr/bin/ferrowind-cli exists outside any package"

# Directly under /tmp, so that the test user can reach it whatever TMPDIR is.
work=$(mktemp -d /tmp/ferrowind-package-test.XXXXXX)
user=ferrowind-pkgtest
own_user=0
cleanup() {
  if installed; then apt-get purge -y -q ferrowind >/dev/null 2>&1 || true; fi
  if [ "$own_user" = 1 ]; then userdel "$user" >/dev/null 2>&1 || true; fi
  rm -rf -- "$work"
}
trap cleanup EXIT

deb=$("$source_dir/scripts/package-deb.sh" --build-dir "$build_dir" --no-build | tail -n 1)
[ -f "$deb" ] || fail "package-deb.sh made no package"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get could not install $deb"; }
dpkg-query -L ferrowind > "$work/files"
files=()
while IFS= read -r path; do
  [ -f "$path" ] && files+=("$path")
done < "$work/files"
[ "${#files[@]}" -gt 10 ] || fail "the package holds only ${#files[@]} files"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for expected in /usr/bin/ferrowind /usr/bin/ferrowind-cli /usr/share/ferrowind/format.dat \
                /usr/share/ferrowind/oldfilm.dat "/usr/lib/$multiarch/ferrowind/libdvddec.so" \
                /usr/share/applications/com.example.ferrowind.desktop \
                /usr/share/metainfo/com.example.ferrowind.metainfo.xml \
                /usr/share/icons/hicolor/256x256/apps/com.example.ferrowind.png \
                /usr/share/man/man1/ferrowind-cli.1.gz /usr/share/bash-completion/completions/ferrowind-cli; do
  [ -f "$expected" ] || fail "the installed package has no $expected"
done

home="$work/home"
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --home-dir "$home" --create-home --shell /bin/sh "$user"
  own_user=1
fi
mkdir -p "$home"
chown "$user": "$home"
chmod 0755 "$work"
as_user() {
  runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$@"
}

as_user ferrowind-cli --version | grep -qx "ferrowind-cli 6.1" || fail "ferrowind-cli --version"
# The DVD plug-in is found in the architecture's library folder: a folder
# without a DVD is "no DVD", not a plug-in that cannot be loaded.
dvd_out=$(as_user ferrowind-cli dvd "$home" 2>&1 || true)
case "$dvd_out" in
  *"no DVD found"*) ;;
  *) fail "ferrowind-cli dvd: $dvd_out" ;;
esac

# The window starts from the installed layout (catalogue, plug-in, player) as
# the user: its first showing writes the start day into the user's settings.
settings="$home/.config/ferrowind/Se001.ini"
install -d -m 0700 -o "$user" "$work/runtime"
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR="$work/runtime" ferrowind >"$work/window.log" 2>&1 &
window=$!
for _ in $(seq 1 300); do
  grep -q '^Date=' "$settings" 2>/dev/null && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
grep -q '^Date=' "$settings" 2>/dev/null || { cat "$work/window.log" >&2; fail "the installed window did not start for $user"; }
[ -d "$home/Videos/Ferrowind" ] || fail "the window made no output folder in the user's video folder"

ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$home/clip.mp4"
chown "$user": "$home/clip.mp4"
line=$(as_user ferrowind-cli catalogue | grep -n '"Name": "MP4 Video (\*.mp4)"' | head -n 1 | cut -d: -f1)
[ -n "$line" ] || fail "the installed catalogue has no MP4 Video profile"
profile=$((line - 2))
# No --output: the default folder is Ferrowind in the user's video folder.
as_user ferrowind-cli convert "$home/clip.mp4" --profile "$profile" > "$work/converted" 2> "$work/convert.err" ||
  { cat "$work/convert.err" >&2; fail "ferrowind-cli convert as $user"; }
output=$(head -n 1 "$work/converted")
case "$output" in
  "$home/Videos/Ferrowind/"*.mp4) ;;
  *) fail "the converted file is not in the user's video folder: $output" ;;
esac
[ "$(stat -c %U "$output")" = "$user" ] || fail "$output does not belong to $user"
codecs=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$output" | sort | tr '\n' ' ')
[ "$codecs" = "aac h264 " ] || fail "the converted file holds \"$codecs\", not h264 and aac"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output")
awk -v d="$duration" 'BEGIN { exit !(d > 2.5 && d < 3.5) }' || fail "the converted file lasts $duration s, not 3"
# Nothing of the user's went into the system folders.
[ ! -e /usr/bin/Se001.ini ] || fail "settings were written beside the program"

apt-get purge -y -q -o DPkg::Lock::Timeout=600 ferrowind >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get could not remove the package"; }
installed && fail "the package is still installed"
for path in "${files[@]}"; do
  [ ! -e "$path" ] || fail "$path is left after the package was removed"
done
for folder in /usr/share/ferrowind "/usr/lib/$multiarch/ferrowind" /usr/share/doc/ferrowind; do
  [ ! -e "$folder" ] || fail "$folder is left after the package was removed"
done
# The user's own files stay the user's.
[ -f "$output" ] || fail "removing the package removed the user's converted file"
echo "installed, converted as $user into $output, removed: ${#files[@]} files gone"
