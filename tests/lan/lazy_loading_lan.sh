#!/usr/bin/env bash
# Each program loads only what its work needs: GIO and the GVfs client when a drive is mapped,
# libcurl when a command is sent. Starting the windows and reading the state page load neither;
# sending a command loads libcurl and mapping a drive loads GIO, which shows the checks can see a
# load when there is one.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the box needs a password (tessel_lan_test RANDOM_PASSWORD)}"
: "${TESSEL_BUILD_DIR:?run through ctest, which names the build folder}"

work=$(mktemp -d)
scan_tessel_pid=
# shellcheck disable=SC2317 # called by the trap
cleanup() {
    [ -n "$scan_tessel_pid" ] && kill "$scan_tessel_pid" 2>/dev/null && wait "$scan_tessel_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
box=${lan_boxes[0]}
# Drive links and logon entries of this run stay in its own folder; no session bus, so a mapping
# fails at once after loading what it needs.
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
unset DBUS_SESSION_BUS_ADDRESS DISPLAY

# loaded_by OUTPUT: the shared libraries ld.so reports loading, one file name a line.
loaded_by() {
    sed -n 's/.*file=\([^ ]*\) \[0\];.*/\1/p' "$1" | xargs -rn1 basename | sort -u
}
# has LIBRARY-PREFIX FILE: yes when a library of that name is in the list.
has() {
    grep -q "^$1" "$2" && echo yes || echo no
}

run_traced() { # NAME COMMAND...: runs the command with ld.so reporting every load; its status
    local name=$1
    shift
    TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD LD_DEBUG=files LD_DEBUG_OUTPUT=$work/$name "$@" >"$work/$name.out" 2>&1
    local status=$?
    cat "$work/$name".* 2>/dev/null | loaded_by /dev/stdin >"$work/$name.libs"
    return $status
}

run_traced state "$TESSEL_CLI" state "$box" host_name
check "tessel state reads the box" 0 $?
check "tessel state leaves libcurl unloaded" no "$(has libcurl "$work/state.libs")"
check "tessel state leaves GIO unloaded" no "$(has libgio "$work/state.libs")"

run_traced command "$TESSEL_CLI" set-dhcp-server "$box" disable
check "tessel set-dhcp-server is taken" 0 $?
check "a command loads libcurl" yes "$(has libcurl "$work/command.libs")"
check "a command leaves GIO unloaded" no "$(has libgio "$work/command.libs")"

run_traced mount timeout 60 "$TESSEL_CLI" mount "$box" PUBLIC --letter Y
check "tessel mount without a session bus fails as a failure of this PC" 70 $?
check "its message names a network component that has not started" 1 "$(grep -c "(code 1203)" "$work/mount.out")"
check "mapping a drive loads GIO" yes "$(has libgio "$work/mount.libs")"
check "mapping a drive leaves libcurl unloaded" no "$(has libcurl "$work/mount.libs")"

# The windows, offscreen: ready once the device list holds its discovery port.
(cd "$work" && exec env QT_QPA_PLATFORM=offscreen "$TESSEL_BUILD_DIR/scan-tessel") &
scan_tessel_pid=$!
# shellcheck disable=SC2317 # called by wait_until
discovery_port_bound() { grep -qi ':3953 ' /proc/net/udp; }
if wait_until "scan-tessel binds the discovery port" 20 discovery_port_bound; then
    sed -n 's|.* /.*/||p' "/proc/$scan_tessel_pid/maps" | sort -u >"$work/windows.libs"
    check "the windows are read from the running program" yes "$(has libQt6Widgets "$work/windows.libs")"
    check "starting the windows leaves libcurl unloaded" no "$(has libcurl "$work/windows.libs")"
    check "starting the windows leaves GIO unloaded" no "$(has libgio "$work/windows.libs")"
fi

finish
