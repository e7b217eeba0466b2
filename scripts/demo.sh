#!/usr/bin/env bash
# Scan Tessel on a sandbox LAN with three simulated boxes, one of which serves its shared folders
# with Samba: installs what is missing, builds, and starts the program on the LAN's PC in a desktop
# session of its own (session bus, GVfs), so "Connect Disk" maps drives. With a display it opens
# there; without one it runs on a virtual display, presses "Search for Remote Devices", saves a
# screenshot and maps a drive.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/demo.sh [--no-setup] [--screenshot FILE]

  --no-setup         do not run scripts/setup.sh (the packages are installed already)
  --screenshot FILE  without a display: where the picture goes (default build-release/demo-screenshot.png)

Needs root: the LAN is made of network namespaces. The search broadcast stays inside it.
EOF
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly repo
# shellcheck source=scripts/virtual_display.sh
. "$repo/scripts/virtual_display.sh"
readonly caption="Scan Tessel - Version"

# --- on the LAN's PC (the script runs itself there through testlan.sh) ------------------------

# NAS-OFFICE serves its shared folders with Samba, which follows every change of its shares, so
# "Connect Disk" maps them for real, a share made on the File Server page included.
readonly share_box=192.168.77.21

# Maps PUBLIC to Z: as "Set" in "Connect Disk" does (it is the same code), and writes a file
# through the drive.
show_mapping() {
    local links=$XDG_DATA_HOME/scan-tessel/drives
    "$TESSEL_BUILD_DIR/cli/tessel" mount "$share_box" PUBLIC --letter Z </dev/null
    if echo "written through Z:" >"$links/Z/hello.txt" 2>/dev/null; then
        echo "Z: now holds hello.txt: $(cat "$links/Z/hello.txt")"
    else
        echo "Z: could not be written"
    fi
    gio mount -u "smb://$share_box/PUBLIC" 2>/dev/null || true
}

# The device list's button, from the window's top-left corner: 288,255 and 161 x 33.
readonly scan_button_x=368 scan_button_y=271

wait_for_window() { # PID: the window id of the device list once it is mapped, or nothing
    local pid=$1 window="" tries=100
    while [ -z "$window" ] && [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
        # By the program, not the title: the title is in the user's language.
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
        [ -z "$window" ] && sleep 0.1
        tries=$((tries - 1))
    done
    echo "$window"
}

run_on_display() {
    echo
    echo "The device list window \"$caption 1.7.2\" is open on your display."
    echo "Press \"Search for Remote Devices\": NAS-OFFICE and MEDIA (in this PC's subnet) and BACKUP"
    echo "(another subnet) appear with their disk name, group name and firmware version. A click on a"
    echo "row opens the login window; BACKUP also shows the subnet warning. The password is empty."
    echo "NAS-OFFICE serves PUBLIC and PHOTOS over SMB: log in to it, press \"Connect Disk\", choose a"
    echo "folder and press \"Set\"; the drive link is in $XDG_DATA_HOME/scan-tessel/drives. A folder"
    echo "created and shared on its File Server page (\"Management\") can be mapped the same way."
    echo "Close the device list window (or press Ctrl+C here) to end the demo; the LAN is removed then."
    QT_QPA_PLATFORM=xcb "$TESSEL_BUILD_DIR/scan-tessel"
}

run_headless() {
    local screenshot=$1 x_server window_manager="" program window status=0
    if ! start_virtual_display 800x600x24; then
        echo "demo: the virtual display (Xvfb) did not start" >&2
        return 1
    fi
    x_server=$virtual_display_pid
    export DISPLAY=$virtual_display
    # A window manager draws the title bar, so the picture shows the window's caption.
    if command -v openbox >/dev/null; then
        openbox >/dev/null 2>&1 &
        window_manager=$!
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            sleep 0.05
        done
    fi
    QT_QPA_PLATFORM=xcb "$TESSEL_BUILD_DIR/scan-tessel" &
    program=$!
    window=$(wait_for_window "$program")
    if [ -z "$window" ]; then
        echo "demo: the device list window did not appear" >&2
        status=1
    else
        xdotool mousemove --window "$window" "$scan_button_x" "$scan_button_y" click 1
        # The boxes answer at once; the wait lets the progress bar run a little, as a user would see it.
        sleep 3
        import -window root "$screenshot"
        echo
        echo "Screenshot saved: $screenshot"
        echo "It shows the device list window \"$caption 1.7.2\" after \"Search for Remote Devices\":"
        echo "NAS-OFFICE and MEDIA (in the PC's subnet) and BACKUP (another subnet), each with its disk"
        echo "name, group name and firmware version, and the progress bar running."
        echo
        echo "Mapping a drive of NAS-OFFICE, as \"Set\" in \"Connect Disk\" does:"
        show_mapping
    fi
    kill "$program" ${window_manager:+"$window_manager"} 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    kill "$x_server" 2>/dev/null || true
    wait "$x_server" 2>/dev/null || true
    return $status
}

# In the desktop session: the windows find the session bus and the GVfs daemons there.
if [ "${1:-}" = "--in-session" ]; then
    if [ -n "${2:-}" ]; then
        run_headless "$2"
    else
        run_on_display
    fi
    exit
fi

if [ "${1:-}" = "--on-pc" ]; then
    # The session gets a home of its own; the display's authority stays the user's.
    [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ] && export XAUTHORITY=$HOME/.Xauthority
    session=$(mktemp -d)
    chmod 755 "$session"
    status=0
    # The session's daemons talk a lot; their words are shown only when something failed.
    "$repo/scripts/desktop-session.sh" "$session" "$0" --in-session "${2:-}" 2>"$session/session.log" ||
        status=$?
    [ "$status" -eq 0 ] || tail -n 30 "$session/session.log" >&2
    rm -rf "$session"
    exit "$status"
fi

# --- on this machine -------------------------------------------------------------------------

setup=true
screenshot=
while [ $# -gt 0 ]; do
    case $1 in
    --no-setup) setup=false; shift ;;
    --screenshot) screenshot=$(realpath -m "${2:?--screenshot needs a FILE}"); shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "demo: unknown option: $1" >&2; usage >&2; exit 64 ;;
    esac
done

if [ "$(id -u)" -ne 0 ]; then
    echo "The demo needs root: it builds a small LAN of network namespaces for the simulated boxes," >&2
    echo "so that the search broadcast never leaves this machine. Run it again as root:" >&2
    echo "    sudo scripts/demo.sh" >&2
    exit 1
fi

if $setup; then
    bash "$repo/scripts/setup.sh"
fi

# The Release tree scripts/package.sh builds too, so the packages after the demo build only the rest.
build_dir=${TESSEL_BUILD_DIR:-$repo/build-release}
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
cmake --build "$build_dir" --target scan-tessel tessel tessel-sim -j "$(nproc)"
# The picture goes with the build, not into the sources.
[ -n "$screenshot" ] || screenshot=$build_dir/demo-screenshot.png

# Where the X server lives is a file (/tmp/.X11-unix), so the program reaches the user's display
# from inside the PC's namespace; it still needs the user's X authority file.
display_reachable() {
    [ -n "${DISPLAY:-}" ] || return 1
    local number=${DISPLAY#*:}
    number=${number%%.*}
    [[ $DISPLAY == :* ]] && [ -S "/tmp/.X11-unix/X$number" ]
}

lan=(
    --box "192.168.77.21/24;--disk-name NAS-OFFICE --group-name WORKGROUP --firmware 1.2.0 --shares PUBLIC,PHOTOS --on-share-change $repo/scripts/lan-samba.sh"
    --box "192.168.77.22/24;--disk-name MEDIA --group-name HOME --firmware 1.2.1"
    --box "192.168.78.23/24;--disk-name BACKUP --group-name WORKGROUP --firmware 1.1.9"
)
export TESSEL_BUILD_DIR=$build_dir
# Samba in NAS-OFFICE's namespace stops by itself after this long; the LAN's end stops it sooner.
export TESSEL_SAMBA_TIME_LIMIT=3600
if display_reachable; then
    if [ -z "${XAUTHORITY:-}" ]; then
        user_home=$(getent passwd "${SUDO_USER:-root}" | cut -d: -f6)
        [ -f "$user_home/.Xauthority" ] && export XAUTHORITY=$user_home/.Xauthority
    fi
    exec "$repo/scripts/testlan.sh" "${lan[@]}" -- "$repo/scripts/demo.sh" --on-pc
fi

for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "demo: no display, and '$tool' is missing for the virtual one (run scripts/setup.sh)" >&2
        exit 69
    fi
done
echo "No display found (DISPLAY is not set or not local): running on a virtual display instead."
exec "$repo/scripts/testlan.sh" "${lan[@]}" -- "$repo/scripts/demo.sh" --on-pc "$screenshot"
