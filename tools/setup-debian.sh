#!/bin/sh
# Installs what building, running and testing Tilewright needs on Debian 12.
# Needs root for apt-get: run as root, or as a user who may use sudo.
set -eu
PACKAGES="build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fonts-noto-cjk libpng-dev xvfb
  libcurl4-openssl-dev libasio-dev libsqlite3-dev libsodium-dev
  libcli11-dev clang libclang-rt-14-dev
  postgresql libpq-dev libtomlplusplus-dev libcpp-httplib-dev iproute2"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
