#!/usr/bin/env bash
# Reads scan-tessel's windows as a screen reader does (accessible_names.py) on a virtual display of
# its own, with a session bus of its own that starts the accessibility bus. Runs inside a network
# namespace with only loopback (scripts/in-netns.sh), so the program's search and tessel-sim stay
# there.
#
#   tests/a11y/accessible_names.sh PROGRAM SIM
set -euo pipefail
# Both languages take seconds; a tour that hangs is stopped well before the test's own limit.
readonly tour_limit_s=150
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly here
# shellcheck source=scripts/virtual_display.sh
. "$here/../../scripts/virtual_display.sh"

if [ "${1:-}" = "--on-session-bus" ]; then
    shift
    if ! start_virtual_display 1024x768x24; then
        echo "accessible_names: the virtual display (Xvfb) did not start" >&2
        exit 1
    fi
    trap 'kill "$virtual_display_pid" 2>/dev/null || true' EXIT
    # pyatspi belongs to Debian's Python, whatever python3 comes first on the PATH.
    DISPLAY=$virtual_display timeout -k 5 "$tour_limit_s" \
        /usr/bin/python3 "$here/accessible_names.py" "$1" "$2" "$here/german.language"
    exit 0
fi

missing() {
    echo "accessible_names: $1 is missing (scripts/setup.sh installs it)" >&2
    exit 1
}
for tool in dbus-run-session Xvfb xdotool; do
    command -v "$tool" >/dev/null || missing "$tool"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing "pyatspi (python3-pyatspi)"
# The accessibility bus puts its socket in $XDG_RUNTIME_DIR/at-spi (~/.cache/at-spi without it), and
# names it by display only when its session bus knows one, which this one does not: a folder of
# the run's own keeps tours run side by side from meeting on one bus, where a program started
# later registers with the other tour's bus and its window never comes.
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT
XDG_RUNTIME_DIR=$runtime_dir dbus-run-session -- "$0" --on-session-bus "$@"
