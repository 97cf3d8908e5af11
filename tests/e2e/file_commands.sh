#!/usr/bin/env bash
# Presses every file command of the real window with real input and checks the files it writes:
# "Clear 1st 4", "Save", "Reload Last", "Which Wins?" and "Move Data"; then a damaged snapshot
# at start-up shows the error box before the window opens.
source "$(dirname "$0")/lib.bash"
start_display
start_program
files="$work/files"
panel="255,206,49"

# "Clear 1st 4": both templates, then the window shows the cleared board, 0 and 0, Black to move.
click_at 608 260
wait_for_file "$files/QX000B.bmp"
for template in QX000W QX000B; do
    [ "$(stat -c %s "$files/$template.bmp")" = "789174" ] || fail "$template.bmp has the wrong size"
    [ "$(pixel_of "$files/$template.bmp" 255 203)" = "$panel" ] || fail "$template.bmp still shows a centre disc"
done
[ "$(pixel_of "$files/QX000W.bmp" 85 219)" != "0,0,0" ] || fail "QX000W.bmp does not show White to move"
[ "$(pixel_of "$files/QX000B.bmp" 85 219)" = "0,0,0" ] || fail "QX000B.bmp does not show Black to move"

# "Save" writes the cleared board; a click then changes the screen and "Reload Last" brings QX001 back.
click_at 608 92
wait_for_file "$files/QX001.bmp"
[ "$(pixel_of "$files/QX001.bmp" 255 203)" = "$panel" ] || fail "QX001.bmp is not the cleared board"
click_at 141 89
click_at 608 228
expect_screen "$work/reloaded.ppm" "$files/QX001.bmp" "\"Reload Last\" did not show QX001.bmp"

# "Which Wins?" stamps the result panel; "Save" then writes QX002.bmp with it.
click_at 608 196
click_at 608 92
wait_for_file "$files/QX002.bmp"
[ "$(pixel_of "$files/QX002.bmp" 190 195)" = "$(pixel_of "$(dirname "$0")/../../src/assets/Image10.bmp" 6 4)" ] ||
    fail "QX002.bmp does not show the result panel"
expect_screen "$work/banner.ppm" "$files/QX002.bmp" "the screen differs from QX002.bmp"

# "Move Data" of the cleared board: all red but the cross.
click_at 608 292
wait_for_file "$files/MoveData.bmp"
[ "$(stat -c %s "$files/MoveData.bmp")" = "369718" ] || fail "MoveData.bmp has the wrong size"
[ "$(pixel_of "$files/MoveData.bmp" 133 133)" = "255,0,0" ] || fail "MoveData.bmp is not red where no disc is"
[ "$(pixel_of "$files/MoveData.bmp" 151 145)" = "0,0,0" ] || fail "MoveData.bmp has no cross"

click_at 608 460
wait "$app_pid" || fail "the program exited with an error"
app_pid=""

# A damaged QX003.bmp: the error box comes first, naming the file; then the window opens.
printf 'BM broken' >"$files/QX003.bmp"
(cd "$files" && exec "$program" >"$work/app2.log" 2>&1) &
app_pid=$!
wait_for_error_box "the damaged snapshot"
[ -z "$(visible_windows Boardmime 672)" ] || fail "the window opened before the error box"
answer_error_box "the damaged snapshot"
wait_for_main_window
echo "file commands: all checks passed"
