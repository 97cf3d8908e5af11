#!/usr/bin/env bash
# Builds the BMP decoder fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: fuzz/build.sh [output-dir]   (default: build-fuzz in the project root)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
# Only the decoder's own sources: no fonts, no Qt.
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" \
    "$root/fuzz/bmp_decode_fuzzer.cpp" "$root/src/picture/bmp.cpp" "$root/src/picture/bgr_rows.cpp" \
    "$root/src/picture/picture.cpp" \
    -o "$out/bmp_decode_fuzzer"
echo "$out/bmp_decode_fuzzer"
