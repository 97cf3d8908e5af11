#!/usr/bin/env bash
# boardmime-render stopped mid-run. Killed (SIGKILL): every manifest row names files that exist,
# and only the picture in hand may lack its row; the next run tidies what the kill left.
# Interrupted (Ctrl+C, SIGTERM): the picture in hand is finished, every file has its row, no
# temporary is left, and the exit status is the signal's. A manifest that cannot be written
# (standard output on /dev/full) is exit status 1 with a word on standard error. Input from a pipe
# that stays open has all it sent written, with its rows, while the run waits for more.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Enough positions that no run ends before it is stopped; a different one on each line.
awk 'BEGIN { for (i = 0; i < 2000; i++) { cells = ""; for (j = 0; j < 64; j++) cells = cells (j < i % 64 ? "X" : "O")
                                           print cells (i % 2 ? " O" : " X") } }' > "$work/positions.txt"

# Starts a run into $1 with the signal's default action (a background job of a script would
# otherwise ignore SIGINT), waits until it has written $2 files, then sends signal $3; sets
# $status to the run's exit status.
stop_run() {
    local out=$1 files=$2 signal=$3
    mkdir -p "$out"
    env --default-signal=INT,TERM "$program" --jobs 2 --out "$out" "$work/positions.txt" \
        > "$out.tsv" 2> "$out.err" &
    local pid=$!
    for _ in $(seq 600); do
        (( $(find "$out" -maxdepth 1 -name 'QX*' | wc -l) >= files )) && break
        sleep 0.05
    done
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?
}

# Every row names a snapshot and move data that exist; prints how many rows there are.
rows_name_files() {
    local out=$1 line move snapshot move_data rest rows=0
    [[ $(head -n 1 "$out.tsv") == line$'\t'* ]] || fail "$out: no manifest header: $(head -c 200 "$out.tsv")"
    while IFS=$'\t' read -r line move snapshot move_data rest; do
        [[ -f $out/$snapshot && -f $out/$move_data ]] || fail "$out: row of line $line names $snapshot, $move_data: missing"
        rows=$((rows + 1))
    done < <(tail -n +2 "$out.tsv")
    echo "$rows"
}
pictures() { find "$1" -maxdepth 1 -name 'QX*' | wc -l; }
temporaries() { find "$1" -maxdepth 1 -name '.*' -type f | wc -l; }

for signal in INT TERM; do
    for files in 6 41; do
        out=$work/$signal-$files
        stop_run "$out" "$files" "$signal"
        number=$(kill -l "$signal")
        [[ $status == $((128 + number)) ]] || fail "SIG$signal: exit status $status; $(cat "$out.err")"
        rows=$(rows_name_files "$out")
        (( rows > 0 && $(pictures "$out") == 2 * rows )) ||
            fail "SIG$signal: $(pictures "$out") files for $rows rows"
        [[ $(temporaries "$out") == 0 ]] || fail "SIG$signal left temporaries: $(ls -A "$out" | grep '^\.')"
    done
done

for files in 4 17 30 55; do
    out=$work/KILL-$files
    stop_run "$out" "$files" KILL
    [[ $status == 137 ]] || fail "SIGKILL: exit status $status"
    rows=$(rows_name_files "$out")
    (( $(pictures "$out") <= 2 * rows + 2 )) || fail "SIGKILL: $(pictures "$out") files for only $rows rows"
    # The next run into the folder removes the kill's temporaries, and goes on after its files.
    head -n 1 "$work/positions.txt" | "$program" --out "$out" > "$out.next.tsv"
    [[ $(temporaries "$out") == 0 ]] || fail "temporaries of a killed run are left: $(ls -A "$out" | grep '^\.')"
done

# Input from a pipe that stays open: all that was sent is written, rows too, while the run waits
# for more; a signal then ends it at once.
out=$work/pipe
mkdir "$out"
mkfifo "$work/feed"
"$program" --jobs 2 --out "$out" < "$work/feed" > "$out.tsv" &
pid=$!
exec 3> "$work/feed"
head -n 20 "$work/positions.txt" >&3
for _ in $(seq 600); do
    (( $(wc -l < "$out.tsv") == 21 )) && break
    sleep 0.05
done
rows=$(rows_name_files "$out")
[[ $rows == 20 && $(pictures "$out") == 40 ]] || fail "a pipe kept open: $rows rows and $(pictures "$out") files of 20"
kill -s TERM "$pid"
status=0
wait "$pid" 2>/dev/null || status=$?
exec 3>&-
[[ $status == 143 ]] || fail "SIGTERM while reading: exit status $status"

# The manifest on a full disk.
mkdir "$work/full"
status=0
head -n 3 "$work/positions.txt" | "$program" --out "$work/full" > /dev/full 2> "$work/full.err" || status=$?
[[ $status == 1 ]] || fail "> /dev/full: exit status $status"
grep -q 'Cannot write the manifest' "$work/full.err" || fail "> /dev/full: $(cat "$work/full.err")"
status=0
"$program" --help > /dev/full 2> "$work/full.err" || status=$?
[[ $status == 1 && -s $work/full.err ]] || fail "--help > /dev/full: exit status $status, $(cat "$work/full.err")"
echo "boardmime-render stopped: ok"
