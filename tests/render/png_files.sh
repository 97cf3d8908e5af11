#!/usr/bin/env bash
# What boardmime-render writes as PNG, read by Pillow (Debian's python3-pil), a decoder that shares
# nothing with ours: in both compression settings every file holds the BMP run's pixels, snapshots
# as RGB and move-data pictures with a palette, and the files are the same for every --jobs.
set -euo pipefail
program=$1
positions=$2
python=/usr/bin/python3 # Debian's interpreter, where python3-pil installs Pillow
if ! "$python" -c 'import PIL' 2>/dev/null; then
    echo "SKIP: Pillow is missing (Debian's python3-pil)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bmp"
"$program" --banner --out "$work/bmp" "$positions" >/dev/null || fail "bmp run failed"
for compression in fast small; do
    for jobs in 1 2; do
        mkdir "$work/$compression$jobs"
        "$program" --banner --format png --compression "$compression" --jobs "$jobs" --out "$work/$compression$jobs" \
            "$positions" >/dev/null || fail "png run ($compression, --jobs $jobs) failed"
    done
    diff -r "$work/${compression}1" "$work/${compression}2" >/dev/null ||
        fail "--compression $compression --jobs 2 wrote other files than --jobs 1"
done

"$python" - "$work" <<'PY' || fail "Pillow read other pixels"
import pathlib, sys
from PIL import Image

work = pathlib.Path(sys.argv[1])
bad = []
bmps = sorted((work / "bmp").glob("*.bmp"))
for compression in ("fast", "small"):
    for bmp in bmps:
        png = work / f"{compression}1" / (bmp.stem + ".png")
        with Image.open(bmp) as expected, Image.open(png) as actual:
            mode = "P" if bmp.stem.endswith("-move") else "RGB"
            if actual.mode != mode:
                bad.append(f"{png.name} ({compression}): mode {actual.mode}, not {mode}")
            if actual.convert("RGB").tobytes() != expected.convert("RGB").tobytes():
                bad.append(f"{png.name} ({compression}): other pixels than {bmp.name}")
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad or not bmps else 0)
PY
echo "png files: ok"
