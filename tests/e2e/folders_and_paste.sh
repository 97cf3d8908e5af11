#!/usr/bin/env bash
# The real program away from its current directory and along its series: started with a folder,
# with a bad argument, Ctrl+O typed into the chooser, Page Up and Page Down, Save after stepping
# back; then Ctrl+V of an engine's position line against boardmime-render's own snapshot.
source "$(dirname "$0")/lib.bash"
renderer="$(dirname "$program")/boardmime-render"
start_display

# Started from elsewhere with a folder: its snapshots are loaded and Save writes there.
series="$work/series"
mkdir -p "$series" "$work/elsewhere"
(cd "$work/elsewhere" && exec "$program" "$series" >"$work/app.log" 2>&1) &
app_pid=$!
wait_for_main_window
click_at 608 92 # Save the built-in picture: QX001
click_at 141 89 # a black disc on a1
click_at 608 92 # QX002
click_at 179 89 # a black disc on b1
click_at 608 92 # QX003
wait_for_file "$series/QX003.bmp"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written in the current directory: $(ls -A "$work/elsewhere")"

# Page Up from the last shows the one before, as the file holds it; Save then takes QX004.
expect_screen "$work/at3.ppm" "$series/QX003.bmp" "the screen is not QX003.bmp"
xdotool key Prior
sleep 0.5
expect_screen "$work/at2.ppm" "$series/QX002.bmp" "Page Up did not show QX002.bmp"
xdotool key Prior Prior
sleep 0.5
expect_screen "$work/at1.ppm" "$series/QX001.bmp" "Page Up did not stop at QX001.bmp"
xdotool key Next
sleep 0.5
expect_screen "$work/at2b.ppm" "$series/QX002.bmp" "Page Down did not show QX002.bmp"
xdotool key ctrl+s
wait_for_file "$series/QX004.bmp"
cmp -s "$series/QX004.bmp" "$series/QX002.bmp" || fail "QX004.bmp is not the picture shown"

# Ctrl+O, a folder typed into the chooser and confirmed: that folder's last snapshot shows.
other="$work/other"
mkdir -p "$other"
cp "$series/QX001.bmp" "$other/QX001.bmp"
cp "$series/QX003.bmp" "$other/QX002.bmp"
xdotool key ctrl+o
sleep 1
xdotool key ctrl+a
xdotool type --delay 20 "$other"
sleep 0.3
xdotool key Return
sleep 1
expect_screen "$work/other.ppm" "$other/QX002.bmp" "Ctrl+O did not show the other folder's last snapshot"
click_at 608 150 # the keyboard back to the window: this display has no window manager to do it
xdotool key ctrl+s
wait_for_file "$other/QX003.bmp"

# Ctrl+V of an engine's test-suite line shows what boardmime-render draws for it; Ctrl+Z takes it back.
line='--XXXXX--OOOXX-O-OOOOXOOOOOOXOXXOOOOXXXXOOOXXOOO--OOXOOO---OOOO- X; id "e2e"; % a comment'
mkdir -p "$work/rendered"
printf '%s\n' "$line" | "$renderer" --out "$work/rendered" >/dev/null || fail "boardmime-render failed"
capture_picture "$work/before-paste.ppm"
printf '%s' "$line" | xclip -selection clipboard
xdotool key ctrl+v
sleep 0.5
expect_screen "$work/pasted.ppm" "$work/rendered/QX001.bmp" "Ctrl+V differs from the renderer's snapshot"
xdotool key ctrl+z
sleep 0.5
expect_screen "$work/undone.ppm" "$work/before-paste.ppm" "Ctrl+Z did not take the paste back"
printf 'not a position' | xclip -selection clipboard
xdotool key ctrl+v
answer_error_box "bad text pasted"
click_at 608 150
expect_screen "$work/after-bad.ppm" "$work/before-paste.ppm" "bad text changed the picture"
click_at 608 460
expect_program_ends "\"Exit\""

# A folder that does not exist: the error box and standard error name it, then the window opens on
# the current directory.
(cd "$work/elsewhere" && exec "$program" "$work/missing" >"$work/app2.log" 2>&1) &
app_pid=$!
answer_error_box "a missing folder"
wait_for_main_window
grep -q "^boardmime: cannot work in the folder \"$work/missing\": .*; the window opens on the current directory$" \
    "$work/app2.log" || fail "standard error does not say what the box said: $(cat "$work/app2.log")"
click_at 608 92
wait_for_file "$work/elsewhere/QX001.bmp"
click_at 608 460
expect_program_ends "\"Exit\""
echo "folders and paste: all checks passed"
