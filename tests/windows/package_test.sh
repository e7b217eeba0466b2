#!/usr/bin/env bash
# The Windows packages of a Windows build. Built without Qt for Windows, the ZIP holds tessel.exe
# with its licence, README and manual page; built with it (TESSEL_WINDOWS_DESKTOP), also
# scan-tessel.exe with the DLLs, plugins, languages and Qt translations it loads. Every DLL a
# packaged program or DLL imports is Windows' own or in the package, and tessel.exe needs Windows'
# own alone; the unpacked programs run under Wine; the NSIS installer, where makensis is installed,
# installs what the ZIP holds with a Start-menu entry for scan-tessel.exe, and its uninstaller
# takes it all away again.
#
#   package_test.sh WINDOWS_BUILD_DIR VERSION      (Wine's prefix from WINEPREFIX)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$here/../..
# shellcheck source=tests/support/checks.sh
. "$here/../support/checks.sh"
build_dir=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
if [ "$(cache_value TESSEL_WINDOWS_DESKTOP)" == ON ]; then
    desktop=1 package=scan-tessel-$version-windows-x64
else
    desktop='' package=tessel-$version-windows-x64
fi

# The files the ZIP must hold, one a line, sorted.
expected_files() {
    printf '%s\n' LICENSE.txt README.txt tessel.exe tessel.txt
    [ -n "$desktop" ] || return 0
    printf '%s\n' scan-tessel.exe scan-tessel.txt qt.conf Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
        platforms/qwindows.dll styles/qwindowsvistastyle.dll \
        libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    local file code
    for file in "$source_dir"/data/languages/*.language; do
        code=$(basename "$file" .language)
        echo "languages/$code.language"
        # Qt has no translation of its own for some languages.
        if [ -f "$(cache_value TESSEL_QT_TRANSLATIONS)/qtbase_$code.qm" ]; then
            echo "translations/qtbase_$code.qm"
        fi
    done
}

# The DLLs FILE imports that are not Windows' own, one a line, in lower case.
windows_own='api-ms-win-.*|(advapi32|authz|comdlg32|d3d9|d3d11|dwmapi|dxgi|gdi32|imm32|iphlpapi|kernel32|mpr|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winhttp|winmm|ws2_32|wtsapi32)\.dll'
foreign_imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' |
        grep -v -x -E "$windows_own"
}

"$source_dir/scripts/package.sh" --windows-build-dir "$build_dir" --output "$work/packages" >/dev/null
check "package.sh exits 0" 0 $?
zip=$work/packages/$package.zip
echo "the ZIP holds:"
unzip -l "$zip"
check "the ZIP holds the programs, what they load and their texts" \
    "$(expected_files | LC_ALL=C sort)" \
    "$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^$package/||" | LC_ALL=C sort)"

mkdir -p "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder=$work/unpacked/$package
# Windows finds a program's DLLs in its folder; the plugins' folders are no place for them.
find "$folder" -maxdepth 1 -name '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]' >"$work/shipped"
missing=$(find "$folder" -name '*.exe' -o -name '*.dll' | while read -r file; do
    foreign_imports "$file" | grep -v -x -F -f "$work/shipped"
done | sort -u)
check "every DLL the packaged programs and DLLs import is Windows' own or in the ZIP" "" "$missing"
check "tessel.exe needs no DLL beside Windows' own" "" "$(foreign_imports "$folder/tessel.exe")"
check "the packaged tessel.exe says its version under Wine" "tessel $version" \
    "$(wine "$folder/tessel.exe" --version 2>/dev/null | tr -d '\r')"
if [ -n "$desktop" ]; then
    # Answered before Qt starts: no window, no discovery, but every DLL it imports is loaded.
    check "the packaged scan-tessel.exe says its version under Wine" "scan-tessel $version" \
        "$(wine "$folder/scan-tessel.exe" --version 2>/dev/null | tr -d '\r')"
fi
check "the licence has Windows line ends" 0 "$(grep -vc $'\r$' "$folder/LICENSE.txt")"

command -v makensis >/dev/null || finish
installer=$work/packages/$package.exe
check "the NSIS installer is made" 1 "$(find "$work/packages" -name "$package.exe" | wc -l)"
installed='C:\scan-tessel-package-test' installed_unix=$WINEPREFIX/drive_c/scan-tessel-package-test
# The uninstaller hands its work to a copy of itself and ends: waiting for Wine's server waits
# for every program of the prefix.
timeout 120 wine "$installer" /S "/D=$installed"
timeout 60 wineserver -w
check "the installer installs what the ZIP holds, and its uninstaller" \
    "$( (expected_files && echo Uninstall.exe) | LC_ALL=C sort)" \
    "$(find "$installed_unix" -type f -printf '%P\n' 2>/dev/null | LC_ALL=C sort)"
if [ -n "$desktop" ]; then
    link=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Scan Tessel/Scan Tessel.lnk')
    check "the Start-menu entry Scan Tessel starts scan-tessel.exe" 1 \
        "$(strings -a "${link:-/dev/null}" | grep -c -x -F "$installed\\scan-tessel.exe")"
fi
timeout 120 wine "$installed\\Uninstall.exe" /S
timeout 60 wineserver -w
check "the uninstaller takes the programs away" "" "$(find "$installed_unix" 2>/dev/null)"
finish
