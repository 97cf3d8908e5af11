#!/usr/bin/env bash
# The installed shape of boardmime-render: a file of positions in, snapshots out, a bad line
# reported with status 1, standard input read when no file is named.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" --help | grep -q -- '--banner' || fail "--help does not explain --banner"

empty=$(printf -- '-%.0s' {1..64})
printf '# two positions and a bad line\n%s X\n%s\n%s O\n' "$empty" "$empty" "$empty" > "$work/positions.txt"
mkdir "$work/out"
status=0
"$program" --out "$work/out" "$work/positions.txt" > "$work/list" 2> "$work/errors" || status=$?
[[ $status == 1 ]] || fail "status $status after a bad line"
grep -qx 'line 3: missing the side to move after the cells' "$work/errors" || fail "errors: $(cat "$work/errors")"
[[ $(ls "$work/out" | tr '\n' ' ') == "QX001-move.bmp QX001.bmp QX002-move.bmp QX002.bmp " ]] ||
    fail "files: $(ls "$work/out")"
[[ $(head -c 2 "$work/out/QX001.bmp") == BM ]] || fail "QX001.bmp is no bitmap"

printf '%s X\n' "$empty" | (cd "$work/out" && "$program") > "$work/list" || fail "standard input run failed"
grep -qx $'1\tQX003.bmp\tQX003-move.bmp' "$work/list" || fail "stdin list: $(cat "$work/list")"
mkdir "$work/png"
printf '%s X\n' "$empty" | "$program" --format png --out "$work/png" > "$work/list" || fail "png run failed"
grep -qx $'1\tQX001.png\tQX001-move.png' "$work/list" || fail "png list: $(cat "$work/list")"
[[ $(head -c 4 "$work/png/QX001.png" | tail -c 3) == PNG ]] || fail "QX001.png is no PNG"
status=0
"$program" --format jpeg --out "$work/png" "$work/positions.txt" 2>/dev/null || status=$?
[[ $status == 2 && $(ls "$work/png" | wc -l) == 2 ]] || fail "an unknown format gave status $status or wrote files"
echo "boardmime-render: ok"
