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
