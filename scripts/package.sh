#!/usr/bin/env bash
# Builds the Debian packages tessel, scan-tessel and tessel-sim, and the Windows packages (a ZIP,
# and an NSIS installer where makensis is installed), with CPack: of scan-tessel.exe and tessel.exe
# when Qt for Windows is in its cache (scripts/windows-qt.sh), else of tessel.exe alone.
#
#   scripts/package.sh            Release builds in build-release/ and build-windows-release/,
#                                 packages in packages/
#   scripts/package.sh [--build-dir DIR] [--windows-build-dir DIR] [--output DIR]
#                                 the packages of the builds named, which are already made
#   scripts/package.sh --configure DIR
#                                 configures DIR as the Release tree is, and builds nothing
#
# The Release tree is compiled and linked with the flags Debian builds its packages with
# (dpkg-buildflags, all hardening on), set again at each run so that a tree configured without
# them (the demo's) is reconfigured.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=
windows_build_dir=
output=packages
configure_only=
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) build_dir=$2; shift 2 ;;
    --windows-build-dir) windows_build_dir=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    --configure) configure_only=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--build-dir DIR] [--windows-build-dir DIR] [--output DIR] | --configure DIR" >&2; exit 64 ;;
    esac
done

configure_release() { # DIR
    local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
    local cppflags
    cppflags=$(dpkg-buildflags --get CPPFLAGS)
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
}
if [ -n "$configure_only" ]; then
    configure_release "$configure_only"
    exit 0
fi

if [ -z "$build_dir" ] && [ -z "$windows_build_dir" ]; then
    scripts/setup.sh
    build_dir=build-release
    configure_release "$build_dir"
    ninja -C "$build_dir" -j "$(nproc)"
    windows_build_dir=build-windows-release
    scripts/windows-build.sh "$windows_build_dir" -DBUILD_TESTING=OFF
fi

mkdir -p "$output"
if [ -n "$build_dir" ]; then
    cpack --config "$build_dir/CPackConfig.cmake" -B "$output" >/dev/null
fi
if [ -n "$windows_build_dir" ]; then
    cpack --config "$windows_build_dir/CPackConfig.cmake" -B "$output" >/dev/null
fi
rm -rf "$output/_CPack_Packages"
if [ -n "$build_dir" ]; then
    ls "$output"/*.deb
fi
if [ -n "$windows_build_dir" ]; then
    ls "$output"/*.zip
    ls "$output"/*.exe 2>/dev/null || true
fi
