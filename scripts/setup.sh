#!/usr/bin/env bash
# Installs everything the build, the tests, the demo and the benchmarks need on a Debian machine.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config clang-format clang-tidy shellcheck
    qt6-base-dev qt6-translations-l10n libgl-dev libcurl4-openssl-dev libcpp-httplib-dev libglib2.0-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
    # the config file of tessel, read header-only (nothing to install beside the program)
    libtomlplusplus-dev
    # test LAN, demo and screenshots
    iproute2 util-linux procps python3 curl xvfb xauth x11-utils xdotool xclip imagemagick openbox fonts-dejavu-core
    # the Japanese and Chinese captions, measured and looked at in their own glyphs
    fonts-ipafont-gothic fonts-wqy-microhei
    # the accessibility test: the AT-SPI bus and its Python client
    at-spi2-core python3-pyatspi
    # a slow, lossy link between the PC and the test LAN (a hub with a packet filter between two taps)
    vde2
    # network drives against a real SMB server
    samba smbclient gvfs-backends gvfs-fuse gvfs-daemons dbus dbus-user-session fuse3 gnome-keyring libglib2.0-bin
    # packages and their checks
    lintian appstream desktop-file-utils man-db
    # tessel's completion in each shell it ships for, tried as typed in a terminal
    bash-completion zsh fish tmux
    # the Windows build (MinGW-w64 cross compiler, GoogleTest's sources) and its tests under Wine
    # (with Wine's own fonts, which the windows ask for); NSIS makes the Windows installer; Qt for
    # Windows is built from Debian's source package (dpkg-source unpacks it)
    g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine wine64 fonts-wine nsis unzip dpkg-dev xz-utils
    # benchmarks
    hyperfine valgrind libxcb1-dev
    # fuzzing: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: every package is installed"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    echo "setup: run this script with sudo, or install them yourself." >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
