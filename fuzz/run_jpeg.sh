#!/usr/bin/env bash
# Builds the JPEG fuzz target, replays its seeds (small JPEG files of the window: baseline,
# progressive, grey, unsubsampled), then fuzzes for a bounded time.
# Usage: fuzz/run_jpeg.sh work-dir [seconds]   (default 20; the corpus stays in work-dir)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:?usage: fuzz/run_jpeg.sh work-dir [seconds]}
seconds=${2:-20}

# The fuzz targets share one build folder; another run may be building in it.
mkdir -p "$work"
fuzzer=$(flock "$work/.build-lock" "$root/fuzz/build.sh" "$work" jpeg | tail -1)
rm -rf "$work/jpeg-seeds" "$work/jpeg-corpus" "$work/jpeg-artifacts"
mkdir -p "$work/jpeg-seeds" "$work/jpeg-corpus" "$work/jpeg-artifacts"
cp "$root"/tests/fixtures/jpeg/*.jpg "$work/jpeg-seeds/"

# The largest picture the decoder accepts takes 256 MiB, and libjpeg may set aside 512 MiB more.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=10 -artifact_prefix="$work/jpeg-artifacts/")
echo "Replaying $(ls "$work/jpeg-seeds" | wc -l) seeds"
"$fuzzer" "${limits[@]}" "$work"/jpeg-seeds/*
echo "Fuzzing for $seconds s"
nice -n 10 "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work/jpeg-corpus" \
    "$work/jpeg-seeds"
