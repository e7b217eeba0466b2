#!/usr/bin/env bash
# The Windows build's tests under Wine: the Windows test programs (ctest in the Windows build, each
# program run by Wine), then tessel.exe against simulated boxes of the test LAN, run by Wine inside
# the PC's namespace. Wine's prefix lives in a temporary folder, made once per run and removed at
# the end. The LAN part needs root (it reports itself skipped otherwise) and the Linux build's
# tessel-sim.
#
#   scripts/windows-test.sh [--build-dir DIR] [--linux-build-dir DIR]   defaults build-windows, build
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=build-windows
linux_build=build
while [ $# -gt 0 ]; do
    case $1 in
    --build-dir) windows_build=$2; shift 2 ;;
    --linux-build-dir) linux_build=$2; shift 2 ;;
    *) echo "usage: scripts/windows-test.sh [--build-dir DIR] [--linux-build-dir DIR]" >&2; exit 64 ;;
    esac
done

# Qt for Windows, from its cache or built once (the desktop program and its tests need it).
scripts/windows-qt.sh
scripts/windows-build.sh "$windows_build"

# shellcheck source=tests/windows/wine_prefix.sh
. tests/windows/wine_prefix.sh
# No window of Wine's own: the programs here need no display.
export DISPLAY=
trap 'stop_wine; rm -rf "${WINEPREFIX:-}"' EXIT

echo "== Wine prefix"
new_wine_prefix "$(scripts/windows-qt.sh --prefix)"

echo "== Windows test programs"
# Wine's own rare stalls (a WinHTTP or Winsock call that never returns there) must not pass for a
# fault of ours, nor hide one: a program that runs out of time is run once more, and the first
# run's output stays in the log. A program that fails, or stalls twice, fails the stage.
ctest --test-dir "$windows_build" --output-on-failure -j 1 --timeout 150 --repeat after-timeout:2

echo "== the desktop program's widget tests under Wine"
tests/windows/wine_gui_tests.sh "$windows_build" "$linux_build"

echo "== the WinHTTP clients against simulated boxes"
tests/windows/winhttp_transport_test.sh "$windows_build/tests/windows/windows_winhttp_tests.exe" \
    "$linux_build/sim/tessel-sim"

echo "== Windows packages"
tests/windows/package_test.sh "$windows_build" "$(sed -n 's/^project(ScanTessel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

echo "== tessel.exe on the test LAN"
# Wine's adapter list comes from its own service process: it is started afresh inside the PC's
# namespace, so tessel.exe sees the namespace's adapters, not the machine's.
stop_wine
TESSEL_BUILD_DIR=$linux_build TESSEL_WINDOWS_CLI=$PWD/$windows_build/cli/tessel.exe \
    TESSEL_CLI=$PWD/tests/windows/wine_tessel.sh TESSEL_LINUX_CLI=$PWD/$linux_build/cli/tessel \
    scripts/testlan.sh --random-password \
    --box "192.168.77.91/24 --folders music" --box "192.168.77.92/24 --folders music" \
    --box "192.168.77.93/24 --no-answer --silent" \
    -- timeout -k 5 300 tests/windows/windows_cli_lan.sh

echo "== scan-tessel.exe on the test LAN"
# The unpacked package, as a user runs it: search, log in, a command checked byte for byte in
# the box's request log, the console closed, then the Connect path (three times, each in a fresh
# prefix) to Connect Disk and the system's answer to mapping a drive under Wine.
stop_wine
desktop=$(mktemp -d /tmp/tessel-desktop.XXXXXX)
trap 'stop_wine; rm -rf "${WINEPREFIX:-}" "$desktop"' EXIT
package=scan-tessel-$(sed -n 's/^project(ScanTessel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-windows-x64
scripts/package.sh --windows-build-dir "$windows_build" --output "$desktop" >/dev/null
unzip -q "$desktop/$package.zip" -d "$desktop"
TESSEL_BUILD_DIR=$linux_build TESSEL_LINUX_CLI=$PWD/$linux_build/cli/tessel \
    scripts/testlan.sh --random-password --box "192.168.77.21/24 --shares PUBLIC,PHOTOS" \
    -- timeout -k 5 600 tests/windows/desktop_lan_test.sh --connect-repeat 3 "$desktop/$package"
