#!/usr/bin/env bash
# Drives the real window from the keyboard: Ctrl+S saves, undo and redo (Ctrl+Z, Ctrl+Y,
# Ctrl+Shift+Z) bring back the exact pictures, Ctrl+C and Ctrl+Shift+C fill the clipboard
# with the picture and the board as text, F5 reloads the last snapshot, and Ctrl+Q ends the program.
source "$(dirname "$0")/lib.bash"
start_display
start_program
files="$work/files"

# Keys go to the focused window: a click on the empty background between the buttons focuses it.
click_at 608 140
press() {
    xdotool key "$1"
    sleep 0.4
}
same() {
    [ "$(differing_pixels "$1" "$2")" = "0" ]
}

press ctrl+s
wait_for_file "$files/QX001.bmp"

# A disc on cell (0, 0), saved; undo takes it back to the exact picture of QX001.
click_at 141 89
press ctrl+s
wait_for_file "$files/QX002.bmp"
same "$files/QX001.bmp" "$files/QX002.bmp" && fail "the click changed nothing"
press ctrl+z
press ctrl+s
wait_for_file "$files/QX003.bmp"
same "$files/QX003.bmp" "$files/QX001.bmp" || fail "undo did not bring back the picture before the disc"
capture_picture "$work/undone.ppm"
same "$work/undone.ppm" "$files/QX001.bmp" || fail "after undo the screen differs from the picture"

# Both redo keys replay the disc.
press ctrl+y
press ctrl+s
wait_for_file "$files/QX004.bmp"
same "$files/QX004.bmp" "$files/QX002.bmp" || fail "Ctrl+Y did not redo the disc"
press ctrl+z
press ctrl+shift+z
press ctrl+s
wait_for_file "$files/QX005.bmp"
same "$files/QX005.bmp" "$files/QX002.bmp" || fail "Ctrl+Shift+Z did not redo the disc"
# Undo never touches files: every snapshot is still there.
for n in 1 2 3 4 5; do [ -f "$files/QX00$n.bmp" ] || fail "QX00$n.bmp is gone"; done

# The board as text, and the picture as an image, on the clipboard.
press ctrl+shift+c
expected=$'X-------\n--------\n--------\n---OX---\n---XO---\n--------\n--------\n--------\nX to move'
[ "$(xclip -o -selection clipboard)" = "$expected" ] || fail "the clipboard text is not the board: $(xclip -o -selection clipboard)"
press ctrl+c
xclip -o -selection clipboard -t image/png >"$work/copied.png" || fail "no image on the clipboard"
same "$work/copied.png" "$files/QX005.bmp" || fail "the copied image differs from the picture"

# F5 reloads the last snapshot over a new disc.
click_at 179 89
capture_picture "$work/edited.ppm"
same "$work/edited.ppm" "$files/QX005.bmp" && fail "the second click changed nothing"
press F5
capture_picture "$work/reloaded.ppm"
same "$work/reloaded.ppm" "$files/QX005.bmp" || fail "F5 did not reload QX005.bmp"

xdotool key ctrl+q
expect_program_ends "Ctrl+Q"
echo "shortcuts: all checks passed"
