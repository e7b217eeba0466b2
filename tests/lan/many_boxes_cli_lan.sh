#!/usr/bin/env bash
# Box commands on several boxes of the test LAN at once: `tessel state --all` takes every box that
# answers the search (not the silent one), `tessel set-names` the boxes it is given; a box that
# streams every answer without end fails, the others are done, and the exit status is the failed
# box's. The boxes' password comes from the LAN runner and is only ever passed in the environment.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
one=${lan_boxes[0]} two=${lan_boxes[1]} broken=${lan_boxes[2]} quiet=${lan_boxes[3]}

run() { # ARGS...: tessel's stdout to out, stderr to err; its exit status
    "$TESSEL_CLI" "$@" >"$work/out" 2>"$work/err"
    echo $?
}

status=$(run state --all host_name)
check "state --all: the worst status, the broken box's" 3 "$status"
check "state --all: a line per box that answered, in the order of their addresses" \
    "$one: host_name=ONE
$two: host_name=TWO" "$(cat "$work/out")"
check "state --all: the broken box's reason and the summary" \
    "$broken: the box's answer was cut off
tessel state: 1 of 3 boxes failed: $broken (exit 3)" "$(cat "$work/err")"

# The broken box got the command but its answer never ends: whether it took it is not known.
status=$(run set-names "$one" "$two" "$broken" "$quiet" NEWHOST NEWGROUP --jobs 2)
check "set-names: the worst status, the unconfirmed one" 7 "$status"
check "set-names: each box that took it shows its new names" \
    "$one: host_name=NEWHOST
$one: group_name=NEWGROUP
$two: host_name=NEWHOST
$two: group_name=NEWGROUP
$quiet: host_name=NEWHOST
$quiet: group_name=NEWGROUP" "$(cat "$work/out")"
check "set-names: the summary names the broken box" "tessel set-names: 1 of 4 boxes failed: $broken (exit 7)" \
    "$(tail -n 1 "$work/err")"

status=$(run state "$one" "$two" "$quiet" host_name group_name --json)
check "state --json of three boxes exits 0" 0 "$status"
check "state --json: a JSON line per box, the address first, with the new names" \
    "$one 0 NEWHOST NEWGROUP
$two 0 NEWHOST NEWGROUP
$quiet 0 NEWHOST NEWGROUP" "$(python3 -c '
import json, sys
for line in open(sys.argv[1]):
    box = json.loads(line)
    print(next(iter(box)) == "address" and box["address"], box["exit_status"],
          box["result"]["host_name"], box["result"]["group_name"])
' "$work/out")"

# One box keeps the old behaviour: no address before its lines.
status=$(run state "$one" host_name)
check "state of one box prints as it always did" "0|host_name=NEWHOST" "$status|$(cat "$work/out")"

credentials=$(printf 'admin:%s' "$TESSEL_SIM_PASSWORD" | base64 -w0)
check "no output or log holds the password" "" \
    "$(grep -rlF -e "$TESSEL_SIM_PASSWORD" -e "$credentials" "$TESSEL_LAN_LOGS" "$work")"

finish
