#!/usr/bin/env bash
# Opens the real window, checks that it shows the board picture, edits it with real clicks
# on cells, the selector and the popup menu, saves, and ends with "Exit".
source "$(dirname "$0")/lib.bash"
start_display
start_program
files="$work/files"

# The screen shows exactly the picture that "Save" writes.
click_at 608 92
wait_for_file "$files/QX001.bmp"
expect_screen "$work/screen1.ppm" "$files/QX001.bmp" "the screen differs from QX001.bmp"
[ "$(stat -c %s "$files/QX001.bmp")" = "789174" ] || fail "QX001.bmp has the wrong size"

# A primary click on cell (0, 0) stamps Black's disc; a secondary click on (1, 0) places nothing.
click_at 141 89
click_at 179 89 3
xdotool key Escape
sleep 0.3
# "White" in the selector, then a click on cell (2, 0) stamps White's disc.
click_at 585 40
click_at 217 89
# The popup menu's "&Black", then "&Save".
click_at 300 30 3
xdotool key b
sleep 0.3
click_at 300 30 3
xdotool key s
wait_for_file "$files/QX002.bmp"
[ "$(pixel_of "$files/QX002.bmp" 141 89)" = "0,0,0" ] || fail "no black disc on cell (0, 0)"
[ "$(pixel_of "$files/QX002.bmp" 179 89)" != "0,0,0" ] || fail "the secondary click placed a disc"
[ "$(pixel_of "$files/QX002.bmp" 217 89)" = "255,255,255" ] || fail "no white disc on cell (2, 0)"
[ "$(pixel_of "$files/QX002.bmp" 85 219)" = "0,0,0" ] || fail "Black's indicators are not shown"
expect_screen "$work/screen2.ppm" "$files/QX002.bmp" "the screen differs from QX002.bmp"

click_at 608 460
expect_program_ends "\"Exit\""
echo "window session: all checks passed"
