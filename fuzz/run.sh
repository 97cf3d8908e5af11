#!/usr/bin/env bash
# Builds the BMP fuzz target, replays the BMP suite files of tests/fixtures/bmpsuite through it,
# then fuzzes for a bounded time.
# Usage: fuzz/run.sh work-dir [seconds]   (default 60; the corpus stays in work-dir)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:?usage: fuzz/run.sh work-dir [seconds]}
seconds=${2:-60}
suite=$root/tests/fixtures/bmpsuite

# The fuzz targets share one build folder; another run may be building in it.
mkdir -p "$work"
fuzzer=$(flock "$work/.build-lock" "$root/fuzz/build.sh" "$work")
rm -rf "$work/seeds" "$work/corpus" "$work/artifacts"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
cp "$suite"/g/*.bmp "$suite"/q/*.bmp "$suite"/b/*.bmp "$work/seeds/"

# A decoded picture may take 1 GiB; anything beyond that is not backed by the file.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=10 -artifact_prefix="$work/artifacts/")
echo "Replaying $(ls "$work/seeds" | wc -l) suite files"
"$fuzzer" "${limits[@]}" "$work"/seeds/*.bmp
echo "Fuzzing for $seconds s"
nice -n 10 "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work/corpus" "$work/seeds"
