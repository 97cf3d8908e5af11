# Helpers for driving the real program on a private Xvfb display with real input.
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A command that fails without a word of its own still says where the run stopped.
trap 'echo "stopped at line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_display() {
    # -noreset: a program started after another has closed must not meet a server in mid-reset.
    Xvfb -displayfd 9 -noreset -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The visible windows titled $1 (xdotool matches titles ignoring case) whose width is $2, or any width.
visible_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
        if [ -z "${2:-}" ] || xdotool getwindowgeometry --shell "$id" | grep -qx "WIDTH=$2"; then
            echo "$id"
        fi
    done
}

# Waits for the main window, 672 pixels wide, and sets $window.
wait_for_main_window() {
    window=""
    for _ in $(seq 100); do
        window=$(visible_windows Boardmime 672 | head -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the window did not open"
    sleep 0.5 # let the first paint reach the screen
}

# Starts the program in the folder $work/files and waits for its window.
start_program() {
    mkdir -p "$work/files"
    (cd "$work/files" && exec "$program" >"$work/app.log" 2>&1) &
    app_pid=$!
    wait_for_main_window
}

# Clicks at (x, y) of the window's client area with the given button.
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 click "${3:-1}"
    sleep 0.4
}

# Writes the window's top-left 548 x 480 pixels, as the screen shows them, to a PPM file.
capture_picture() {
    local geometry x y
    geometry=$(xdotool getwindowgeometry --shell "$window")
    x=$(echo "$geometry" | sed -n 's/^X=//p')
    y=$(echo "$geometry" | sed -n 's/^Y=//p')
    import -window root -crop "548x480+$x+$y" +repage "$1"
}

# Counts the pixels that differ between two pictures.
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Captures the window's picture to $1 and fails with $3 unless it is $2 pixel for pixel.
expect_screen() {
    capture_picture "$1"
    [ "$(differing_pixels "$1" "$2")" = "0" ] || fail "$3"
}

# The colour of one pixel of a picture file as "r,g,b".
pixel_of() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

wait_for_file() {
    for _ in $(seq 50); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    fail "$1 was not written"
}

# Waits for the program to end by itself after $1 (a description of what should have ended it),
# and checks that it exited cleanly.
expect_program_ends() {
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1 did not end the program"
    wait "$app_pid" || fail "the program exited with an error"
    app_pid=""
}

# Waits for a box titled with the program's name and sets $box; $1 says what should have shown it.
wait_for_error_box() {
    box=""
    for _ in $(seq 100); do
        box=$(visible_windows "$(basename "$program")" | head -n1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no error box: $1"
}

# Answers the error box from the keyboard, after a click on its empty top-left corner has given
# it the focus: this display has no window manager to do that.
answer_error_box() {
    wait_for_error_box "$1"
    xdotool mousemove --window "$box" 5 5 click 1
    sleep 0.2
    xdotool key Return
    sleep 0.4
}
