#!/usr/bin/env bash
# scan-tessel.exe, run by Wine on the test LAN's PC and driven as a user drives it, with xdotool's
# keys and clicks on an Xvfb display: the search finds the box by broadcast, the login opens the
# console, whose Status page sets the host name (the box must receive the request the Linux tessel
# sends for it, byte for byte), and then Connect leads to Connect Disk, whose Set meets Wine's
# missing SMB redirector: the system answers 1222 and the program must say so, not crash.
# With --connect-repeat N the Connect path (password, Enter, login check, share list, Connect Disk)
# then runs N times more, each time in a fresh Wine prefix; --cores pins Wine and the program to
# those cores and --load keeps them busy meanwhile, which is where a crash on that path showed.
#
#   scripts/testlan.sh --random-password --box "192.168.77.21/24 --shares PUBLIC,PHOTOS" -- \
#       timeout -k 5 900 tests/windows/desktop_lan_test.sh [--connect-repeat N] [--cores LIST]
#       [--load] PROGRAM_DIR
#
# PROGRAM_DIR holds scan-tessel.exe: the unpacked ZIP (Qt's DLLs and plugin folders beside it) or
# the build's folder, for which Qt's and MinGW's DLLs are found where they were built.
# TESSEL_SCREENSHOTS: a folder for a screenshot of each window and the program's output with Wine's
# backtrace of a crash (full.log, and connect-N.log of each Connect run that failed); by default a
# temporary folder, removed. TESSEL_LINUX_CLI: the Linux tessel, whose request the console's must
# equal (default: build/cli/tessel). TESSEL_WINEDEBUG: Wine's debug channels for the program
# (default -all; +seh shows each exception as it is raised). TESSEL_WINE_HEAP_CHECKS=1: see below.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/support/checks.sh
. "$repo/tests/support/checks.sh"

usage() {
    echo "usage: tests/windows/desktop_lan_test.sh [--connect-repeat N] [--cores LIST] [--load] PROGRAM_DIR" >&2
    exit 64
}
connect_repeat=0 cores="" load=false
while [ $# -gt 0 ]; do
    case $1 in
    --connect-repeat) connect_repeat=${2:?}; shift 2 ;;
    --cores) cores=${2:?}; shift 2 ;;
    --load) load=true; shift ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -eq 1 ] || usage
program_dir=$(cd "$1" && pwd) || usage
[[ $connect_repeat =~ ^[0-9]+$ ]] || usage
if $load && [ -z "$cores" ]; then
    echo "desktop_lan_test: --load needs --cores" >&2
    exit 64
fi
: "${TESSEL_LAN_BOXES:?run through the test LAN (scripts/testlan.sh --random-password)}"
: "${TESSEL_SIM_PASSWORD:?the box needs a password (scripts/testlan.sh --random-password)}"
linux_cli=${TESSEL_LINUX_CLI:-$repo/build/cli/tessel}
read -ra lan_boxes <<<"$TESSEL_LAN_BOXES"
box=${lan_boxes[0]}
box_log=$TESSEL_LAN_LOGS/box1.jsonl

work=$(mktemp -d /tmp/tessel-desktop.XXXXXX)
shots=${TESSEL_SCREENSHOTS:-$work/screenshots}
mkdir -p "$shots"
pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")

# Client sizes of the windows (their FormWindow sizes): a click lands at a point of the client area,
# which Wine's own frame surrounds inside the X window.
readonly device_list_size="468 292" login_size="239 114" connect_disk_size="241 175" console_size="587 552"

# --- the display, Wine and the program --------------------------------------------------------

# shellcheck source=scripts/virtual_display.sh
. "$repo/scripts/virtual_display.sh"
load_pids=()
program_pid=""
own_prefix=""
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$own_prefix" ] && wineserver -k 2>/dev/null
    for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null; done
    [ -n "${virtual_display_pid:-}" ] && kill "$virtual_display_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display 1024x768x24 || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=$virtual_display
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The build's folder has no Qt beside the program; the ZIP has.
if [ ! -d "$program_dir/platforms" ]; then
    qt=$("$repo/scripts/windows-qt.sh" --prefix)
    export WINEPATH
    WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix)"
    WINEPATH+=";$(windows_path /usr/x86_64-w64-mingw32/lib)"
    WINEQT_PLUGIN_PATH=$(windows_path "$qt/plugins")
    export WINEQT_PLUGIN_PATH
fi

# A fresh prefix with Wine's own fonts (see wine_prefix.sh), whose windows need no window manager
# (Managed=N) and whose crashes leave Wine's backtrace in C:\crash.txt instead of a console window
# of the debugger.
# A prefix the caller set is left alone.
fresh_prefix() {
    [ -n "$own_prefix" ] && { wineserver -k 2>/dev/null; rm -rf "$own_prefix"; }
    own_prefix=$(mktemp -d "$work/prefix.XXXXXX")
    export WINEPREFIX=$own_prefix
    # On two busy cores a step can miss its bound once; a second try starts the prefix afresh.
    local try
    for try in 1 2; do
        prefix_step=wineboot
        "${pin[@]}" timeout 180 wineboot -i >/dev/null 2>&1 &&
            prefix_step=fonts && cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
            prefix_step=settings && prefix_settings &&
            prefix_step="wineserver -w" && timeout 60 wineserver -w && return 0
        echo "a fresh Wine prefix failed at: $prefix_step (try $try)" >&2
        wineserver -k 2>/dev/null
        rm -rf "${WINEPREFIX:?}"/* "$WINEPREFIX"/.[!.]* 2>/dev/null
    done
    return 1
}
prefix_settings() {
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
        timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null 2>&1 &&
        timeout 60 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
            /d 'cmd /c C:\windows\system32\winedbg.exe --auto %ld %ld > C:\crash.txt 2>&1' /f >/dev/null 2>&1 &&
        heap_checks
}
# With TESSEL_WINE_HEAP_CHECKS=1 Wine checks the program's heap on each of its calls (tail, free
# and whole-heap checks), so a write out of bounds shows where it is done, not where it hurts
# (with TESSEL_WINEDEBUG=err+heap to see the reports).
heap_checks() {
    [ "${TESSEL_WINE_HEAP_CHECKS:-0}" = 1 ] || return 0
    timeout 30 wine reg add \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options\scan-tessel.exe' \
        /v GlobalFlag /t REG_DWORD /d 0xF0 /f >/dev/null 2>&1
}

# start_program NAME: scan-tessel.exe in the background, its output (with Wine's backtrace of a
# crash) in NAME.log beside the screenshots.
start_program() {
    program_log=$shots/$1.log
    (cd "$program_dir" && WINEDEBUG=${TESSEL_WINEDEBUG:--all} exec "${pin[@]}" wine scan-tessel.exe) \
        >"$program_log" 2>&1 &
    program_pid=$!
}
program_running() { kill -0 "$program_pid" 2>/dev/null; }
# await_exit SECONDS: sets program_exit to the program's exit status, or to "running" when it
# still runs after SECONDS (not in a subshell: only this shell can wait for the program).
await_exit() {
    local tries=$(($1 * 20))
    while program_running && [ $tries -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
    program_exit=running
    program_running && return
    wait "$program_pid"
    program_exit=$?
}
stop_program() {
    program_running && kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=""
    crash_report >>"$program_log"
    wineserver -k 2>/dev/null
}
crash_report() { cat "$WINEPREFIX/drive_c/crash.txt" 2>/dev/null; }
crashed() { grep -q "Unhandled" "$program_log" || [ -s "$WINEPREFIX/drive_c/crash.txt" ]; }

# --- windows -----------------------------------------------------------------------------------

# window_of TITLE_REGEX: the id of the one visible window of that title (none, or several: fails).
window_of() {
    local ids
    ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null)
    [ -n "$ids" ] && [ "$(wc -l <<<"$ids")" -eq 1 ] && echo "$ids"
}
# await_window TITLE_REGEX SECONDS: waits, bounded, for the window and prints its id; gives up early
# when the program ended.
await_window() {
    local tries=$(($2 * 20)) id
    while [ $tries -gt 0 ] && program_running; do
        id=$(window_of "$1") && { echo "$id"; return 0; }
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}
# click WINDOW "CLIENT_WIDTH CLIENT_HEIGHT" X Y: a left click at a point of the window's client area.
click() {
    local geometry width height border top cx cy
    [ -n "$1" ] || return 1
    geometry=$(xdotool getwindowgeometry --shell "$1") || return 1
    width=$(sed -n 's/^WIDTH=//p' <<<"$geometry") height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    read -r cx cy <<<"$2"
    border=$(((width - cx) / 2)) top=$((height - cy - (width - cx) / 2))
    xdotool mousemove --window "$1" $((border + $3)) $((top + $4)) click 1
}
screenshot() { import -window root "$shots/$1.png" 2>/dev/null; }
# press_until WINDOW KEY COMMAND...: the key in the window, the focus put there first, until
# COMMAND succeeds (five tries): on a busy machine a window that has just shown may not have the
# focus yet, and the key would go elsewhere.
press_until() {
    local window=$1 key=$2 tries=5
    shift 2
    while [ $tries -gt 0 ]; do
        [ -n "$window" ] && timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key "$key"
        "$@" && return 0
        tries=$((tries - 1))
    done
    return 1
}
# shellcheck disable=SC2317 # run by press_until
program_ended() {
    local tries=120
    while program_running && [ "$tries" -gt 0 ]; do sleep 0.05; tries=$((tries - 1)); done
    ! program_running
}
# The text of the message box in view, as Qt copies it with Ctrl+C: a rule, the title, a rule, the
# text. Asked again while the clipboard has no such text yet (bounded).
message_text() {
    local copied="" tries=10
    while [ $tries -gt 0 ]; do
        xdotool key ctrl+c
        sleep 0.5
        copied=$(timeout 5 xclip -selection clipboard -o 2>/dev/null | tr -d '\r' | sed -n '4p')
        [ -n "$copied" ] && break
        tries=$((tries - 1))
    done
    echo "$copied"
}
# The password is pasted: typed, its "é" needs a key that xdotool maps on the fly, which Wine does not
# always see in time on a busy machine. It leaves the clipboard (of this display only) at once.
type_password() {
    printf '%s' "$TESSEL_SIM_PASSWORD" | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool key ctrl+v
    sleep 0.5
    xclip -selection clipboard -i /dev/null >/dev/null 2>&1
}

# --- the box's requests ------------------------------------------------------------------------

lines_of_log() { wc -l <"$box_log"; }
# The requests of the box's log from line FIRST on to PATH, one per line: everything the box
# received but the User-Agent, which names the client.
requests_to() {
    python3 -c '
import json, sys
log, first, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for row in [json.loads(line) for line in open(log) if line.strip()][first:]:
    if row["path"] != path:
        continue
    headers = {k: v for k, v in row["headers"].items() if k.lower() != "user-agent"}
    print(row["method"], row["path"], row["query"], json.dumps(headers, sort_keys=True), row["body_size"],
          row["auth_user"], row["auth"])
' "$box_log" "$1" "$2"
}
# shellcheck disable=SC2317 # run by wait_until
log_grew_from() { [ "$(lines_of_log)" -gt "$1" ]; }

# --- the steps ---------------------------------------------------------------------------------

# search_and_open_login TAG: the device list's search, then a click on its first row until the
# login window opens. Prints the login window's id.
search_and_open_login() {
    local list login tries=40
    list=$(await_window '^Scan Tessel - Version' 60) || return 1
    [ "${1:-}" = first ] && screenshot 1-device-list
    click "$list" "$device_list_size" 368 271
    # The first row, under the list's header; a click on empty space only clears the selection.
    while [ $tries -gt 0 ] && program_running; do
        sleep 0.25
        click "$list" "$device_list_size" 60 52
        login=$(await_window '^Remote Device Login$' 1) && { echo "$login"; return 0; }
        tries=$((tries - 1))
    done
    return 1
}

# connect_path LOGIN [typed]: Enter in the password field, the password typed first when asked;
# prints Connect Disk's id.
connect_path() {
    click "$1" "$login_size" 168 52
    [ "${2:-}" = typed ] && type_password
    xdotool key Return
    await_window '^Connect Disk$' 60
}

full_run() {
    fresh_prefix
    check "a fresh Wine prefix is made" 0 $?
    start_program full
    local list login console connect message set_from gui_requests linux_from group
    list=$(await_window '^Scan Tessel - Version' 60)
    check "the device list shows, titled with the version" \
        "Scan Tessel - Version $("$linux_cli" --version | sed -n 's/^tessel //p')" \
        "$(xdotool getwindowname "$list" 2>/dev/null)"

    login=$(search_and_open_login first)
    check "the search finds the box by broadcast; a click on its row opens the login" \
        "Remote Device Login" "$(xdotool getwindowname "$login" 2>/dev/null)"
    screenshot 2-device-list-found
    click "$login" "$login_size" 168 52
    type_password
    screenshot 3-login
    click "$login" "$login_size" 176 88
    console=$(await_window "^Management $box\$" 60)
    check "Management opens the console for the box" "Management $box" \
        "$(xdotool getwindowname "$console" 2>/dev/null)"
    sleep 1
    # The Status tab, the first; then its host name field and the Set of its group.
    click "$console" "$console_size" 30 18
    sleep 2
    screenshot 4-console-status
    click "$console" "$console_size" 200 62
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 WINE-DESK
    # The group stays as the box reports it.
    group=$(TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD "$linux_cli" state "$box" group_name --plain | cut -f2)
    set_from=$(lines_of_log)
    click "$console" "$console_size" 234 136
    wait_until "the box receives the host name" 30 log_grew_from "$set_from"
    sleep 2
    screenshot 5-console-host-name-set
    gui_requests=$(requests_to "$set_from" /nas.cgi)
    check "the request carries the typed host name" 1 "$(grep -c '[?&]hostname=WINE-DESK&' <<<"$gui_requests")"
    linux_from=$(lines_of_log)
    TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD "$linux_cli" set-names "$box" WINE-DESK "$group" >/dev/null 2>&1
    check "the Linux tessel sets the same names" 0 $?
    check "the console's Set sends the Linux tessel's request, byte for byte" \
        "$(requests_to "$linux_from" /nas.cgi)" "$gui_requests"
    echo "the console's request: $gui_requests"

    xdotool key alt+F4
    login=$(await_window '^Remote Device Login$' 30)
    check "closing the console leads back to the login" "Remote Device Login" \
        "$(xdotool getwindowname "$login" 2>/dev/null)"
    connect=$(connect_path "$login")
    check "Enter in the password field connects: Connect Disk shows" "Connect Disk" \
        "$(xdotool getwindowname "$connect" 2>/dev/null)"
    sleep 1
    screenshot 6-connect-disk
    click "$connect" "$connect_disk_size" 192 152
    message=$(await_window '^Connect$' 60)
    check "Set answers with a message titled Connect" "Connect" "$(xdotool getwindowname "$message" 2>/dev/null)"
    screenshot 7-connect-message
    check "the message is the one for the system's 1222 (no SMB redirector in Wine)" "No network." \
        "$(message_text)"
    xdotool key Return
    sleep 1
    check "after the message Connect Disk is still there" "Connect Disk" \
        "$(xdotool getwindowname "$(window_of '^Connect Disk$')" 2>/dev/null)"
    connect=$(window_of '^Connect Disk$')
    login=$(press_until "$connect" Escape await_window '^Remote Device Login$' 6)
    list=$(press_until "$login" Escape await_window '^Scan Tessel - Version' 6)
    press_until "$list" alt+F4 program_ended
    await_exit 30
    check "the program ends with status 0 when its device list closes" 0 "$program_exit"
    check "no crash: Wine's debugger wrote no backtrace" "" "$(crash_report | head -n 1)"
    stop_program
}

# connect_run N: a fresh prefix and program, the search, the Connect path; true when Connect Disk
# showed and the program still runs.
connect_run() {
    fresh_prefix || { echo "run $1: no Wine prefix"; return 1; }
    start_program "connect-$1"
    local login connect
    login=$(search_and_open_login)
    connect=$(connect_path "$login" typed)
    sleep 1
    if [ -n "$connect" ] && program_running && ! crashed; then
        stop_program
        rm -f "$program_log"
        return 0
    fi
    screenshot "connect-$1-failed"
    sleep 2
    stop_program
    echo "run $1: $(grep -m1 "Unhandled" "$program_log" || echo "Connect Disk did not show") ($program_log)"
    return 1
}

# Busy loops on the program's cores, bounded in time.
start_load() {
    local core
    for core in $(tr ',' ' ' <<<"$cores") $(tr ',' ' ' <<<"$cores"); do
        taskset -c "$core" timeout 1800 sh -c 'while :; do :; done' &
        load_pids+=($!)
    done
}

describe_pinning() {
    [ -n "$cores" ] || return 0
    printf ' (on cores %s%s)' "$cores" "$($load && echo ', kept busy')"
}

full_run
if [ "$connect_repeat" -gt 0 ]; then
    $load && start_load
    passed=0
    for run in $(seq "$connect_repeat"); do
        connect_run "$run" && passed=$((passed + 1))
    done
    check "the Connect path shows Connect Disk in every run, never a crash$(describe_pinning)" \
        "$connect_repeat of $connect_repeat" "$passed of $connect_repeat"
fi
echo "screenshots and logs: $shots"
[ -z "${TESSEL_SCREENSHOTS:-}" ] && echo "(removed at the end; set TESSEL_SCREENSHOTS to keep them)"
finish
