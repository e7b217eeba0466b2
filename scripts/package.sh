#!/usr/bin/env bash
# Builds the Debian packages scan-tessel and tessel-sim with CPack.
#
#   scripts/package.sh                                   Release build in build-release/, packages in packages/
#   scripts/package.sh --build-dir DIR [--output DIR]    the packages of a build that is already made
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=
output=packages
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) build_dir=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--build-dir DIR] [--output DIR]" >&2; exit 64 ;;
    esac
done

if [ -z "$build_dir" ]; then
    scripts/setup.sh
    build_dir=build-release
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    ninja -C "$build_dir" -j "$(nproc)"
fi

mkdir -p "$output"
cpack --config "$build_dir/CPackConfig.cmake" -B "$output" >/dev/null
rm -rf "$output/_CPack_Packages"
ls "$output"/*.deb
