#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) needs.
# Does nothing when they are all present already.
set -euo pipefail

packages=(build-essential cmake ccache pkg-config qt6-base-dev libxcb1-dev libx11-dev libgl-dev zlib1g-dev
          qt6-translations-l10n fonts-dejavu-core fonts-liberation fonts-lobster fonts-dancingscript fonts-urw-base35)
if [ "${1:-}" = "test" ]; then
  packages+=(libgtest-dev xvfb openbox xdotool x11-utils imagemagick mingw-w64 libz-mingw-w64-dev wine wine64
             nsis fontconfig lintian appstream desktop-file-utils weston xwayland qt6-wayland file
             libxtst-dev clang-14 libclang-rt-14-dev libgl1-mesa-dri)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends "${missing[@]}"
