#!/usr/bin/env bash
# Installs what ZUB needs on Debian 12: with --play only what building and
# playing need, with --windows that and what the Windows build and its tests
# under Wine need, with --web that and what the browser build and its test
# need, without any everything: also what the tests, benchmarks, fuzz
# harnesses and the package need. Only packages that are missing are
# installed; through sudo when not root.
#
# usage: setup.sh [--play | --windows | --web]
set -euo pipefail

# Building and playing: the game, its tools and the stock content.
play_packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-dejavu-core
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libasound2-dev libx11-dev nlohmann-json3-dev
  libzip-dev libpugixml-dev
)

# Testing, measuring and packaging, besides.
packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-apps x11-utils xfonts-base imagemagick
  xz-utils gzip
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-xkb-utils
  dpkg-dev file lintian desktop-file-utils appstream man-db bash-completion
  python3-openpyxl
)

# The Windows build: the cross compiler, the libraries' build tools
# (dpkg-source unpacks Debian's source packages, nasm assembles
# libjpeg-turbo's SIMD code), the installer maker; Wine, a virtual X server
# and xdotool for its tests.
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  dpkg-dev nasm make unzip
  nsis
  wine wine64 xvfb xauth xdotool x11-utils imagemagick
)

# The browser build: the WebAssembly compiler, the libraries' build tools
# (as for Windows); for its test the browser, and node with npm, which
# installs the test's own packages (tests/web/package.json).
web_packages=(
  emscripten dpkg-dev make
  chromium nodejs
)

# npm comes with node where node is not Debian's own.
command -v npm >/dev/null || web_packages+=(npm)

case "${1:-}" in
  --play) wanted=("${play_packages[@]}") ;;
  --windows) wanted=("${play_packages[@]}" "${windows_packages[@]}") ;;
  --web) wanted=("${play_packages[@]}" "${web_packages[@]}") ;;
  '') wanted=("${play_packages[@]}" "${packages[@]}" "${windows_packages[@]}" "${web_packages[@]}") ;;
  *) echo "usage: setup.sh [--play | --windows | --web]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run() { "$@"; }
else
  run() { sudo "$@"; }
fi
# sudo resets the environment, so the variable travels on the command line.
run env DEBIAN_FRONTEND=noninteractive apt-get update -q
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
