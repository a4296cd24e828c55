#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the client need; does
# nothing when they are all present. Runs as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5sql5-sqlite
  libqt5svg5-dev libqt5opengl5-dev libqwt-qt5-dev
  libsdl1.2-dev libxlsxwriter-dev libminizip-dev libssl-dev
  qttranslations5-l10n fonts-wqy-microhei xvfb xauth libxcb-xtest0-dev sox python3
  clang mold faketime libgoogle-perftools-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
