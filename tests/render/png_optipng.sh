#!/usr/bin/env bash
# The move-data pictures boardmime-render writes as PNG are no larger, in either compression
# setting, than what optipng -o2 (Debian's optipng) makes of the same pixels.
set -euo pipefail
program=$1
positions=$2
if ! command -v optipng >/dev/null; then
    echo "SKIP: optipng is missing (Debian's optipng), so the move-data sizes are not compared"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bmp" "$work/optipng"
"$program" --out "$work/bmp" "$positions" >/dev/null || fail "bmp run failed"
for compression in fast small; do
    mkdir "$work/$compression"
    "$program" --format png --compression "$compression" --out "$work/$compression" "$positions" >/dev/null ||
        fail "png run ($compression) failed"
done
count=0
for bmp in "$work"/bmp/QX*-move.bmp; do
    name=$(basename "$bmp" .bmp)
    optipng -quiet -o2 -out "$work/optipng/$name.png" "$bmp"
    limit=$(stat -c %s "$work/optipng/$name.png")
    for compression in fast small; do
        size=$(stat -c %s "$work/$compression/$name.png")
        ((size <= limit)) || fail "$name.png ($compression) is $size bytes, optipng -o2 makes $limit"
    done
    count=$((count + 1))
done
((count > 0)) || fail "no move-data pictures"
echo "move data against optipng -o2: ok ($count pictures)"
