#!/usr/bin/env bash
# `tessel discover` on a PC with two adapters and a LAN behind a router (tests/lan/CMakeLists.txt
# sets it up): a plain search finds the boxes of both the PC's LANs but never reaches the routed
# box, which --address and --subnet find across the router; the subnet warning counts a box in
# either adapter's subnet as the PC's own.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"

: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"
: "${TESSEL_LAN2_BOXES:?run with boxes on LAN 2 (BOXES2)}"
: "${TESSEL_LAN_ROUTED_BOXES:?run with a box behind the router (ROUTED_BOXES)}"
read -ra lan2_boxes <<<"$TESSEL_LAN2_BOXES"
box_a=${lan_boxes[0]} box_b=${lan_boxes[1]}
box_c=${lan2_boxes[0]} box_d=${lan2_boxes[1]}
# The routed box answers at two consecutive addresses.
box_e=${TESSEL_LAN_ROUTED_BOXES%% *}
box_e2=$(python3 -c 'import ipaddress, sys; print(ipaddress.ip_address(sys.argv[1]) + 1)' "$box_e")
ns_e=${TESSEL_LAN_ROUTED_BOX_NS%% *}
routed_cidr=$TESSEL_LAN_ROUTED_CIDR

work=$(mktemp -d)
frozen=""
# shellcheck disable=SC2317 # called through the trap
release() { [ -n "$frozen" ] && kill -CONT "$frozen" 2>/dev/null; rm -rf "$work"; }
trap release EXIT

# The rows of a `tessel discover --json` answer as "address disk_name", sorted: answers from two
# LANs arrive in no set order.
rows() {
    python3 -c '
import json, sys
text = open(sys.argv[1]).read()
for row in json.loads(text) if text.strip() else []:
    print(row["address"], row["disk_name"])
' "$1" | sort
}

# Datagrams waiting in a namespace's sockets on the discovery port (the Recv-Q column of ss).
queued() {
    ip netns exec "$1" ss -Hnua 'sport = :14675' | awk '{ bytes += $2 } END { print bytes + 0 }'
}
# shellcheck disable=SC2317 # called through wait_until
holds_datagram() { [ "$(queued "$1")" -gt 0 ]; }

# --- the sandbox itself: a fault here is the test LAN's, not the search's ----------------------

# D is left out: in neither of the PC's subnets, it is reached by a broadcast on LAN 2 only, as a
# real box in the wrong subnet would be.
# shellcheck disable=SC2016 # the address is the inner shell's $1
for box in "$box_a" "$box_b" "$box_c" "$box_e" "$box_e2"; do
    timeout 5 bash -c 'exec 3<>"/dev/tcp/$1/80"' _ "$box" 2>/dev/null
    check "the PC reaches $box's web server" 0 $?
done
check "the routed box is reached through the router" "via $TESSEL_LAN_ROUTER dev eth0" \
    "$(ip -4 -o route get "$box_e" | grep -o "via $TESSEL_LAN_ROUTER dev eth0")"

# --- a plain search: both adapters' LANs, not the routed one ----------------------------------

# The routed box is frozen for the search, so a request that reached it stays in its socket.
frozen=$(ip netns pids "$ns_e")
kill -STOP "$frozen"
"$TESSEL_CLI" discover --wait 2 --json >"$work/plain.json" 2>"$work/plain.err"
check "tessel discover --json exits 0" 0 $?
check "the search never reached the routed box" 0 "$(queued "$ns_e")"
# That measure sees what does arrive: a datagram sent to the box itself crosses the router.
printf 'not a request' >"/dev/udp/$box_e/14675"
wait_until "a datagram sent to the routed box waits in its socket" 5 holds_datagram "$ns_e"
kill -CONT "$frozen"
frozen=""
check "the boxes of both LANs, once each, and not the routed box" \
    "$box_a LAN1-A
$box_b LAN1-B
$box_c LAN2-C
$box_d LAN2-D" "$(rows "$work/plain.json")"

check "nothing on stderr" "" "$(cat "$work/plain.err")"

# --- the subnet check counts either adapter's subnet -------------------------------------------

# `tessel set-ip` warns when the box's address is outside the PC's subnets. Each box keeps its
# address, so only the check differs: C is in the second adapter's subnet, B in neither.
while read -r name address gateway warned; do
    TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD "$TESSEL_CLI" set-ip "$address" static "$address" 255.255.255.0 \
        "$gateway" </dev/null >"$work/set-ip.out" 2>"$work/set-ip.err"
    check "tessel set-ip $name exits 0" 0 $?
    check "set-ip $name: subnet warning" "$warned" \
        "$(grep -q "Subnet differ" "$work/set-ip.err" && echo yes || echo no)"
done <<EOF
C $box_c 192.168.88.1 no
B $box_b 192.168.78.1 yes
EOF

# --- by address, across the router ------------------------------------------------------------

"$TESSEL_CLI" discover --address "$box_e" --wait 2 --json >"$work/address.json" 2>"$work/address.err"
check "tessel discover --address exits 0" 0 $?
check "--address finds the routed box at the address asked, and nothing else" "$box_e ROUTED-E" \
    "$(rows "$work/address.json")"

"$TESSEL_CLI" discover --subnet "$routed_cidr" --wait 2 --json >"$work/subnet.json" 2>"$work/subnet.err"
check "tessel discover --subnet exits 0" 0 $?
check "--subnet finds the routed box at both its addresses" "$box_e ROUTED-E
$box_e2 ROUTED-E" "$(rows "$work/subnet.json")"

finish
