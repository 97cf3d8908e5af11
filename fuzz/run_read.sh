#!/usr/bin/env bash
# Builds the fuzz target of boardmime-read's reading of one file, replays its seeds (pictures of
# the window in both formats, the PNG variants and the BMP suite), then fuzzes for a bounded time.
# Usage: fuzz/run_read.sh work-dir [seconds]   (default 30; the corpus stays in work-dir)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:?usage: fuzz/run_read.sh work-dir [seconds]}
seconds=${2:-30}

# The fuzz targets share one build folder; another run may be building in it.
mkdir -p "$work"
fuzzer=$(flock "$work/.build-lock" "$root/fuzz/build.sh" "$work" read | tail -1)
rm -rf "$work/read-seeds" "$work/read-corpus" "$work/read-artifacts"
mkdir -p "$work/read-seeds" "$work/read-corpus" "$work/read-artifacts"
cp "$root"/tests/fixtures/read/* "$root"/tests/fixtures/png-read/*.png "$work/read-seeds/"
cp "$root"/tests/fixtures/bmpsuite/g/*.bmp "$work/read-seeds/"
# The window pictures as BMP too, whose pixels mutate into pictures of the window's size far more
# often than a PNG's checksummed data does.
if command -v convert >/dev/null; then
    for picture in "$root"/tests/fixtures/read/*.png; do
        convert "$picture" "BMP3:$work/read-seeds/$(basename "$picture" .png).bmp"
    done
fi

# The largest picture either decoder accepts takes 1 GiB; the window's own BMP is 789174 bytes.
limits=(-rss_limit_mb=2560 -malloc_limit_mb=2560 -timeout=20 -max_len=800000
        -artifact_prefix="$work/read-artifacts/")
echo "Replaying $(ls "$work/read-seeds" | wc -l) seeds"
"$fuzzer" "${limits[@]}" "$work"/read-seeds/*
echo "Fuzzing for $seconds s"
nice -n 10 "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    "$work/read-corpus" "$work/read-seeds"
