#!/usr/bin/env bash
# Builds a fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer, from only the
# sources it reaches: no fonts, no Qt.
# Usage: fuzz/build.sh [output-dir] [bmp|notation]   (defaults: build-fuzz in the project root, bmp)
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
    sources=("$root"/src/positions/*.cpp "$root/src/picture/error.cpp")
    ;;
*)
    echo "usage: fuzz/build.sh [output-dir] [bmp|notation]" >&2
    exit 2
    ;;
esac
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" \
    "$root/fuzz/$name.cpp" "${sources[@]}" \
    -o "$out/$name"
echo "$out/$name"
