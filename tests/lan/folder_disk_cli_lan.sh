#!/usr/bin/env bash
# `tessel folder` and `tessel disk` against a box of the test LAN: a folder is created, renamed,
# shared, given a share password, unshared and deleted; the disk gets a sleep time, a followed scan,
# its messages cleared and a format. The listings are read back after every step. Share passwords
# are made fresh here and reach tessel through the environment or standard input only.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the box needs a password (tessel_lan_test RANDOM_PASSWORD)}"

export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
box=${lan_boxes[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
share_password="S$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"

folders() { # the folders, a "*" after each shared one
    "$TESSEL_CLI" folder list "$box" --json |
        python3 -c 'import json, sys; print(" ".join(f["name"] + "*" * f["shared"] for f in json.load(sys.stdin)))'
}
disk() { # EXPRESSION on the parsed `disk show --json`, printed
    "$TESSEL_CLI" disk show "$box" --json | python3 -c "import json, sys; d = json.load(sys.stdin); print($1)"
}
commands_of() { # TYPE: how many commands of that type the box received
    python3 -c '
import json, sys
print(sum(1 for line in open(sys.argv[1])
          if json.loads(line)["path"] == "/nas.cgi" and "type=" + sys.argv[2] + "&" in json.loads(line)["query"] + "&"))
' "$TESSEL_LAN_LOGS/box1.jsonl" "$1"
}

check "the box starts with its two folders" "music PUBLIC*" "$(folders)"

"$TESSEL_CLI" folder create "$box" " films "
check "create exits 0" 0 $?
check "the new folder is listed, trimmed" "music PUBLIC* films" "$(folders)"
"$TESSEL_CLI" folder create "$box" films 2>/dev/null
check "a name the box already has is refused by the box: exit 1" 1 $?

"$TESSEL_CLI" folder rename "$box" films movies
check "rename exits 0" 0 $?
check "the folder has its new name" "music PUBLIC* movies" "$(folders)"

"$TESSEL_CLI" folder share "$box" movies
check "share exits 0" 0 $?
check "the folder is shared" "music PUBLIC* movies*" "$(folders)"

TESSEL_NEW_PASSWORD=$share_password "$TESSEL_CLI" folder password "$box" movies
check "a share password from TESSEL_NEW_PASSWORD exits 0" 0 $?
printf '%s\n%s\n' "$TESSEL_SIM_PASSWORD" "$share_password" |
    env -u TESSEL_PASSWORD "$TESSEL_CLI" folder password "$box" movies --password-stdin
check "login and share password on standard input exit 0" 0 $?
TESSEL_NEW_PASSWORD="${share_password}xxxxxx" "$TESSEL_CLI" folder password "$box" movies 2>/dev/null
check "a share password over 12 bytes exits 2" 2 $?
check "two share passwords reached the box" 2 "$(commands_of nas_mod)"

"$TESSEL_CLI" folder unshare "$box" movies
check "unshare exits 0" 0 $?
check "the folder is no longer shared" "music PUBLIC* movies" "$(folders)"

"$TESSEL_CLI" folder delete "$box" movies --yes
check "delete --yes exits 0" 0 $?
check "the folder is gone" "music PUBLIC*" "$(folders)"

"$TESSEL_CLI" disk sleep "$box" 30
check "sleep 30 exits 0" 0 $?
check "the box sleeps after 30 minutes" 30 "$(disk 'd["sleep_minutes"]')"

"$TESSEL_CLI" disk scan "$box" --follow --timeout 60 >"$work/scan.out"
check "scan --follow exits 0" 0 $?
check "it printed the running scan first" "Scanning TESSEL-HDD-500G, please wait ..." "$(head -1 "$work/scan.out")"
check "and the result last" "Free space count was wrong, 4 MB." "$(tail -1 "$work/scan.out")"
check "the result is listed" "Scan of TESSEL-HDD-500G finished." "$(disk 'd["scan_result"][0]')"
check "with messages to clear" True "$(disk 'd["scan_messages"]')"

"$TESSEL_CLI" disk clear "$box"
check "clear exits 0" 0 $?
check "no messages are left" "False []" "$(disk 'd["scan_messages"], d["scan_result"]')"
"$TESSEL_CLI" disk clear "$box" >/dev/null
check "clear with nothing to clear exits 0" 0 $?
check "and sends nothing" 1 "$(commands_of ide_fixdisk_start)"

"$TESSEL_CLI" disk format "$box" --yes
check "format --yes exits 0" 0 $?
check "the formatted disk has no folders" "" "$(folders)"

finish
