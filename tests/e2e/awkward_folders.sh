#!/usr/bin/env bash
# The real program where a folder makes saving awkward: a mount with neither an exclusive rename
# nor hard links (the calls made to fail by the preloaded tests/support/fs_calls_shim.c), a
# smaller snapshot whose load must leave the window's background beside and below it, through
# undo and redo too, and a folder holding the next snapshot's name.
source "$(dirname "$0")/lib.bash"
shim=${BOARDMIME_FS_CALLS_SHIM:?set BOARDMIME_FS_CALLS_SHIM to the built fs_calls_shim library}
start_display
files="$work/files"
mkdir -p "$files"
(cd "$files" && LD_PRELOAD="$shim" BOARDMIME_TEST_NO_EXCLUSIVE_MOVE=1 exec "$program" >"$work/app.log" 2>&1) &
app_pid=$!
wait_for_main_window

# Writes the whole client area, as the screen shows it, to a PPM file.
capture_window() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry --shell "$window")
    x=$(echo "$geometry" | sed -n 's/^X=//p')
    y=$(echo "$geometry" | sed -n 's/^Y=//p')
    import -window root -crop "672x480+$x+$y" +repage "$1"
}

# "Save" works without an exclusive rename or links, and leaves nothing else in the folder.
click_at 608 92
wait_for_file "$files/QX001.bmp"
[ "$(ls -A "$files")" = "QX001.bmp" ] || fail "saving left other files: $(ls -A "$files")"
[ "$(stat -c %s "$files/QX001.bmp")" = "789174" ] || fail "QX001.bmp has the wrong size"

# A 300 x 200 snapshot: right of it and below it the window's background shows, as it does in
# the gap between the picture and the buttons (x 554).
convert -size 300x200 xc:red BMP3:"$files/QX002.bmp"
check_background() {
    capture_window "$work/$1.ppm"
    local background
    background=$(pixel_of "$work/$1.ppm" 554 300)
    [ "$(pixel_of "$work/$1.ppm" 150 100)" = "255,0,0" ] || fail "$1: the small picture is not shown"
    for point in "400 100" "150 300" "400 300" "540 470"; do
        # shellcheck disable=SC2086
        [ "$(pixel_of "$work/$1.ppm" $point)" = "$background" ] ||
            fail "$1: the old picture is still painted at ($point)"
    done
}
click_at 608 228
check_background reloaded
xdotool key ctrl+z
sleep 0.4
capture_window "$work/undone.ppm"
[ "$(pixel_of "$work/undone.ppm" 400 300)" != "$(pixel_of "$work/undone.ppm" 554 300)" ] ||
    fail "undo did not bring the screenshot back"
xdotool key ctrl+shift+z
sleep 0.4
check_background redone

# A folder named QX003.bmp stops "Save" with the error box; the next "Save" writes QX004.bmp.
mkdir "$files/QX003.bmp"
click_at 608 92
# The box is titled with the program's name, which titles match ignoring case, as the window's does.
error_box() {
    visible_windows "$(basename "$program")" | grep -vx "$window" | head -n1 || true
}
box=""
for _ in $(seq 50); do
    box=$(error_box)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box for the folder in the way"
[ ! -e "$files/QX004.bmp" ] || fail "the save skipped the folder"
# Focus the box with a click on its empty top-left corner, then answer it from the keyboard.
xdotool mousemove --window "$box" 5 5 click 1
sleep 0.2
xdotool key Return
sleep 0.4
[ -z "$(error_box)" ] || fail "the error box is still open"
click_at 608 92
wait_for_file "$files/QX004.bmp"
[ "$(ls -A "$files")" = "$(printf 'QX001.bmp\nQX002.bmp\nQX003.bmp\nQX004.bmp')" ] ||
    fail "unexpected files: $(ls -A "$files")"

click_at 608 460
expect_program_ends "\"Exit\""
echo "awkward folders: all checks passed"
