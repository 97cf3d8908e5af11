#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop and a shell need from it:
# every program in bin/ with the same --version, a manual page that man renders without a groff
# warning and that names every option of its --help, and a bash completion that completes them;
# a valid desktop entry that starts the window by name; its icon at every hicolor size and as
# SVG; and AppStream metadata that lists every program and this release, and whose desktop entry
# and icon are found in the same tree.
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

# Every program: its version, manual page and completion.
versions=()
for program in "$prefix"/bin/*; do
    name=$(basename "$program")
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
    [[ $version =~ ^$name\ ([0-9]+\.[0-9]+\.[0-9]+)$ ]] || fail "$name --version: \"$version\""
    versions+=("${BASH_REMATCH[1]}")

    page="$prefix/share/man/man1/$name.1.gz"
    [ -f "$page" ] || fail "no manual page for $name"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >/dev/null) || fail "man -l $name.1.gz"
    [ -z "$warnings" ] || fail "groff warns on $name.1.gz: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS; do
        grep -q "^$section" <<<"$text" || fail "$name.1 has no $section section"
    done
    for option in $(grep -o -E -- '(^|[ [])--[a-z][a-z-]*' <<<"$help" | tr -d ' [' | sort -u); do
        grep -q -e "$option" <<<"$text" || fail "$name.1 does not name $option of its --help"
    done

    completion="$prefix/share/bash-completion/completions/$name"
    [ -f "$completion" ] || fail "no bash completion for $name"
    completed=$(bash "$(dirname "${BASH_SOURCE[0]}")/complete.sh" "$completion" "$name" --)
    for option in $(grep -o -E -- '(^|[ [])--[a-z][a-z-]*' <<<"$help" | tr -d ' [' | sort -u); do
        grep -qx -e "$option" <<<"$completed" || fail "the completion of $name does not offer $option"
    done
done
[ "$(printf '%s\n' "${versions[@]}" | sort -u | wc -l)" = 1 ] || fail "the programs' versions differ: ${versions[*]}"
words=$(bash "$(dirname "${BASH_SOURCE[0]}")/complete.sh" \
    "$prefix/share/bash-completion/completions/boardmime-render" boardmime-render --format '')
[ "$words" = $'bmp\npng' ] || fail "--format completes to: $words"

desktop="$prefix/share/applications/boardmime.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=boardmime %f' "$desktop" || fail "the desktop entry does not start boardmime by name with a folder"
grep -qx 'MimeType=inode/directory;' "$desktop" || fail "the desktop entry does not take folders"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for side in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${side}x${side}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${side}x${side} icon named $icon"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${side}x${side}" ] || fail "$png is not a ${side}x${side} PNG"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
[ -f "$svg" ] || fail "no scalable icon named $icon"
grep -q '<svg' "$svg" || fail "$svg is not an SVG"

metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
for program in "$prefix"/bin/*; do
    grep -q "<binary>$(basename "$program")</binary>" "${metainfo[0]}" ||
        fail "the AppStream metadata does not list $(basename "$program")"
done
grep -q "<release version=\"${versions[0]}\" date=\"[0-9-]*\"" "${metainfo[0]}" ||
    fail "the AppStream metadata has no release ${versions[0]}"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
fi
echo "install layout: all checks passed"
