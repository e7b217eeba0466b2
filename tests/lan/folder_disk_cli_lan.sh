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

# Values the windows' fields and checks would not let through: each is refused with its status
# and the box's request log shows no command for it (the page reads a check needs are no command).
commands_sent() {
    python3 -c 'import json, sys; print(sum(1 for line in open(sys.argv[1]) if json.loads(line)["path"].endswith(".cgi")))' \
        "$TESSEL_LAN_LOGS/box1.jsonl"
}
refused() { # STATUS NEW_PASSWORD WORDS...: the command exits STATUS and sends the box nothing
    local expected=$1 new_password=$2 before status
    shift 2
    before=$(commands_sent)
    TESSEL_NEW_PASSWORD=$new_password "$TESSEL_CLI" "$@" </dev/null >/dev/null 2>"$work/refused.err"
    status=$?
    check "$* exits $expected and sends nothing" "$expected $before" "$status $(commands_sent)"
}
long_password="P$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
refused 2 "" set-names "$box" ABCDEFGHIJKLMNOPQRSTUVWXYZ WORKGROUP
refused 2 "" set-names "$box" "BAD NAME" WORKGROUP
check "the refusal quotes the name" 1 "$(grep -c "Host Name 'BAD NAME'" "$work/refused.err")"
refused 2 "" set-time "$box" --date 2026/02/31
refused 2 "" set-time "$box" --time 25:00:00
refused 2 "" set-ip "$box" static 192.168.77.300 255.255.255.0 192.168.77.1
refused 2 "" set-ip "$box" static 192.168.77.61 255.255.255.0000 192.168.77.1
refused 2 "" set-language "$box" 99
refused 2 "$long_password" set-password "$box"
refused 64 "" set-dhcp-server "$box" maybe
refused 2 "" folder create "$box" "two words"
refused 2 "" folder rename "$box" music a.b
refused 2 "" folder delete "$box" nothing --yes
refused 2 "$share_password" folder password "$box" music
refused 2 "$long_password" folder password "$box" PUBLIC
refused 2 "" disk sleep "$box" 4
refused 2 "" disk sleep "$box" 005
refused 2 "" ftp server "$box" --enable --port 1024
refused 2 "" ftp anonymous "$box" --home nothing
refused 2 "" ftp account add "$box" b.b
refused 2 "" ftp account delete "$box" nobody --yes

"$TESSEL_CLI" disk format "$box" --yes
check "format --yes exits 0" 0 $?
check "the formatted disk has no folders" "" "$(folders)"

finish
