#!/usr/bin/env bash
# The five `tessel set-...` commands that bench/settings/run.sh compares with one settings apply,
# one after another, box after box; stops at the first that fails.
# usage: one_by_one.sh TESSEL GROUP ZONE DHCP SLEEP PORT ADDRESS...
set -euo pipefail
tessel=$1 group=$2 zone=$3 dhcp=$4 sleep=$5 port=$6
shift 6
for address in "$@"; do
    "$tessel" set-names "$address" TESSEL "$group" -q >/dev/null
    "$tessel" set-time "$address" --zone "$zone" -q >/dev/null
    "$tessel" set-dhcp-server "$address" "$dhcp" -q >/dev/null
    "$tessel" disk sleep "$address" "$sleep" -q >/dev/null
    "$tessel" ftp server "$address" --enable --port "$port" -q >/dev/null
done
