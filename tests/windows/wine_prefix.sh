# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine. new_wine_prefix makes a fresh prefix
# in a temporary folder and exports WINEPREFIX; stop_wine ends its server.
#
# In the prefix:
# - Wine's own fonts (Tahoma, which Windows' dialog font stands for) are in the prefix's font
#   folder, where Wine looks for them; without them Qt's windows fall back to a serif font;
# - a crash ends the program with a failure status: Wine's own debugger would report it and let
#   the program end with status 0, so a crashed test would pass;
# - windows are not managed by the X11 driver, so closing one costs no wait for a window manager
#   that is not there;
# - WINEPATH finds MinGW's runtime DLLs and, when given, the DLLs of Qt for Windows, as they lie
#   beside the programs in the packages.

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# new_wine_prefix [QT_PREFIX]
new_wine_prefix() {
    local qt_prefix=${1:-} settings start
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tessel-wine.XXXXXX")
    export WINEPREFIX
    start=$(date +%s)
    timeout 120 wineboot -i
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    settings=$WINEPREFIX/tessel.reg
    cat >"$settings" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"
REG
    timeout 60 wine regedit /S "$settings"
    wineserver -w
    local paths=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
    [ -n "$qt_prefix" ] && paths+=("$qt_prefix/bin")
    local joined
    joined=$(printf 'Z:%s;' "${paths[@]}")
    export WINEPATH=${joined//\//\\}
    echo "Wine prefix made in $(($(date +%s) - start)) s"
}

stop_wine() {
    wineserver -k 2>/dev/null || true
}
