#!/usr/bin/env bash
# Builds a fuzz target (fuzz/CMakeLists.txt) with clang and prints its path.
# Usage: fuzz/build.sh [output-dir] [bmp|notation|read]   (defaults: build-fuzz in the project root, bmp)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build-fuzz}
case "${2:-bmp}" in
bmp) name=bmp_decode_fuzzer ;;
notation) name=notation_fuzzer ;;
read) name=read_fuzzer ;;
*)
    echo "usage: fuzz/build.sh [output-dir] [bmp|notation|read]" >&2
    exit 2
    ;;
esac
cmake -S "$root/fuzz" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$out" --target "$name" --parallel "$(nproc)" >&2
echo "$out/$name"
