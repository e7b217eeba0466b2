#!/usr/bin/env bash
# Runs the WinHTTP clients' tests under Wine against simulated boxes on the loopback of a fresh
# network namespace (the boxes' web port is 80): one box that answers, one that cuts every upload
# whose image passes a kilobyte, and an address where nothing listens.
#   winhttp_transport_test.sh WINDOWS_TEST_EXE TESSEL_SIM
# Exit 77 = skipped (no root for the namespace, or no Wine).
set -euo pipefail
test_exe=$(realpath "$1")
sim=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
if [ "${TESSEL_IN_NETNS:-}" != 1 ]; then
    command -v wine >/dev/null || { echo "SKIPPED: wine is not installed" >&2; exit 77; }
    # As for the other Wine test programs (scripts/windows-test.sh): a run that stalls is run once
    # more, afresh (namespace, boxes and prefix), and the first run's output stays in the log.
    for attempt in 1 2; do
        status=0
        TESSEL_IN_NETNS=1 "$here/../../scripts/in-netns.sh" "$0" "$@" || status=$?
        [ "$status" -eq 124 ] && [ "$attempt" -eq 1 ] || exit "$status"
        echo "windows_winhttp_tests stalled under Wine; running it once more, afresh" >&2
    done
fi

work=$(mktemp -d)
sims=()
cleanup() {
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
    WINEPREFIX=$work/prefix timeout 10 wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The password reaches the boxes and the test through the environment only.
TESSEL_SIM_PASSWORD=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
export TESSEL_SIM_PASSWORD
# Larger than what the loopback sockets buffer: the cutting box cuts the body while it is still
# going out, never after the client has handed all of it to the system.
head -c 16000000 /dev/urandom >"$work/image.bin"

start_box() { # READY_FILE SIM_OPTIONS...
    local ready=$1
    shift
    "$sim" --no-discovery --ready-file "$ready" "$@" >"$work/sim-$$-${#sims[@]}.out" 2>&1 &
    sims+=($!)
    for _ in $(seq 100); do
        [ -s "$ready" ] && return 0
        sleep 0.1
    done
    echo "tessel-sim did not start: $*" >&2
    cat "$work"/sim-*.out >&2
    exit 1
}
start_box "$work/ready1" --address 127.0.0.1 --request-log "$work/requests.log"
start_box "$work/ready2" --address 127.0.0.3 --max-image 1024

windows_path() { echo "Z:${1//\//\\}"; }
export WINEPREFIX=$work/prefix WINEDEBUG=-all
export TESSEL_TEST_BOX=127.0.0.1 TESSEL_TEST_CUTTING_BOX=127.0.0.3 TESSEL_TEST_ABSENT=127.0.0.2
TESSEL_TEST_REQUEST_LOG=$(windows_path "$work/requests.log")
TESSEL_TEST_IMAGE=$(windows_path "$work/image.bin")
TESSEL_TEST_IMAGE_SHA256=$(sha256sum "$work/image.bin" | cut -d' ' -f1)
export TESSEL_TEST_REQUEST_LOG TESSEL_TEST_IMAGE TESSEL_TEST_IMAGE_SHA256
# A fresh prefix needs neither .NET nor the HTML engine: Wine does not offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
timeout 60 wineboot -i >/dev/null 2>&1
cd "$work"
timeout 120 wine "$test_exe"
