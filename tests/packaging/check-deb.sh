#!/usr/bin/env bash
# Checks the .deb the way a user would meet it: builds it, makes a clean Debian 12 root with
# debootstrap, installs the package there with `apt-get install ./boardmime_*.deb`, and starts
# `boardmime` from a folder of its own, first on Qt's offscreen platform and then as a real window
# on a virtual display, where a click on "Save" must write QX001.bmp into that folder.
#
# Slow (a few minutes) and needs Debian's archive, so the test command does not run it. Run it by
# hand as root:   tests/packaging/check-deb.sh [build folder]   (default: build-deb, made here)
# With --print-archive it only prints the archive it would use.
# The Debian 12 archive is the one this machine's apt uses, through its proxy if it has one;
# BOARDMIME_MIRROR names another.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
print_archive=false
if [ "${1:-}" = --print-archive ]; then
    print_archive=true
    shift
fi
build=$(realpath -m "${1:-$root/build-deb}")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "== $*"
}
# The archive of the first bookworm source apt knows, as its own sources name it; apt prints
# where it would fetch from without fetching anything.
mirror=${BOARDMIME_MIRROR:-$(apt-get --print-uris update 2>/dev/null |
    sed -n -E "s|^'(.*)/dists/bookworm/(In)?Release'.*|\1|p" | head -n1)}
[ -n "$mirror" ] || fail "apt has no source for Debian 12 (bookworm); name an archive in BOARDMIME_MIRROR"
if $print_archive; then
    echo "$mirror"
    exit 0
fi
[ "$(id -u)" = 0 ] || fail "debootstrap and chroot need root"
proxy=""
eval "$(apt-config shell proxy Acquire::http::Proxy)"
if [ -n "$proxy" ]; then
    export http_proxy=$proxy # debootstrap fetches with wget
fi
source "$root/scripts/packages.sh"
install_missing_packages "${BUILD_PACKAGES[@]}" debootstrap dpkg-dev

step "building the .deb in $build"
cmake -S "$root" -B "$build" -DBOARDMIME_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" >/dev/null
rm -f "$build"/boardmime_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/boardmime_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no .deb"

target=$(mktemp -d /tmp/boardmime-bookworm.XXXXXX)
cleanup() {
    # The virtual display may still be closing its files for a moment.
    local mount
    for mount in proc dev; do
        for _ in $(seq 20); do
            mountpoint -q "$target/$mount" || break
            umount "$target/$mount" 2>/dev/null || sleep 0.5
        done
    done
    # Only once nothing is mounted inside may the root go.
    if ! grep -q " $target/" /proc/mounts; then
        rm -rf "$target"
    else
        echo "left $target in place: something is still mounted in it" >&2
    fi
}
trap cleanup EXIT

step "making a clean Debian 12 root in $target"
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
    fail "debootstrap failed, see $target.debootstrap.log"
rm -f "$target.debootstrap.log"
chmod 755 "$target" # apt's download user must reach its cache
[ -z "$proxy" ] || printf 'Acquire::http::Proxy "%s";\n' "$proxy" >"$target/etc/apt/apt.conf.d/01proxy"
# No service of an installed package may start in the chroot.
printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
chmod 755 "$target/usr/sbin/policy-rc.d"
mount -t proc proc "$target/proc"
mount --bind /dev "$target/dev"
cp /etc/resolv.conf "$target/etc/resolv.conf"
cp "$deb" "$target/tmp/"
inside() {
    chroot "$target" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"
}

step "apt-get install ./$(basename "$deb")"
inside apt-get update -qq
inside sh -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" >"$build/check-deb-install.log" ||
    fail "apt-get could not install the package, see $build/check-deb-install.log"
missing=$(inside sh -c 'ldd /usr/bin/boardmime | grep "not found"' || true)
[ -z "$missing" ] || fail "libraries missing after the install: $missing"

step "starting boardmime on the offscreen platform"
status=0
inside sh -c 'mkdir -p /root/pictures && cd /root/pictures && QT_QPA_PLATFORM=offscreen timeout 5 boardmime' || status=$?
[ "$status" = 124 ] || fail "boardmime did not keep running (exit status $status)"

step "starting boardmime as a window on a virtual display"
inside apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
inside xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
    set -u
    mkdir -p /root/window && cd /root/window
    boardmime &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name "^Boardmime$" 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window" >&2; kill $pid; exit 1; }
    sleep 0.5
    xdotool mousemove --window "$window" 608 92 sleep 0.1 click 1
    for _ in $(seq 50); do [ -f QX001.bmp ] && break; sleep 0.1; done
    [ -f QX001.bmp ] || { echo "\"Save\" wrote no QX001.bmp" >&2; kill $pid; exit 1; }
    xdotool key ctrl+q
    wait $pid
' || fail "the installed program did not show a working window"
echo "check-deb: $(basename "$deb") installs on a clean Debian 12 and boardmime starts from any folder"
