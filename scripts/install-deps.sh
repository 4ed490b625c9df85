#!/usr/bin/env bash
# Installs what the build, the application and the tests need from Debian 12.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-serialport-dev libgl-dev
  qt6-qpa-plugins
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  dbus-daemon xvfb xauth poppler-utils valgrind python3 fonts-dejavu-core
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev postgresql qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  at-spi2-core python3-pyatspi python3-openpyxl desktop-file-utils appstream
  locales python3-jsonschema
  librsvg2-bin qt6-translations-l10n dpkg-dev man-db
  libgsl-dev
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler libssl-dev libavahi-client-dev libxml2-utils
  avahi-daemon avahi-utils python3-grpcio python3-grpc-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another package manager (the desktop's automatic updates, a second
# install) may hold the lock: wait for it up to ten minutes.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$SUDO "${apt[@]}" update -qq
$SUDO "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
