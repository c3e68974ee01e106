#!/usr/bin/env bash
# Set-up, build and run in one step on Debian 12.
#   ./korvo.sh play   install what the build needs, build, start korvoplay
#   ./korvo.sh test   install what the build needs, build, run every test
#   ./korvo.sh package  build the Debian package and print its path
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev
          qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
          libgtest-dev libgmock-dev libbenchmark-dev
          clang-format xvfb xauth fonts-dejavu-extra
          desktop-file-utils appstream dpkg-dev file
          clang-14 libclang-rt-14-dev)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# build DIR [TARGET] [cmake options...]
build() {
    local dir=$1 target=$2; shift 2
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" ${target:+--target "$target"}
}

case "${1:-}" in
play)
    install_packages
    build build korvoplay
    exec ./build/bin/korvoplay
    ;;
test)
    install_packages
    build build ""
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    # The core and the simulation library again under AddressSanitizer and UBSan.
    build build-asan "" -DKORVO_WITH_UI=OFF -DKORVO_BENCH=OFF -DKORVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-asan && ctest --output-on-failure -j "$jobs" -LE slow)
    # The simulation library's tests under ThreadSanitizer: its workers share nothing.
    build build-tsan simlib_tests -DKORVO_WITH_UI=OFF -DKORVO_BENCH=OFF -DKORVO_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug
    (cd build-tsan && ctest --output-on-failure -j "$jobs" -L simlib -LE slow)
    # The fuzz targets built with clang 14 and libFuzzer (no fuzzing): every
    # seed and every kept regression input through every target of its kind.
    build build-fuzz fuzz_targets -DCMAKE_CXX_COMPILER=clang++-14 -DKORVO_FUZZ=ON \
        -DKORVO_WITH_UI=OFF -DKORVO_BENCH=OFF
    (cd build-fuzz && ctest --output-on-failure -j "$jobs" -L fuzz)
    ;;
package)
    install_packages
    build build-deb korvo_installed -DKORVO_DEBIAN_PACKAGE=ON -DKORVO_BENCH=OFF
    rm -f build-deb/package/*.deb
    (cd build-deb && cpack --config CPackConfig.cmake >/dev/null)
    realpath build-deb/package/*.deb
    ;;
*)
    echo "usage: $0 play|test|package" >&2
    exit 2
    ;;
esac
