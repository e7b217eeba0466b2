#!/usr/bin/env bash
# `tessel discover` on the test LAN: one broadcast finds A, B and C (C in another subnet) but not the
# silent D nor the PC's own request, rows in the order the answers arrived; --address and --subnet
# find the boxes they name; and a clear failure when another program holds UDP 14675.
# shellcheck disable=SC2317 # functions called through the trap and wait_until
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"

work=$(mktemp -d)
stopped=()
release_boxes() { [ ${#stopped[@]} -gt 0 ] && kill -CONT "${stopped[@]}" 2>/dev/null; rm -rf "$work"; }
trap release_boxes EXIT

box_a=${lan_boxes[0]} box_b=${lan_boxes[1]} box_c=${lan_boxes[2]}
ns_b=${lan_box_namespaces[1]} ns_c=${lan_box_namespaces[2]}

# Datagrams waiting in a namespace's sockets on the discovery port (the Recv-Q column of ss).
queued() {
    ip netns exec "$1" ss -Hnua 'sport = :14675' | awk '{ bytes += $2 } END { print bytes + 0 }'
}
holds_request() { [ "$(queued "$1")" -gt 0 ]; }
has_read_request() { [ "$(queued "$1")" -eq 0 ]; }

# The order of arrival is made known: B and C are frozen until the request waits in their sockets,
# then C is let go well before B, so the answers arrive A, C, B, unlike the order of the boxes.
pid_b=$(ip netns pids "$ns_b") pid_c=$(ip netns pids "$ns_c")
kill -STOP "$pid_b" "$pid_c"
stopped=("$pid_b" "$pid_c")
"$TESSEL_CLI" discover --wait 3 --json >"$work/rows.json" 2>"$work/discover.err" &
discover=$!
if wait_until "the request reaches B and C" 10 holds_request "$ns_b" &&
    wait_until "the request reaches C" 1 holds_request "$ns_c"; then
    kill -CONT "$pid_c"
    wait_until "C reads the request" 5 has_read_request "$ns_c"
    sleep 0.3
fi
kill -CONT "${stopped[@]}"
stopped=()
wait "$discover"
check "tessel discover --json exits 0" 0 $?
check "nothing on stderr" "" "$(cat "$work/discover.err")"
rows=$(python3 -c '
import json, sys
for row in json.load(open(sys.argv[1])):
    print("|".join(row[key] for key in ("address", "disk_name", "group_name", "firmware_version")))
' "$work/rows.json")
check "exactly A, C, B in arrival order with their fields" \
    "$box_a|NAS-ALPHA|WORKGROUP|1.2.0
$box_c|BACKUP|OFFSITE|1.1.9
$box_b|MEDIA|HOME|1.2.1" "$rows"

# One lost datagram must not hide a box: the broadcast reaches a box three times within the wait,
# and a box that answers each of them is still one row. The datagrams are all of one size, so the
# bytes queued for frozen B after the three are three times those after the first.
kill -STOP "$pid_b"
stopped=("$pid_b")
"$TESSEL_CLI" discover --wait 2 --plain >/dev/null 2>&1 &
discover=$!
one_request=0
queued_requests() { [ "$(queued "$ns_b")" -eq $(($1 * one_request)) ]; }
if wait_until "the first request reaches B" 10 holds_request "$ns_b"; then
    one_request=$(queued "$ns_b")
    wait_until "three requests wait in B's socket" 5 queued_requests 3
fi
wait "$discover"
check "the search sent its request three times" 3 "$(($(queued "$ns_b") / (one_request > 0 ? one_request : 1)))"
kill -CONT "${stopped[@]}"
stopped=()
wait_until "B reads the requests" 5 has_read_request "$ns_b"
rows=$("$TESSEL_CLI" discover --wait 2 --plain | sort)
check "each box answering three times is one row" "$box_a	NAS-ALPHA	WORKGROUP	1.2.0
$box_b	MEDIA	HOME	1.2.1
$box_c	BACKUP	OFFSITE	1.1.9" "$rows"

# A search by address: unicast requests, answered as the broadcast is. C lies in another subnet
# (reached through the PC's route, as a box behind a router is), D stays silent.
rows_of() { # the plain rows, sorted: the order of answers to paced requests is the LAN's
    "$TESSEL_CLI" discover --wait 2 --plain "$@" 2>"$work/by-address.err" | sort
    return "${PIPESTATUS[0]}"
}
rows=$(rows_of --address "$box_c")
check "--address C exits 0" 0 $?
check "--address C lists C alone" "$box_c	BACKUP	OFFSITE	1.1.9" "$rows"
check "--address: nothing on stderr" "" "$(cat "$work/by-address.err")"
rows=$(rows_of --address "$box_a" --address "$box_c" --address "${lan_boxes[3]}" --address "$box_a")
check "--address repeated lists each answering box once" "$box_a	NAS-ALPHA	WORKGROUP	1.2.0
$box_c	BACKUP	OFFSITE	1.1.9" "$rows"
rows=$(rows_of --subnet "${box_a%.*}.0/24")
check "--subnet of the PC's LAN exits 0" 0 $?
check "--subnet of the PC's LAN finds A and B, not C" "$box_a	NAS-ALPHA	WORKGROUP	1.2.0
$box_b	MEDIA	HOME	1.2.1" "$rows"
rows=$(rows_of --subnet "${box_c%.*}.0/24")
check "--subnet of C's range finds C alone" "$box_c	BACKUP	OFFSITE	1.1.9" "$rows"
# No answer at all: an empty list, and a word on stderr so that it is not taken for lost output.
"$TESSEL_CLI" discover --wait 1 --address "${lan_boxes[3]}" --json >"$work/none.out" 2>"$work/none.err"
check "--address of the silent D exits 0" 0 $?
check "it prints an empty list" "[]" "$(cat "$work/none.out")"
check "and says that no box answered" "tessel discover: no box answered within 1 s." "$(cat "$work/none.err")"
"$TESSEL_CLI" discover --wait 1 --address "${lan_boxes[3]}" -q >/dev/null 2>"$work/quiet.err"
check "-q keeps that to itself" "" "$(cat "$work/quiet.err")"
"$TESSEL_CLI" discover --subnet 192.168.64.0/19 >"$work/wide.out" 2>"$work/wide.err"
check "a range wider than /20 is a usage error" 64 $?
check "it lists nothing" "" "$(cat "$work/wide.out")"
check "it says the limit" 1 "$(grep -c '/20' "$work/wide.err")"

# Another program on the port: the search must say so and fail, not listen to nothing.
python3 -c '
import socket, sys, time
holder = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
holder.bind(("0.0.0.0", 14675))
open(sys.argv[1], "w").close()
time.sleep(60)
' "$work/port-taken" &
holder=$!
if wait_until "a program holds UDP 14675" 10 test -e "$work/port-taken"; then
    "$TESSEL_CLI" discover --wait 1 >"$work/taken.out" 2>"$work/taken.err"
    status=$?
    check "tessel discover exits 69 while the port is taken" 69 "$status"
    message=$(cat "$work/taken.err")
    check "its message names the port and why" "port 14675, in use" \
        "$([[ $message == *14675* && ${message,,} == *"in use"* ]] && echo "port 14675, in use" || echo "$message")"
    check "it lists nothing" "" "$(cat "$work/taken.out")"
fi
kill "$holder"
wait "$holder" 2>/dev/null

finish
