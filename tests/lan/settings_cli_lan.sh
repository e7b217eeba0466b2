#!/usr/bin/env bash
# `tessel settings save` and `tessel settings diff` against boxes of the test LAN: the office box's
# settings are saved, compared with the box itself, with a spare box that is then set up by hand
# with tessel's own commands until it no longer differs, and with several boxes at once. The
# boxes' request logs tell which commands a compare sent. Passwords reach tessel through the
# environment only, and are never printed.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
office=${lan_boxes[0]} spare=${lan_boxes[1]} twin=${lan_boxes[2]}
ftp_password="F$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

commands_to() { # BOX_NUMBER: how many commands the box received so far
    grep -c '"path":"/nas.cgi"' "$TESSEL_LAN_LOGS/box$1.jsonl"
}

"$TESSEL_CLI" ftp account add "$office" bob >/dev/null
TESSEL_NEW_PASSWORD=$ftp_password "$TESSEL_CLI" ftp account set "$office" bob --password >/dev/null
"$TESSEL_CLI" ftp account folders "$office" bob --add PHOTOS >/dev/null

"$TESSEL_CLI" settings save "$office" --output "$work/office.toml" -q
check "save exits 0" 0 $?
"$TESSEL_CLI" settings save "$office" >"$work/again.toml"
check "the same box gives the same file, byte for byte" "same" \
    "$(cmp -s "$work/office.toml" "$work/again.toml" && echo same)"
check "the file holds no password" "0" "$(grep -c -F "$ftp_password" "$work/office.toml")"
check "the file has the box's names, language, folders and account" \
    'host = "NAS-OFFICE"|group = "WORKGROUP"|name = "English"|name = "PHOTOS"|name = "bob"|folders = ["PHOTOS"]' \
    "$(grep -E '^(host|group|name|folders) = ' "$work/office.toml" | grep -v PUBLIC | paste -sd '|')"

"$TESSEL_CLI" settings save "$office" --output "$work/secret.toml" --with-secrets 2>"$work/secret.err"
check "save --with-secrets exits 0" 0 $?
check "the secret file is its owner's alone" 600 "$(stat -c %a "$work/secret.toml")"
check "and holds the account's password" 1 "$(grep -c -F "password = \"$ftp_password\"" "$work/secret.toml")"
check "which standard error says" "$work/secret.toml holds the FTP accounts' passwords in clear; only its owner may read it" \
    "$(head -n 1 "$work/secret.err")"

output=$("$TESSEL_CLI" settings diff "$work/office.toml" "$office")
check "diff against the box it was saved from exits 0" 0 $?
check "and prints nothing" "" "$output"

output=$("$TESSEL_CLI" settings diff "$work/office.toml" "$spare")
check "diff against the spare box exits 1" 1 $?
check "and tells each setting that differs, with both values" \
    'names.host: file "NAS-OFFICE", box "SPARE"
names.group: file "WORKGROUP", box "HOME"
folder "PHOTOS": file present, box absent
ftp_account "bob": file present, box absent' "$output"

# The spare set up by hand, as the file says, with tessel's own commands.
"$TESSEL_CLI" set-names "$spare" NAS-OFFICE WORKGROUP >/dev/null
"$TESSEL_CLI" folder create "$spare" PHOTOS >/dev/null
"$TESSEL_CLI" folder share "$spare" PHOTOS >/dev/null
"$TESSEL_CLI" ftp account add "$spare" bob >/dev/null
output=$("$TESSEL_CLI" settings diff "$work/secret.toml" "$spare")
check "a half set-up spare still differs" 1 $?
check "in the account's folders and password, the password not shown" \
    'ftp_account "bob".folders: file ["PHOTOS"], box []
ftp_account "bob".password: the file'\''s and the box'\''s differ (passwords are not shown)' "$output"
TESSEL_NEW_PASSWORD=$ftp_password "$TESSEL_CLI" ftp account set "$spare" bob --password >/dev/null
"$TESSEL_CLI" ftp account folders "$spare" bob --add PHOTOS >/dev/null
output=$("$TESSEL_CLI" settings diff "$work/secret.toml" "$spare")
check "once set up, the spare does not differ" "0 " "$? $output"

sed 's/^host = .*/hots = "NAS-OFFICE"/' "$work/office.toml" >"$work/typo.toml"
line=$(grep -n '^hots' "$work/typo.toml" | cut -d: -f1)
before=$(wc -l <"$TESSEL_LAN_LOGS/box1.jsonl")
"$TESSEL_CLI" settings diff "$work/typo.toml" "$office" 2>"$work/typo.err"
check "a typo'd key exits 2" 2 $?
check "with its line and column" "$work/typo.toml: line $line, column 1: unknown key 'hots' in [names]" \
    "$(cat "$work/typo.err")"
check "and the box is not asked" "$before" "$(wc -l <"$TESSEL_LAN_LOGS/box1.jsonl")"

printf 'format = 1\n[names]\ngroup = "WORKGROUP"\n[[ftp_account]]\nname = "bob"\nenabled = true\n' >"$work/part.toml"
sent=$(commands_to 1)
output=$("$TESSEL_CLI" settings diff "$work/part.toml" "$office" "$spare" "$twin" --jobs 2)
check "several boxes at once: one of them differs, exit 1" 1 $?
check "a result per box, after its address" "$twin: ftp_account \"bob\": file present, box absent" "$output"
check "a file without account details sends the box no command" "$sent" "$(commands_to 1)"

finish
