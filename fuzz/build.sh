#!/usr/bin/env bash
# Builds a fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer, from only the
# sources it reaches: no fonts, no Qt.
# Usage: fuzz/build.sh [output-dir] [bmp|notation|read]   (defaults: build-fuzz in the project root, bmp)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-fuzz}
target=${2:-bmp}
case "$target" in
bmp)
    name=bmp_decode_fuzzer
    sources=("$root/src/picture/bmp.cpp" "$root/src/picture/bgr_rows.cpp" "$root/src/picture/picture.cpp")
    ;;
notation)
    name=notation_fuzzer
    sources=("$root"/src/positions/*.cpp)
    ;;
read)
    # The whole reading: both decoders, the built-in pictures and the text the looks are drawn with.
    name=read_fuzzer
    mkdir -p "$out"
    images=$(printf '%s|' "$root"/src/assets/Image{1,2,3,4,5,6,7,8,9,10}.bmp)
    cmake -DOUTPUT="$out/embedded_assets.cpp" "-DINPUTS=${images%|}" -P "$root/src/assets/embed.cmake"
    sources=("$root"/src/picture/*.cpp "$root"/src/board/*.cpp "$root"/src/files/*.cpp
             "$root/src/commands/read_pictures.cpp" "$root/src/assets/builtin_pictures.cpp"
             "$out/embedded_assets.cpp")
    libraries=($(pkg-config --cflags --libs freetype2 fontconfig libpng libdeflate))
    ;;
*)
    echo "usage: fuzz/build.sh [output-dir] [bmp|notation|read]" >&2
    exit 2
    ;;
esac
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" \
    "$root/fuzz/$name.cpp" "${sources[@]}" ${libraries[@]+"${libraries[@]}"} \
    -o "$out/$name"
echo "$out/$name"
