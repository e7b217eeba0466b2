#!/usr/bin/env bash
# tessel-sim stops on Ctrl-C, on kill and on a closed terminal alike, and takes its temporary
# folder with it; a mistake in its options is a usage error (64), as for tessel. Runs in a
# network namespace of its own (scripts/in-netns.sh): the box takes port 80 of its loopback.
#
#   sim_stop_test.sh TESSEL_SIM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
. "$here/../support/checks.sh"
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$sim" --no-such-option >/dev/null 2>&1
check "a wrong option is a usage error" 64 $?

folder_of() { # STDERR_FILE: the folder the box says it keeps its folders in
    sed -n 's/.* keeps its folders in \(.*\)\/[^/]*$/\1/p' "$1" | head -n 1
}

for signal in INT TERM HUP; do
    "$sim" --address 127.0.0.9 --no-discovery 2>"$work/$signal.err" &
    pid=$!
    wait_until "the box of $signal names its folder" 10 grep -qs "keeps its folders in" "$work/$signal.err"
    folder=$(folder_of "$work/$signal.err")
    check "the box of $signal has its folder" yes "$([ -n "$folder" ] && [ -d "$folder" ] && echo yes || echo no)"
    kill -s "$signal" "$pid"
    wait_until "the box stops on $signal" 10 bash -c "! kill -0 $pid 2>/dev/null"
    wait "$pid" 2>/dev/null
    check "the box leaves no folder behind on $signal" no "$([ -n "$folder" ] && [ -e "$folder" ] && echo yes || echo no)"
done
finish
