#!/usr/bin/env bash
# Builds Qt 6 for Windows from Debian's own qt6-base source, with the project's MinGW-w64 toolchain
# and the host's Qt tools of the same version, into a cache outside the repository. A prefix built
# before from the same source version, compiler and configure options is reused as it is.
#
#   scripts/windows-qt.sh              build (or find) the prefix; its path is the last line printed
#   scripts/windows-qt.sh --prefix     print the path the prefix has, or would have, and nothing else
#
# The cache is $TESSEL_QT_CACHE, else $XDG_CACHE_HOME/scan-tessel/qt-windows, else
# ~/.cache/scan-tessel/qt-windows. The source comes through apt, with a sources list and a state
# folder of this script's own (the mirror taken from the machine's sources): the machine's own apt
# setup is left as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

# Only what the windows and their tests use: QtCore, QtGui, QtWidgets, QtTest, the windows and
# offscreen platform plugins and the Vista style. Direct2D needs DirectWrite 3 off to link; the
# source has no wintab headers, so no tablet support; OpenGL off entirely, not only its dynamic
# loading.
configure_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_freetype=OFF
    -DFEATURE_sessionmanager=OFF -DFEATURE_testlib=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
)

host_qt_version=$(dpkg-query -W -f '${Version}' qt6-base-dev)
compiler_version=$(dpkg-query -W -f '${Version}' g++-mingw-w64-x86-64-posix)
key=$(printf '%s\n' "$host_qt_version" "$compiler_version" "${configure_options[@]}" | sha256sum | cut -c1-16)
cache=${TESSEL_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/scan-tessel/qt-windows}
prefix=$cache/qt-${host_qt_version//[^0-9A-Za-z.+-]/_}-$key

if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$prefix/.complete" ]; then
    echo "windows-qt: reusing $prefix"
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessel-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# The machine's Debian mirror, from either form of its apt sources.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v -- '-security' | head -n 1 || true)
if [ -z "$mirror" ]; then
    mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
        /etc/apt/sources.list 2>/dev/null | grep -v -- '-security' | head -n 1 || true)
fi
if [ -z "$mirror" ]; then
    echo "windows-qt: no Debian mirror in the machine's apt sources" >&2
    exit 1
fi
# shellcheck source=/dev/null
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

echo "== qt6-base $host_qt_version source from $mirror ($suite)"
apt_state=$work/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/parts"
echo "deb-src $mirror $suite main" >"$apt_state/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$apt_state/sources.list" -o "Dir::Etc::SourceParts=$apt_state/parts"
    -o "Dir::State=$apt_state" -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$apt_state/cache"
    -o "APT::Sandbox::User=root"
)
apt-get "${apt_options[@]}" -qq update
(cd "$work" && apt-get "${apt_options[@]}" -qq source "qt6-base=$host_qt_version" >/dev/null)
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

echo "== configure"
build=$work/build
cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${configure_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log" >&2; exit 1; }

echo "== build ($(nproc) jobs)"
rm -rf "$prefix"
ninja -C "$build" -j "$(nproc)" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
ninja -C "$build" install >/dev/null
touch "$prefix/.complete"
echo "windows-qt: built in $(($(date +%s) - start)) s: $prefix"
echo "$prefix"
