#!/usr/bin/env bash
# `tessel discover --subnet` over the PC's own /22: most addresses answer no ARP, and the system
# holds a request for each of them for seconds. The range must still go out at its paced rate
# (1,022 requests, about 1 s) and end after its wait, and find the boxes at both ends of the range.
# The bound is the `timeout` on the run, three times the stated time: a search that waits for the
# held requests takes over 13 s.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"

first=${lan_boxes[0]} last=${lan_boxes[1]}
sweep() {
    timeout 6 "$TESSEL_CLI" discover --subnet 192.168.76.0/22 --wait 1 --plain | sort
    return "${PIPESTATUS[0]}"
}
rows=$(sweep)
check "the /22 is swept within its bound" 0 $?
check "it finds the boxes at both ends" "$first	NEAR	WORKGROUP	1.2.0
$last	FAR	WORKGROUP	1.2.0" "$rows"

finish
