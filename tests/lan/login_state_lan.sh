#!/usr/bin/env bash
# `tessel login` and `tessel state` against boxes of the test LAN, one that keeps its connections
# open after a reply (as the request asks) and one that closes them; and an address where no host
# answers. The boxes' password comes from the LAN runner and is only ever passed in the environment.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
password=$TESSEL_SIM_PASSWORD
# An address in the PC's subnet that no namespace holds.
nobody=192.168.77.99

login_with() { # PASSWORD ADDRESS: status, the one-line message on stdout
    TESSEL_PASSWORD=$1 "$TESSEL_CLI" login "$2" >"$work/login.out" 2>&1
    echo "$?|$(cat "$work/login.out")"
}

for box in "0 KEEPER keep-alive" "1 CLOSER close"; do
    read -r index disk mode <<<"$box"
    address=${lan_boxes[$index]}

    check "$mode: the right password is accepted" "0|$address: login accepted" "$(login_with "$password" "$address")"
    check "$mode: a wrong password is refused" "1|$address: login refused: check the user name and password" \
        "$(login_with "not-$password" "$address")"
    printf '%s\n' "$password" | "$TESSEL_CLI" login "$address" --password-stdin >/dev/null
    check "$mode: the password from standard input is accepted" 0 $?

    TESSEL_PASSWORD=$password "$TESSEL_CLI" state "$address" host_name ip_type ip --json >"$work/state.json"
    check "$mode: tessel state exits 0" 0 $?
    check "$mode: tessel state gives the box's values" "$disk|DHCP CLIENT|$address" "$(python3 -c '
import json, sys
values = json.load(open(sys.argv[1]))
print("|".join(values.get(key, "<missing>") for key in ("host_name", "ip_type", "ip")), "" if len(values) == 3 else values)
' "$work/state.json" | sed 's/ $//')"
    TESSEL_PASSWORD=not-$password "$TESSEL_CLI" state "$address" host_name >/dev/null 2>&1
    check "$mode: tessel state with a wrong password is refused" 1 $?

    # What went over the wire, as the box recorded it: the page request with the box's address as
    # Host, asking for Keep-Alive, and the refused tries told apart from the accepted ones.
    log=$TESSEL_LAN_LOGS/box$((index + 1)).jsonl
    check "$mode: every request the box got" "GET /utility_use.htm $address Keep-Alive ok
GET /utility_use.htm $address Keep-Alive wrong" "$(python3 -c '
import json, sys
seen = set()
for line in open(sys.argv[1]):
    request = json.loads(line)
    seen.add(" ".join([request["method"], request["path"], request["headers"].get("Host", ""),
                       request["headers"].get("Connection", ""), request.get("auth", "")]))
print("\n".join(sorted(seen)))
' "$log")"
done

check "an address where no host answers gives 3" "3|$nobody: no answer from the box" "$(login_with "$password" "$nobody")"

# The password must not reach any log, in the clear or as its Basic credentials.
credentials=$(printf 'admin:%s' "$password" | base64 -w0)
check "no log holds the password" "" "$(grep -rlF -e "$password" -e "$credentials" "$TESSEL_LAN_LOGS" "$work")"

finish
