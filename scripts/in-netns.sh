#!/usr/bin/env bash
# Runs a command in a new network namespace that has only loopback, so a test can use the
# fixed ports (80, 14675) without touching the machine's own network. Exit 77 = skipped.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: $1 needs root to create a network namespace (run the tests as root, as CI does)." >&2
    exit 77
fi
exec unshare --net -- bash -c 'ip link set lo up && exec "$@"' in-netns "$@"
