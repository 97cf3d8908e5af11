#!/usr/bin/env bash
# Ctrl+V of text with markup in the real program: the error box shows the text as it is, and the
# program reads no file the markup names (read as HTML, an <img> of /dev/zero grows the program
# until it is killed).
source "$(dirname "$0")/lib.bash"
start_display
start_program

limit_mb=300
rss_mb() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$app_pid/status"; }
bounded() {
    local rss
    rss=$(rss_mb)
    [ "$rss" -lt "$limit_mb" ] || fail "the program grew to $rss MB $1"
}

value='<img src=/dev/zero>'
printf '(;GM[%s];)' "$value" | xclip -selection clipboard
click_at 608 150 # the keyboard to the window: this display has no window manager to do it
xdotool key ctrl+v

# The box comes while the program stays small, and it stays small while the box is up.
box=""
for _ in $(seq 100); do
    bounded "before the box came"
    box=$(visible_windows "$(basename "$program")")
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box after the paste"
sleep 1
bounded "with the box up"

# The box's text as it shows it, selected and copied: markup read as HTML would copy without its tags.
xdotool mousemove --window "$box" 200 22 click 1
sleep 0.2
xdotool key ctrl+a ctrl+c
sleep 0.3
copied=$(xclip -o -selection clipboard)
grep -qF "GM[$value]" <<<"$copied" || fail "the box does not show the value as pasted: $copied"
grep -q '^The text pasted is no position: ' <<<"$copied" || fail "the box: $copied"
xdotool key Return
sleep 0.4

click_at 608 460
expect_program_ends "\"Exit\""
echo "paste of markup: all checks passed"
