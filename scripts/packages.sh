# Installs, from Debian's archive, whichever of the given packages are missing.
# Sourced by the run and test commands.
install_missing_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the program needs.
BUILD_PACKAGES=(build-essential cmake pkg-config qt6-base-dev libgl-dev libfreetype-dev libfontconfig-dev
                fonts-liberation2 fontconfig libdeflate-dev libpng-dev)
# The icons are drawn from their SVG with librsvg's rsvg-convert.
BUILD_PACKAGES+=(librsvg2-bin)
# What the tests need on top: GoogleTest, zlib for reading PNG files back, a virtual display driven by real input for the window tests,
# and clang with its sanitizer and libFuzzer runtimes (only recommended by clang, so named here).
TEST_PACKAGES=(googletest libgtest-dev zlib1g-dev xvfb xauth xdotool imagemagick clang libclang-rt-14-dev)
# The clipboard reader for the keyboard end-to-end test, and the validators of the desktop entry
# and the AppStream metadata.
TEST_PACKAGES+=(xclip desktop-file-utils appstream)
# Debian's own check of the .deb, and man, groff and col for reading the manual pages.
TEST_PACKAGES+=(lintian man-db groff-base bsdextrautils)
# Pillow, which reads the renderer's PNG files back, and optipng, which bounds the move-data PNG's size.
TEST_PACKAGES+=(python3-pil optipng)
# What the benchmarks need: Google Benchmark, a virtual display, valgrind and GNU time for start-up.
BENCH_PACKAGES=(libbenchmark-dev xvfb valgrind time python3)
