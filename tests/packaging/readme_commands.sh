#!/usr/bin/env bash
# The README's commands in its order, as in a fresh clone: the run command's build (in a scratch
# build folder, with no display, so that it stops after building), then the install command,
# into a scratch prefix, whose tree install_layout.sh checks.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY BOARDMIME_BUILD_DIR="$build" "$here/../../scripts/run" >"$build/run.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "There is no display" "$build/run.log"; then
    cat "$build/run.log" >&2
    echo "FAIL: the run command did not build and stop for want of a display (status $status)" >&2
    exit 1
fi
bash "$here/install_layout.sh" "$build"
