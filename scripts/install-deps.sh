#!/usr/bin/env bash
# Installs the Debian 12 packages ORVELLE needs: `install-deps.sh run` what building and running
# the program needs, `install-deps.sh test` that and what building and running the tests adds.
# Quick when everything is already present: apt is only consulted for what is missing.
set -euo pipefail

# Building and running the program, with the design fonts' stand-ins and Qt's own translations.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libhidapi-dev
  libzip-dev zipcmp zipmerge ziptool
  fonts-dejavu-core fonts-wine fonts-comic-neue fonts-liberation2
  qt6-translations-l10n
)

# What the tests and benchmarks add: one package (or group) a line.
test_packages=(
  git
  libgtest-dev libgmock-dev
  libbenchmark-dev
  pxlib-dev
  xvfb xauth
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64
  wine32:i386
  clang libclang-rt-14-dev
  clang-format
)

set_name=${1:-test}
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  # The 32-bit Wine that runs the radio library's 32-bit tests comes from the i386 architecture.
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
