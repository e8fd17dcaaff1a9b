#!/bin/sh
# Regenerates every picture, voice, sound effect and tune of Resources/ from scratch.
#   tools/assetgen/generate.sh            rebuild Resources/
#   tools/assetgen/generate.sh --contact DIR   also write the review pictures into DIR
# Needs: g++, pkg-config, libcairo2-dev, libpango1.0-dev, fonts-noto-cjk, espeak-ng,
# sox, libsox-fmt-mp3 (see README.md). The output is byte-identical from run to run.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
resources="$root/Resources"
build=${ASSETGEN_BUILD:-${TMPDIR:-/tmp}/tilewright-assetgen}
contact=""
if [ "${1:-}" = "--contact" ]; then
    contact=${2:?"--contact needs a folder"}
fi

# Stop early, with the package to install, when a tool is missing.
need() { # command package
    command -v "$1" >/dev/null 2>&1 || { echo "assetgen: $1 not found (install $2)" >&2; exit 1; }
}
need g++ g++
need pkg-config pkg-config
need espeak-ng espeak-ng
need sox sox
pkg-config --exists pangocairo cairo ||
    { echo "assetgen: cairo/pango not found (install libcairo2-dev libpango1.0-dev)" >&2; exit 1; }
sox -h | grep -q 'FORMATS:.* mp3' ||
    { echo "assetgen: sox cannot write MP3 (install libsox-fmt-mp3)" >&2; exit 1; }
fc-list | grep -q 'Noto Sans CJK' ||
    { echo "assetgen: Noto Sans CJK not found (install fonts-noto-cjk)" >&2; exit 1; }

mkdir -p "$build"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -o "$build/assetgen" "$here"/src/*.cpp \
    $(pkg-config --cflags --libs pangocairo cairo)

stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage"
"$build/assetgen" pictures "$stage"
"$here/sounds.sh" "$stage" "$build/sound-work"

mkdir -p "$resources"
find "$resources" -maxdepth 1 -type f \( -name '*.png' -o -name '*.wav' -o -name '*.mp3' \) \
    -delete
cp "$stage"/* "$resources"/
echo "assetgen: $(ls "$stage" | wc -l) files in $resources"

if [ -n "$contact" ]; then
    mkdir -p "$contact"
    "$build/assetgen" contact "$resources" "$contact"
    echo "assetgen: review pictures in $contact"
fi
