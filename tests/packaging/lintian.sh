#!/usr/bin/env bash
# Makes the .deb from the build, in a scratch folder, and checks it as Debian checks packages:
# lintian reports no error and no warning (a tag the package must keep is overridden, with the
# reason, in packaging/lintian-overrides), and its version is the programs' --version.
# Skipped, with status 77, where lintian is not installed.
set -euo pipefail
build=$(realpath "$1")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed; scripts/packages.sh lists it among the test packages"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    fail "cpack made no .deb"
}
debs=("$out"/boardmime_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb"
deb=${debs[0]}

version=$(dpkg-deb --field "$deb" Version)
for program in boardmime-render boardmime; do
    [ -x "$build/$program" ] || continue
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/$program" --version)" = "$program $version" ] ||
        fail "the .deb is version $version, $program says: $("$build/$program" --version)"
done

lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian"
echo "lintian: $(basename "$deb") has no error and no warning"
