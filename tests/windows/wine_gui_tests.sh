#!/usr/bin/env bash
# Runs the widget tests of the Windows build (tests/windows/CMakeLists.txt lists them in
# gui_tests.txt) under Wine, each program apart: in a network namespace of its own with only
# loopback (the simulated boxes' web port is 80), in a process namespace of its own (whatever the
# program leaves running ends with it: tessel-sim, Xvfb, the Wine server), with a fresh Wine prefix
# and Xvfb as the display. Fails when any program fails or runs out of its time.
#   wine_gui_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR         exit 77 = skipped
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The namespaces' side: one program, in the work folder the caller made and removes.
#   wine_gui_tests.sh --inside WORK EXE TESSEL_SIM TESSEL_EXE QT_PREFIX [TEST_ARGUMENTS...]
if [ "${1:-}" = --inside ]; then
    work=$2 exe=$3 sim=$4 cli=$5 qt=$6
    ip link set lo up
    # shellcheck source=scripts/virtual_display.sh
    source "$here/../../scripts/virtual_display.sh"
    start_virtual_display 1280x1024x24 || { echo "Xvfb did not start" >&2; exit 1; }
    windows_path() { echo "Z:${1//\//\\}"; }
    mkdir -p "$work/temp"
    # shellcheck source=tests/windows/wine_prefix.sh
    source "$here/wine_prefix.sh"
    TMPDIR=$work new_wine_prefix "$qt" >/dev/null 2>&1
    export DISPLAY=$virtual_display
    # The simulator's launcher takes Z:\ paths only, so the tests' temporary folders live there.
    local_temp=$(windows_path "$work/temp")
    cat >"$work/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Environment]
"TEMP"="${local_temp//\\/\\\\}"
"TMP"="${local_temp//\\/\\\\}"
REG
    timeout 60 wine regedit /S "$(windows_path "$work/settings.reg")" >/dev/null 2>&1
    WINEQT_PLUGIN_PATH=$(windows_path "$qt/plugins")
    TESSEL_CLI=$(windows_path "$cli")
    export WINEQT_PLUGIN_PATH TESSEL_CLI TESSEL_SIM=$sim WINEQT_FORCE_STDERR_LOGGING=1
    cd "$work"
    status=0
    wine "$exe" "${@:7}" || status=$?
    wineserver -k 2>/dev/null || true
    exit "$status"
fi

[ $# -eq 2 ] || { echo "usage: wine_gui_tests.sh WINDOWS_BUILD_DIR LINUX_BUILD_DIR" >&2; exit 64; }
windows_build=$(realpath "$1")
sim=$(realpath "$2/sim/tessel-sim")
list=$windows_build/tests/windows/gui_tests.txt
cli=$windows_build/cli/tessel.exe
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the Windows widget tests need root for their namespaces" >&2
    exit 77
fi
for tool in wine Xvfb; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed" >&2; exit 77; }
done
[ -f "$list" ] || { echo "no $list: the Windows build has no desktop program (no Qt for Windows)" >&2; exit 1; }
qt=$(grep -m1 '^TESSEL_QT_PREFIX:' "$windows_build/CMakeCache.txt" | cut -d= -f2-)

# Per program; the console's tests are the longest (about as long as on Linux, where they take
# a few minutes).
program_timeout=600
works=()
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "${works[@]}"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

# run_program WORK EXE [TEST_ARGUMENTS...]: one run of the program in its namespace; its output
# is shown once it ends and kept in WORK/output.
run_program() {
    local work=$1 exe=$2 status=0
    shift 2
    # --kill-child: when time runs out, or this script is stopped, the namespace's first process
    # ends, and with it every other. In the background, so that a stop is taken at once.
    timeout -k 10 "$program_timeout" unshare --net --pid --fork --kill-child --mount-proc -- \
        "$0" --inside "$work" "$exe" "$sim" "$cli" "$qt" "$@" >"$work/output" 2>&1 &
    program=$!
    wait "$program" || status=$?
    program=
    cat "$work/output"
    return "$status"
}

# Under Wine on a busy machine a test's timing can fail it once (its bounds are made for the
# system, not for Wine's emulation beside other work), and Wine itself stalls now and then, as in
# the other Wine stages (scripts/windows-test.sh): the tests that failed, or a program that ran out
# of time, run once more in a fresh namespace, prefix and display, and the first run's output
# stays in the log above. A test that fails twice, a crash and a second stall fail the stage.
failed=()
while read -r exe; do
    [ -n "$exe" ] || continue
    name=$(basename "$exe" .exe)
    work=$(mktemp -d "/tmp/tessel-wine-gui.XXXXXX")
    works+=("$work")
    echo "== $name"
    start=$(date +%s)
    status=0
    run_program "$work" "$exe" || status=$?
    tests=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_/.]*\)\(,.*\| (.*\)\?$/\1/p' "$work/output" | sort -u | paste -sd: -)
    again=()
    if [ "$status" -eq 124 ]; then
        echo "== $name stalled under Wine; running it once more, afresh"
        again=("")
    elif [ "$status" -ne 0 ] && [ -n "$tests" ]; then
        echo "== $name: $tests failed; running them once more, afresh"
        again=("--gtest_filter=$tests")
    fi
    if [ ${#again[@]} -gt 0 ]; then
        work=$(mktemp -d "/tmp/tessel-wine-gui.XXXXXX")
        works+=("$work")
        status=0
        run_program "$work" "$exe" ${again[0]:+"${again[0]}"} || status=$?
    fi
    echo "== $name: $([ "$status" -eq 0 ] && echo passed || echo "FAILED (status $status)") in $(($(date +%s) - start)) s"
    [ "$status" -eq 0 ] || failed+=("$name")
done <"$list"

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed under Wine: ${failed[*]}" >&2
    exit 1
fi
