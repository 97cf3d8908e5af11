#!/usr/bin/env bash
# The README's commands in its order: the run command (with no display, so that it stops after
# building), then the install command, into a scratch prefix, whose tree install_layout.sh checks.
# Both on the test command's own build: the run command keeps a build folder's settings, so its
# build there has nothing left to do. (A build from nothing is what the test command itself does
# from a clean clone; a second one here cost the test command two minutes.)
# Usage: readme_commands.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath "$1")
log=$(mktemp)
trap 'rm -f "$log"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY BOARDMIME_BUILD_DIR="$build" "$here/../../scripts/run" >"$log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "There is no display" "$log"; then
    cat "$log" >&2
    echo "FAIL: the run command did not build and stop for want of a display (status $status)" >&2
    exit 1
fi
bash "$here/install_layout.sh" "$build"
