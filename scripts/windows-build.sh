#!/usr/bin/env bash
# Cross-builds the Windows side with MinGW-w64: the widget-free layers, tessel.exe and the tests
# that run under Wine (scripts/windows-test.sh). The desktop program's Qt parts are not built here
# (docs/windows.md says how they are built on Windows).
#
#   scripts/windows-build.sh [BUILD_DIR]     default build-windows
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-windows}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTESSEL_WERROR=ON >/dev/null
ninja -C "$build_dir" -j "$(nproc)"
