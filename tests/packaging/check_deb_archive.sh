#!/usr/bin/env bash
# check-deb.sh takes its Debian 12 archive from this machine's apt sources, here a local mirror
# named by a scratch apt configuration, and BOARDMIME_MIRROR still overrides it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
apt=$(mktemp -d)
trap 'rm -rf "$apt"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$apt/parts" "$apt/lists/partial"
printf 'deb file:/srv/bookworm-mirror bookworm main\ndeb file:/srv/security bookworm-security main\n' >"$apt/sources.list"
printf 'Dir::Etc::sourcelist "%s";\nDir::Etc::sourceparts "%s";\nDir::State::lists "%s";\n' \
    "$apt/sources.list" "$apt/parts" "$apt/lists" >"$apt/apt.conf"
export APT_CONFIG=$apt/apt.conf

archive=$(env -u BOARDMIME_MIRROR bash "$here/check-deb.sh" --print-archive) || fail "no archive found"
[ "$archive" = "file:/srv/bookworm-mirror" ] || fail "took \"$archive\", not the apt source's archive"
archive=$(BOARDMIME_MIRROR=file:/srv/other bash "$here/check-deb.sh" --print-archive)
[ "$archive" = "file:/srv/other" ] || fail "BOARDMIME_MIRROR was not used: \"$archive\""
printf '' >"$apt/sources.list"
if env -u BOARDMIME_MIRROR bash "$here/check-deb.sh" --print-archive 2>/dev/null; then
    fail "an archive was named though apt has no bookworm source"
fi
echo "check-deb archive: all checks passed"
