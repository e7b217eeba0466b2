#!/usr/bin/env bash
# `tessel settings apply` against boxes of the test LAN: the office box's settings saved and applied
# to a spare, which then does not differ and has the office's state but for its address; a second
# apply and a dry run send no changing command; a file edited by hand; a box that refuses every
# command, and one that refuses its third; several boxes at once. The boxes' request logs tell which commands were sent.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
office=${lan_boxes[0]} spare=${lan_boxes[1]} refusing=${lan_boxes[2]} refusing_third=${lan_boxes[3]}
many=("${lan_boxes[@]:4}")
ftp_password="F$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

changes_to() { # BOX_NUMBER: how many changing commands the box received so far (not a selection)
    grep '"path":"/nas.cgi"' "$TESSEL_LAN_LOGS/box$1.jsonl" | grep -vc 'type=ftps_userid_set'
}
commands_to() { # BOX_NUMBER: how many commands the box received so far
    grep -c '"path":"/nas.cgi"' "$TESSEL_LAN_LOGS/box$1.jsonl"
}
commands_and_answers() { # BOX_NUMBER: each command the box received, by its type, then the page it
    # sent the browser to
    grep -v '"path":"/utility_use.htm"' "$TESSEL_LAN_LOGS/box$1.jsonl" | grep -o '"path":"[^"]*","query":"[^"]*' |
        sed -E 's/.*type=([a-z_]+).*/\1/; s/^"path":"\/([^"]*)".*/\1/' | paste -sd' '
}
state_but_address() { # BOX: the box's state page without its address, clock, free space and the
    # account last selected on it
    "$TESSEL_CLI" state "$1" --plain |
        grep -vE '^(ip|submask|gateway|pdns|sdns|mac|sntp_time|sntp_day|free_size|ftps_account|ftps_att|ftps_share_list)'
}

"$TESSEL_CLI" folder create "$office" MEDIA >/dev/null
"$TESSEL_CLI" ftp account add "$office" bob >/dev/null
TESSEL_NEW_PASSWORD=$ftp_password "$TESSEL_CLI" ftp account set "$office" bob --password >/dev/null
"$TESSEL_CLI" ftp account folders "$office" bob --add PHOTOS >/dev/null
"$TESSEL_CLI" disk sleep "$office" 30 >/dev/null
"$TESSEL_CLI" settings save "$office" --output "$work/office.toml" --with-secrets 2>/dev/null
check "the office box is saved" 0 $?

sent=$(commands_to 2)
output=$("$TESSEL_CLI" settings apply "$work/office.toml" "$spare" --dry-run)
check "a dry run exits 0" 0 $?
check "and sends the box no command" "$sent" "$(commands_to 2)"
check "it prints the plan: names last" 'would change: names.host: "SPARE" -> "NAS-OFFICE"' "$(tail -n 2 <<<"$output" | head -n 1)"

output=$("$TESSEL_CLI" settings apply "$work/office.toml" "$spare")
check "apply to the spare exits 0" 0 $?
check "it reports each setting it changed" 'changed: names.host: "SPARE" -> "NAS-OFFICE"' \
    "$(grep -F 'names.host' <<<"$output")"
check "and the folder it created" 'changed: folder "MEDIA": absent -> present' "$(grep -F 'folder "MEDIA":' <<<"$output")"
output=$("$TESSEL_CLI" settings diff "$work/office.toml" "$spare")
check "diff then tells no difference" "0 " "$? $output"
check "the spare's state is the office's but for the address" "$(state_but_address "$office")" \
    "$(state_but_address "$spare")"

sent=$(changes_to 2)
output=$("$TESSEL_CLI" settings apply "$work/office.toml" "$spare")
check "a second apply exits 0 and prints nothing" "0 " "$? $output"
check "and sends no changing command" "$sent" "$(changes_to 2)"

# Edited by hand: a value changed, a setting removed.
sed -e 's/^sleep_minutes = .*/sleep_minutes = 10/' -e '/^group = /d' "$work/office.toml" >"$work/edited.toml"
"$TESSEL_CLI" set-names "$spare" NAS-OFFICE OTHERS >/dev/null
output=$("$TESSEL_CLI" settings apply "$work/edited.toml" "$spare")
check "an edited file changes what it says" "0 changed: disk.sleep_minutes: 30 -> 10" "$? $output"
check "and leaves the group it no longer names" 'OTHERS' "$("$TESSEL_CLI" state "$spare" group_name --plain | cut -f2)"

sed 's/^sleep_minutes = .*/sleep_minutes = 9999/' "$work/office.toml" >"$work/wrong.toml"
sent=$(changes_to 2)
"$TESSEL_CLI" settings apply "$work/wrong.toml" "$spare" 2>"$work/wrong.err" >/dev/null
check "a value the console refuses exits 2" 2 $?
check "and sends no changing command" "$sent" "$(changes_to 2)"
sed 's/^host = /hots = /' "$work/office.toml" >"$work/typo.toml"
line=$(grep -n '^hots' "$work/typo.toml" | cut -d: -f1)
"$TESSEL_CLI" settings apply "$work/typo.toml" "$spare" 2>"$work/typo.err"
check "a typo'd key is refused with its line" "2 $work/typo.toml: line $line, column 1: unknown key 'hots' in [names]" \
    "$? $(cat "$work/typo.err")"

output=$("$TESSEL_CLI" settings apply "$work/office.toml" "$refusing" 2>"$work/refused.err")
check "a box that refuses the commands stops its apply" 1 $?
check "after its first command" "stopped: command 1 of" "$(grep -o 'stopped: command 1 of' "$work/refused.err")"
check "which the report tells as not done, each setting" "0" "$(grep -vc '^not done: ' <<<"$output")"
check "and its log shows that one command only, with its tries" "1" \
    "$(grep '"path":"/nas.cgi"' "$TESSEL_LAN_LOGS/box3.jsonl" | sed 's/"time":[^,]*,//' | sort -u | wc -l)"

# Three settings, one command each; the box takes the first two and refuses the third.
printf 'format = 1\n[names]\nhost = "NAS-THIRD"\n[dhcp_server]\nenabled = true\n[disk]\nsleep_minutes = 20\n' \
    >"$work/three.toml"
output=$("$TESSEL_CLI" settings apply "$work/three.toml" "$refusing_third" 2>"$work/third.err")
check "a box that refuses its third command stops its apply" 1 $?
check "and says so" "stopped: command 3 of 3 was not taken" "$(grep -o 'stopped: command 3 of 3 was not taken' "$work/third.err")"
check "the report: two done, the third not" "done: disk.sleep_minutes: 15 -> 20
done: dhcp_server.enabled: false -> true
not done: names.host: \"TESSEL\" -> \"NAS-THIRD\"" "$output"
check "as its log shows: two commands taken, the third answered with the failure page" \
    "ide_set sto.htm dhcps_apply status.htm cifs_config_apply fail.htm" "$(commands_and_answers 4)"
output=$("$TESSEL_CLI" settings diff "$work/three.toml" "$refusing_third")
check "and diff tells only the setting not done" '1 names.host: file "NAS-THIRD", box "TESSEL"' "$? $output"

printf 'format = 1\n[names]\ngroup = "OFFICE"\n[disk]\nsleep_minutes = 20\n' >"$work/part.toml"
output=$("$TESSEL_CLI" settings apply "$work/part.toml" "${many[@]}" --jobs 2)
check "several boxes at once exit 0" 0 $?
check "a result per box, after its address" "${#many[@]}" "$(grep -c ': changed: disk.sleep_minutes' <<<"$output")"
for box in "${many[@]}"; do
    check "$box has the file's group" OFFICE "$("$TESSEL_CLI" state "$box" group_name --plain | cut -f2)"
done

finish
