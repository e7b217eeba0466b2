#!/usr/bin/env bash
# Cross-builds the Windows side with MinGW-w64: the widget-free layers, tessel.exe and the tests
# that run under Wine (scripts/windows-test.sh); and the desktop program scan-tessel.exe with its
# tests when Qt for Windows is in its cache (scripts/windows-qt.sh builds it there).
#
#   scripts/windows-build.sh [BUILD_DIR [CMAKE_OPTION...]]     default build-windows
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-windows}
shift || true
qt=()
qt_prefix=$(scripts/windows-qt.sh --prefix)
if [ -f "$qt_prefix/.complete" ]; then
    # Qt's build tools are the host's, of the same version (Debian keeps their CMake files in the
    # multiarch folder).
    qt=(-DTESSEL_WINDOWS_DESKTOP=ON -DTESSEL_QT_PREFIX="$qt_prefix" -DQT_HOST_PATH=/usr
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake")
else
    echo "windows-build: no Qt for Windows in $qt_prefix (scripts/windows-qt.sh builds it):" \
        "building tessel.exe without scan-tessel.exe" >&2
    qt=(-DTESSEL_WINDOWS_DESKTOP=OFF -DTESSEL_QT_PREFIX=)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTESSEL_WERROR=ON "${qt[@]}" "$@" >/dev/null
ninja -C "$build_dir" -j "$(nproc)"
