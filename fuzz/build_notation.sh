#!/usr/bin/env bash
# Builds the notation reader's fuzz target with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: fuzz/build_notation.sh [output-dir]   (default: build-fuzz in the project root)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-fuzz}
mkdir -p "$out"
# Only the positions layer: no pictures, no fonts, no Qt.
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" \
    "$root/fuzz/notation_fuzzer.cpp" "$root"/src/positions/*.cpp \
    -o "$out/notation_fuzzer"
echo "$out/notation_fuzzer"
