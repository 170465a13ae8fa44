# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VERSALUM_BUILD:-$ROOT/build}

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev
          qt6-websockets-dev libzip-dev zlib1g-dev
          libical-dev libbenchmark-dev libgl-dev libxcb1-dev xvfb xauth fonts-dejavu-core fonts-open-sans
          fonts-noto-core fonts-liberation2 dpkg-dev lintian desktop-file-utils appstream
          qt6-multimedia-dev qt6-pdf-dev)
# What the program needs at run time beyond the libraries it links: the GStreamer decoders behind Qt
# Multimedia's backend for the motion backgrounds (also the Debian package's dependencies, cmake/Packaging.cmake).
RUNTIME_PACKAGES=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
                  gstreamer1.0-libav)
# What ./scripts/test adds: a real browser for the remote's browser test (CTest label "browser"); gst-launch-1.0,
# which makes the motion-background tests' videos.
TEST_PACKAGES=(chromium chromium-driver python3-selenium gstreamer1.0-tools poppler-utils)
# What scripts/ci-extra adds, all of LLVM 14: the formatter, the static checker, and the compiler with its
# sanitizer and libFuzzer runtimes (only recommended by clang-14, so named here) for the sanitizer and fuzz build.
CI_PACKAGES=(clang-format-14 clang-tidy-14 clang-14 libclang-rt-14-dev)

# install_missing [package...]: the given packages, by default PACKAGES and RUNTIME_PACKAGES.
install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}")
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache speeds rebuilds when it is there; nothing needs it.
launcher_args() {
    if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
        echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}

# build [extra cmake arguments...]. VERSALUM_WERROR=ON makes warnings errors (CI sets it).
build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=${VERSALUM_BUILD_TYPE:-RelWithDebInfo} \
        -DVERSALUM_WERROR=${VERSALUM_WERROR:-OFF} $(launcher_args) "$@" >/dev/null
    cmake --build "$BUILD" -j"$(nproc)"
}
