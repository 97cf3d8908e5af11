#!/usr/bin/env bash
# Builds the notation fuzz target, replays the notation fixtures through it, then fuzzes for a
# bounded time.
# Usage: fuzz/run_notation.sh work-dir [seconds]   (default 20)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:?usage: fuzz/run_notation.sh work-dir [seconds]}
seconds=${2:-20}

# The fuzz targets share one build folder; another run may be building in it.
mkdir -p "$work"
fuzzer=$(flock "$work/.build-lock" "$root/fuzz/build.sh" "$work" notation)
rm -rf "$work/notation-seeds" "$work/notation-corpus" "$work/notation-artifacts"
mkdir -p "$work/notation-seeds" "$work/notation-corpus" "$work/notation-artifacts"
cp "$root"/tests/fixtures/notation/* "$work/notation-seeds/"
cp "$root"/tests/fixtures/archives/*.{wtb,JOU,TRN,pgn,ggf,csv,txt} "$work/notation-seeds/"

limits=(-rss_limit_mb=2048 -timeout=10 -max_len=4096 -artifact_prefix="$work/notation-artifacts/")
echo "Replaying $(ls "$work/notation-seeds" | wc -l) fixtures"
"$fuzzer" "${limits[@]}" "$work"/notation-seeds/*
echo "Fuzzing for $seconds s"
nice -n 10 "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    "$work/notation-corpus" "$work/notation-seeds"
