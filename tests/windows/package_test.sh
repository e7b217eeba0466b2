#!/usr/bin/env bash
# The Windows packages of a Windows build: the ZIP holds tessel.exe with its licence, README and
# manual page; tessel.exe needs no DLL beside Windows' own; the unpacked program runs under Wine;
# the NSIS installer is made where makensis is installed.
#
#   package_test.sh WINDOWS_BUILD_DIR VERSION      (Wine's prefix from WINEPREFIX)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
. "$here/../support/checks.sh"
build_dir=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/../../scripts/package.sh" --windows-build-dir "$build_dir" --output "$work/packages" >/dev/null
check "package.sh exits 0" 0 $?
zip=$work/packages/tessel-$version-windows-x64.zip
echo "the ZIP holds:"
unzip -l "$zip"
check "the ZIP holds the program and its texts" \
    "LICENSE.txt README.txt tessel.exe tessel.txt" \
    "$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | grep -v '/$' | sort | paste -sd' ')"

mkdir -p "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
program=$(find "$work/unpacked" -name tessel.exe)
# Windows' own DLLs only: no C++ runtime, no thread library, no libcurl beside the program.
foreign=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' |
    grep -v -x -E 'kernel32.dll|user32.dll|advapi32.dll|shell32.dll|ws2_32.dll|iphlpapi.dll|mpr.dll|winhttp.dll|msvcrt.dll|api-ms-win-.*')
check "tessel.exe needs no DLL beside Windows' own" "" "$foreign"
check "the packaged tessel.exe says its version under Wine" "tessel $version" \
    "$(wine "$program" --version 2>/dev/null | tr -d '\r')"
check "the licence has Windows line ends" 0 "$(grep -vc $'\r$' "$(dirname "$program")/LICENSE.txt")"

if command -v makensis >/dev/null; then
    check "the NSIS installer is made" 1 "$(find "$work/packages" -name "tessel-$version-windows-x64.exe" | wc -l)"
fi
finish
