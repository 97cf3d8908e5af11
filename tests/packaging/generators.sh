#!/usr/bin/env bash
# The manual page and bash completion generators on a program of their own, whose --help has
# every form they read: a usage line with words, folder, number and file values, prose, an
# indented block, a list of keys, options (one described on two lines) and an exit status.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
packaging=$here/../../packaging
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
program=$work/sample-tool
# shellcheck disable=SC2016  # the script written here expands $1 itself
printf '#!/bin/sh\n[ "$1" = --version ] && echo "sample-tool 9.8.7" || cat "%s"\n' \
    "$here/fixtures/sample_help.txt" >"$program"
chmod +x "$program"

# The manual page: every section, the text as written, and no groff warning.
bash "$packaging/man/man_page.sh" "$program" "do a thing" 2026-01-02 "$work/none" "$work/sample-tool.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$work/sample-tool.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/sample-tool.1.gz" 2>/dev/null | col -bx)
expected=(
    "^NAME$" "^ *sample-tool - do a thing$" "^SYNOPSIS$" "sample-tool \[--out DIR\] \[--compression fast|small\]"
    "^DESCRIPTION$" "^KEYS$" "^OPTIONS$" "^EXIT STATUS$" "^ *0 when it worked; 1 otherwise\.$"
    "\.starts with a dot, then a back\\\\slash and a built-in word$"
    "^ *a thing      described here, with an example that runs past eighty columns, kept as written$"
    "^ *---XO--- X$" "^ *Page Up, Page Down$" "^ *--level N$" "^ *how hard, on two lines$"
    "sample-tool 9\.8\.7 *2026-01-02"
)
for pattern in "${expected[@]}"; do
    grep -q -E -e "$pattern" <<<"$text" || fail "the manual page has no line matching $pattern:
$text"
done

# The completion: options, the values each takes, and files or folders where they belong.
bash "$packaging/completion/completion.sh" "$program" "$work/sample-tool.bash"
mkdir "$work/files" "$work/files/folder"
touch "$work/files/file"
cd "$work/files"
complete() {
    bash "$here/complete.sh" "$work/sample-tool.bash" sample-tool "$@" | paste -sd' '
}
cases=(
    "--|--compression --help --level --out --version"
    "--c|--compression"
    "--compression |fast small"
    "--compression s|small"
    "--compression = |fast small"
    "--out |folder"
    "--level |"
    " |file folder"
    "--level 3 f|file folder"
)
for case in "${cases[@]}"; do
    read -r -a words <<<"${case%%|*}"
    [[ ${case%%|*} == *' ' ]] && words+=("")
    [ ${#words[@]} -gt 0 ] || words=("")
    got=$(complete "${words[@]}")
    [ "$got" = "${case#*|}" ] || fail "completing \"${case%%|*}\" gave \"$got\", not \"${case#*|}\""
done
echo "generators: all checks passed"
