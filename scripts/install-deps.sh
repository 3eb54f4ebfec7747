#!/bin/sh
# Installs the Debian packages Ferrowind needs to build, run, test and
# package (scripts/package-deb.sh), but only those that are missing (so a
# ready machine needs no network or root).
set -eu

PACKAGES="cmake ninja-build g++ pkg-config ccache
qt6-base-dev libqt6opengl6-dev libgl-dev
libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev libass-dev
ffmpeg libmpv-dev libdvdread-dev libdvdnav-dev
googletest libgtest-dev libbenchmark-dev
xvfb xauth dbus-daemon libgl1-mesa-dri libglx-mesa0 dvdauthor genisoimage lsdvd
vcdimager mkvtoolnix mediainfo chromium
openssl ca-certificates
parallel openssh-server openssh-client
dpkg-dev lintian desktop-file-utils appstream"

missing=""
for package in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $package" ;;
  esac
done

if [ -z "$missing" ]; then
  exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
