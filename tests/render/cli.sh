#!/usr/bin/env bash
# The installed shape of boardmime-render: a file of positions and games in, snapshots and a
# manifest out, a bad line and a bad game reported with status 1, standard input read when no
# file is named; a PGN archive rendered as the same game written as a move list, each row naming
# its game in the last column; the docs' recipe for shards of varied pictures.
set -euo pipefail
program=$1
example=$2
random_games=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" --help | grep -q -- '--banner' || fail "--help does not explain --banner"

empty=$(printf -- '-%.0s' {1..64})
printf '# two positions and a bad line\n%s X\n%s\n%s O\n' "$empty" "$empty" "$empty" > "$work/positions.txt"
printf 'f5 d6 %% a game: three pictures\nf5 f5\n' >> "$work/positions.txt"
mkdir "$work/out"
status=0
"$program" --out "$work/out" "$work/positions.txt" > "$work/list" 2> "$work/errors" || status=$?
[[ $status == 1 ]] || fail "status $status after a bad line"
grep -qx 'line 3: missing the side to move at column 65, after the cells' "$work/errors" || fail "errors: $(cat "$work/errors")"
grep -qx 'line 6: move 2 (f5): the square is taken; the game was not rendered' "$work/errors" ||
    fail "errors: $(cat "$work/errors")"
[[ $(ls "$work/out" | wc -l) == 10 ]] || fail "files: $(ls "$work/out")"
[[ $(head -n 1 "$work/list") == $'line\tmove\tsnapshot\tmove_data\tboard\tside\tblack\twhite\tgame\tscale\tdpi\tjpeg\tx\ty\tpointer\tsha256' ]] ||
    fail "manifest header: $(head -n 1 "$work/list")"
start=---------------------------OX------XO---------------------------
# Without variations: no choices, the window at 0 0, and each snapshot's SHA-256 as sha256sum gives it.
plain=$'\t-\t-\t-\t0\t0\t-\t[0-9a-f]*'
grep -qx $'5\t0\tQX003.bmp\tQX003-move.bmp\t'"$start"$'\tX\t2\t2\tpositions.txt game 1'"$plain" "$work/list" ||
    fail "manifest: $(cat "$work/list")"
grep -qx $'5\t2\tQX005.bmp\tQX005-move.bmp\t.*\tX\t3\t3\tpositions.txt game 1'"$plain" "$work/list" ||
    fail "manifest: $(cat "$work/list")"
grep -qx $'2\t-\tQX001.bmp\tQX001-move.bmp\t'"$empty"$'\tX\t0\t0\t-'"$plain" "$work/list" || fail "manifest: $(cat "$work/list")"
diff <(tail -n +2 "$work/list" | cut -f 3,16) <(cd "$work/out" && tail -n +2 "$work/list" | cut -f 3 | xargs sha256sum |
    awk '{ print $2 "\t" $1 }') >/dev/null || fail "fingerprints: $(cut -f 3,16 "$work/list")"
[[ $(head -c 2 "$work/out/QX001.bmp") == BM ]] || fail "QX001.bmp is no bitmap"

printf '%s X\n' "$empty" | (cd "$work/out" && "$program") > "$work/list" || fail "standard input run failed"
grep -qx $'1\t-\tQX006.bmp\tQX006-move.bmp\t'"$empty"$'\tX\t0\t0\t-'"$plain" "$work/list" || fail "stdin list: $(cat "$work/list")"
mkdir "$work/png"
printf '%s X\n' "$empty" | "$program" --format png --out "$work/png" > "$work/list" || fail "png run failed"
grep -qx $'1\t-\tQX001.png\tQX001-move.png\t'"$empty"$'\tX\t0\t0\t-'"$plain" "$work/list" || fail "png list: $(cat "$work/list")"
[[ $(head -c 4 "$work/png/QX001.png" | tail -c 3) == PNG ]] || fail "QX001.png is no PNG"
status=0
"$program" --format jpeg --out "$work/png" "$work/positions.txt" 2>/dev/null || status=$?
[[ $status == 2 && $(ls "$work/png" | wc -l) == 2 ]] || fail "an unknown format gave status $status or wrote files"
for compression in tiny Fast ''; do
    status=0
    "$program" --format png --compression="$compression" --out "$work/png" "$work/positions.txt" 2>/dev/null || status=$?
    [[ $status == 2 && $(ls "$work/png" | wc -l) == 2 ]] ||
        fail "compression \"$compression\" gave status $status or wrote files"
done
for jobs in 1 2; do
    mkdir "$work/jobs$jobs"
    "$program" --jobs "$jobs" --format png --out "$work/jobs$jobs" "$work/positions.txt" \
        > "$work/list$jobs" 2> "$work/errors$jobs" || true
done
diff -r "$work/jobs1" "$work/jobs2" >/dev/null || fail "--jobs 2 wrote other files than --jobs 1"
cmp -s "$work/list1" "$work/list2" || fail "--jobs 2 gave another manifest than --jobs 1"
cmp -s "$work/errors1" "$work/errors2" || fail "--jobs 2 gave other messages than --jobs 1"
status=0
"$program" --jobs 0 --out "$work/png" "$work/positions.txt" 2>/dev/null || status=$?
[[ $status == 2 && $(ls "$work/png" | wc -l) == 2 ]] || fail "--jobs 0 gave status $status or wrote files"
# The example the docs name renders whole, into a folder the run makes.
"$program" --out "$work/new/example" "$example" > "$work/list" || fail "the example input did not render"
[[ $(wc -l < "$work/list") == 13 && $(ls "$work/new/example" | wc -l) == 24 ]] ||
    fail "the example gave $(ls "$work/new/example" | wc -l) files: $(cat "$work/list")"


# A PGN file: tags, moves over two lines with a comment, then a game without moves, reported.
printf '[Event "Club night"]\n[Date "2001.03.10"]\n[Black "Ant"]\n[White "Bee"]\n\n1. f5 d6\n2. c3 {a comment} 1-0\n\n' \
    > "$work/club.pgn"
printf '[Event "Club night"]\n*\n' >> "$work/club.pgn"
mkdir "$work/pgn" "$work/plain"
status=0
"$program" --format png --out "$work/pgn" "$work/club.pgn" > "$work/pgn.tsv" 2> "$work/pgn.err" || status=$?
[[ $status == 1 ]] || fail "a PGN game without moves gave status $status"
# grep rather than the whole text: a sanitizer build adds its own summary to standard error.
grep -qx 'line 9 (game 2): a game without moves' "$work/pgn.err" && [[ $(grep -c '^line ' "$work/pgn.err") == 1 ]] ||
    fail "PGN errors: $(cat "$work/pgn.err")"
printf 'f5 d6 c3\n' | "$program" --format png --out "$work/plain" > "$work/plain.tsv" || fail "the move list failed"
[[ $(head -n 1 "$work/pgn.tsv") == $(head -n 1 "$work/plain.tsv") ]] || fail "PGN header: $(head -n 1 "$work/pgn.tsv")"
# Today's columns but the line are those of the same moves as a move list; the files are the same.
diff <(tail -n +2 "$work/pgn.tsv" | cut -f 2-8) <(tail -n +2 "$work/plain.tsv" | cut -f 2-8) >/dev/null ||
    fail "PGN manifest: $(cat "$work/pgn.tsv")"
diff -r "$work/pgn" "$work/plain" >/dev/null || fail "the PGN game wrote other files than its move list"
[[ $(tail -n +2 "$work/pgn.tsv" | cut -f 1,9 | sort -u) == $'1\tclub.pgn game 1: Ant - Bee, Club night, 2001' ]] ||
    fail "PGN game column: $(cut -f 1,9 "$work/pgn.tsv")"
[[ $(tail -n +2 "$work/plain.tsv" | cut -f 9 | sort -u) == 'game 1' ]] || fail "move list game column"
"$program" --help | grep -q 'WTHOR.JOU' || fail "--help does not explain the archives"

# The docs' recipe for a varied set split over machines, small: three shards merged are the whole.
python3 "$random_games" --positions 9 --seed 1 > "$work/nine.txt"
[[ $(wc -l < "$work/nine.txt") == 9 ]] || fail "random positions: $(cat "$work/nine.txt")"
(cd "$work" && split -l 4 -d nine.txt part.)
varied=(--format png --scale 1,1.25,2 --dpi 96,120 --jpeg 70 --canvas 1200x1100 --pointer --seed 7 --boxes)
"$program" "${varied[@]}" --out "$work/whole" "$work/nine.txt" > "$work/whole.tsv" || fail "the varied run failed"
"$program" "${varied[@]}" --out "$work/set" --first 1 "$work/part.00" > "$work/m1.tsv" || fail "shard 1 failed"
"$program" "${varied[@]}" --out "$work/set" --first 5 "$work/part.01" > "$work/m2.tsv" || fail "shard 2 failed"
"$program" "${varied[@]}" --out "$work/set" --first 9 "$work/part.02" > "$work/m3.tsv" || fail "shard 3 failed"
diff -r "$work/whole" "$work/set" >/dev/null || fail "the shards wrote other files than the whole run"
diff <(cut -f 2- "$work/whole.tsv") <( (cat "$work/m1.tsv"; tail -n +2 "$work/m2.tsv"; tail -n +2 "$work/m3.tsv") |
    cut -f 2-) >/dev/null || fail "the shards' manifests differ from the whole run's"
[[ $(ls "$work/set" | wc -l) == 27 && -f "$work/set/QX009.jpg" && -f "$work/set/QX009.json" ]] ||
    fail "varied files: $(ls "$work/set")"
(cd "$work/set" && tail -n +2 "$work/whole.tsv" | awk -F'\t' '{ print $16 "  " $3 }' | sha256sum -c --quiet) ||
    fail "the manifest's fingerprints"
echo "boardmime-render: ok"
