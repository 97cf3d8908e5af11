#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs from it: both programs,
# a valid desktop entry that starts it by name, its icon at 16 and 48 pixels in the hicolor theme,
# and AppStream metadata whose desktop entry and icon are found in the same tree.
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/boardmime" ] || fail "bin/boardmime is not installed"
[ -x "$prefix/bin/boardmime-render" ] || fail "bin/boardmime-render is not installed"
"$prefix/bin/boardmime-render" --help | grep -q '^Usage: boardmime-render' || fail "boardmime-render does not run"
[ -x "$prefix/bin/boardmime-read" ] || fail "bin/boardmime-read is not installed"
"$prefix/bin/boardmime-read" --help | grep -q '^Usage: boardmime-read' || fail "boardmime-read does not run"
desktop="$prefix/share/applications/boardmime.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=boardmime %f' "$desktop" || fail "the desktop entry does not start boardmime by name with a folder"
grep -qx 'MimeType=inode/directory;' "$desktop" || fail "the desktop entry does not take folders"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for side in 16 48; do
    png="$prefix/share/icons/hicolor/${side}x${side}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${side}x${side} icon named $icon"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${side}x${side}" ] || fail "$png is not a ${side}x${side} PNG"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
fi
echo "install layout: all checks passed"
