#!/usr/bin/env bash
# `tessel ftp` against boxes of the test LAN: the server and anonymous access are set, an account
# is created, given a password, read-write access and a folder, disabled and deleted, and
# `tessel ftp show --json` is read back after every step. A second box answers every command with
# its failure page: the command's tries run out and tessel says so. Passwords are made fresh here
# and reach tessel through the environment only.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
box=${lan_boxes[0]} failing=${lan_boxes[1]}
ftp_password="F$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"

ftp() { # EXPRESSION on the parsed `ftp show --json [OPTIONS...]`, printed
    local expression=$1
    shift
    "$TESSEL_CLI" ftp show "$box" --json "$@" |
        python3 -c "import json, sys; f = json.load(sys.stdin); a = f['accounts']; print($expression)"
}
sent() { # BOX_NUMBER TYPE: how many commands of that type the box received
    python3 -c '
import json, sys
print(sum(1 for line in open(sys.argv[1])
          if json.loads(line)["path"] == "/nas.cgi" and "type=" + sys.argv[2] + "&" in json.loads(line)["query"] + "&"))
' "$TESSEL_LAN_LOGS/box$1.jsonl" "$2"
}

check "the box starts with no account" "[]" "$(ftp a)"

"$TESSEL_CLI" ftp server "$box" --disable
check "server --disable exits 0" 0 $?
check "the server is off and keeps its port, a number" "False 21 True" \
    "$(ftp 'f["server"]["enabled"], f["server"]["port"], isinstance(f["server"]["port"], int)')"
"$TESSEL_CLI" ftp server "$box" --enable --port 2121
check "server --enable --port exits 0" 0 $?
check "the server is on at the new port" "True 2121" "$(ftp 'f["server"]["enabled"], f["server"]["port"]')"

"$TESSEL_CLI" ftp anonymous "$box" --enable --read-write --home music
check "anonymous exits 0" 0 $?
check "anonymous access as asked" "True False music" \
    "$(ftp 'f["anonymous"]["enabled"], f["anonymous"]["read_only"], f["anonymous"]["home"]')"
"$TESSEL_CLI" ftp anonymous "$box" --disable
check "anonymous --disable exits 0" 0 $?
check "keeps the access and home" "False False music" \
    "$(ftp 'f["anonymous"]["enabled"], f["anonymous"]["read_only"], f["anonymous"]["home"]')"
"$TESSEL_CLI" ftp anonymous "$box" --home PUBLIC
check "anonymous --home alone exits 0" 0 $?
check "changes the home and keeps the rest" "False False PUBLIC" \
    "$(ftp 'f["anonymous"]["enabled"], f["anonymous"]["read_only"], f["anonymous"]["home"]')"

"$TESSEL_CLI" ftp account add "$box" bob
check "account add exits 0" 0 $?
check "the new account: read-only, enabled, no password, no folders" "bob  True True []" \
    "$(ftp 'a[0]["name"], a[0]["password"], a[0]["read_only"], a[0]["enabled"], a[0]["folders"]')"

TESSEL_NEW_PASSWORD=$ftp_password "$TESSEL_CLI" ftp account set "$box" bob --password --read-write
check "account set exits 0" 0 $?
check "the account has read-write access" "False Read/Write" "$(ftp 'a[0]["read_only"], a[0]["access"]')"
check "its password is masked" "${ftp_password//?/*}" "$(ftp 'a[0]["password"]')"
check "and shown with --show-secrets" "yes" "$(ftp "'yes' if a[0]['password'] == '$ftp_password' else 'no'" --show-secrets)"
"$TESSEL_CLI" ftp account set "$box" bob --read-only
check "account set --read-only exits 0" 0 $?
check "keeps the password" "yes True" \
    "$(ftp "'yes' if a[0]['password'] == '$ftp_password' else 'no', a[0]['read_only']" --show-secrets)"

"$TESSEL_CLI" ftp account folders "$box" bob --add music --add PUBLIC
check "account folders --add exits 0" 0 $?
check "the account has the folders" "['music', 'PUBLIC']" "$(ftp 'a[0]["folders"]')"
"$TESSEL_CLI" ftp account folders "$box" bob --remove PUBLIC
check "account folders --remove exits 0" 0 $?
check "the account keeps the other folder" "['music']" "$(ftp 'a[0]["folders"]')"
"$TESSEL_CLI" ftp account folders "$box" bob --add nothing 2>/dev/null
check "a folder the box lacks exits 2" 2 $?

"$TESSEL_CLI" ftp account disable "$box" bob
check "account disable exits 0" 0 $?
check "the account is disabled" "False" "$(ftp 'a[0]["enabled"]')"
"$TESSEL_CLI" ftp account disable "$box" bob
check "disabling it again exits 0" 0 $?
check "and sends no switch" 1 "$(sent 1 ftps_user_enabled)"

"$TESSEL_CLI" ftp account delete "$box" bob --yes
check "account delete --yes exits 0" 0 $?
check "no account is left" "[]" "$(ftp a)"
"$TESSEL_CLI" ftp account delete "$box" bob --yes 2>/dev/null
check "deleting an account the box lacks exits 2" 2 $?

"$TESSEL_CLI" ftp account add "$failing" carl 2>/dev/null
check "a command the box refuses every time exits 1" 1 $?
check "after the selection's 15 tries" 15 "$(sent 2 ftps_userid_set)"

finish
