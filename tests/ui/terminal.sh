#!/usr/bin/env bash
# The window program on a terminal: --help and --version answer there without a display, and
# with no display to open it says so in one line naming itself and exits with status 1, after a
# line on a wrong argument.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help)
grep -q '^Usage: boardmime \[FOLDER\]' <<<"$help" || fail "--help: $help"
grep -q 'Page Up' <<<"$help" || fail "--help does not name the keys"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version | grep -qx 'boardmime [0-9.]*' ||
    fail "--version"

status=0
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null) || status=$?
[[ $status == 1 ]] || fail "status $status without a display"
[[ $(wc -l <<<"$errors") == 1 ]] || fail "more than one line: $errors"
grep -q '^boardmime: cannot open a display' <<<"$errors" || fail "the line: $errors"
# A wrong argument is said first, then that no display can be opened.
for argument in --bogus /no/such/folder; do
    status=0
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform xcb "$argument" 2>&1 >/dev/null) ||
        status=$?
    [[ $status == 1 ]] || fail "status $status for $argument without a display"
    [[ $(wc -l <<<"$errors") == 2 ]] || fail "not two lines for $argument: $errors"
    head -n1 <<<"$errors" | grep -q "^boardmime: [a-z].*\"$argument\"" || fail "the argument's line: $errors"
    tail -n1 <<<"$errors" | grep -q '^boardmime: cannot open a display' || fail "the display's line: $errors"
done
echo "terminal: ok"
