#!/usr/bin/env bash
# lan-move-address.sh OLD NEW: a simulated box of the test LAN was given a new static address, so
# its namespace's eth0 trades OLD for NEW, keeping OLD's prefix. tessel-sim runs it inside the
# box's namespace, so "ip" here acts on that namespace only.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: lan-move-address.sh OLD NEW" >&2
    exit 64
fi
old=$1 new=$2
[ "$old" = "$new" ] && exit 0
prefix=$(ip -o -4 addr show dev eth0 | awk -v old="$old" '{ split($4, a, "/"); if (a[1] == old) { print a[2]; exit } }')
if [ -z "$prefix" ]; then
    echo "lan-move-address: $old is not an address of eth0" >&2
    exit 1
fi
# The new address first, so the box is never without one; promote_secondaries keeps the others
# when OLD was the primary.
ip addr add "$new/$prefix" dev eth0
ip addr del "$old/$prefix" dev eth0
