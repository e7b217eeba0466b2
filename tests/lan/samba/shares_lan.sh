#!/usr/bin/env bash
# The box's shares as Samba serves them: the box runs Samba through its share-change program
# (scripts/lan-samba.sh following the box), and plain HTTP commands to the box create a folder,
# share it, set its password, rename it and stop sharing it; smbclient on the PC sees each change.
# Credentials go to curl and smbclient through standard input and the environment only.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lan/lan_lib.sh
. "$here/../lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the box needs a password (tessel_lan_test RANDOM_PASSWORD)}"
command -v smbclient >/dev/null || { echo "shares_lan: 'smbclient' is missing (scripts/setup.sh installs it)"; exit 1; }

box=${lan_boxes[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh share password of 12 bytes, with a blank and a byte above 127 among them.
share_password="S$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n') é"

url_encoded() { # reads the text on standard input
    python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.stdin.buffer.read()), end="")'
}

# Sends one command and prints the page the box sends us to. The whole request, the administrator's
# credentials and any share password in the query, goes to curl as its configuration on stdin.
send_command() { # QUERY (after the type; "@PASSWORD@" stands for the encoded share password)
    local query=${1//@PASSWORD@/$(printf '%s' "$share_password" | url_encoded)}
    printf 'user = "admin:%s"\nurl = "http://%s/nas.cgi?redirect=smb.htm&failure=fail.htm&type=%s"\n' \
        "$TESSEL_SIM_PASSWORD" "$box" "$query" |
        curl -s -K - -o /dev/null -w '%header{location}'
}

state_value() { # KEY
    printf 'user = "admin:%s"\nurl = "http://%s/utility_use.htm"\n' "$TESSEL_SIM_PASSWORD" "$box" |
        curl -s -K - | sed -n "s/^$1=\"\\(.*\\)\";\\r\$/\\1/p"
}

# smbclient as a PC user of any name; the password comes from PASSWD, as the PC sends it.
smb() { # PASSWORD SHARE SMB_COMMANDS
    (cd "$work" && PASSWD=$1 smbclient "//$box/$2" -U pc-user -c "$3" >"$work/smb.out" 2>&1)
    echo $?
}

disk=$(sed -n "s/^tessel-sim: $box keeps its folders in //p" "$TESSEL_LAN_LOGS/box1.stderr.log")
check "the box names its disk folder" yes "$([ -d "$disk" ] && echo yes || echo no)"

check "create the folder" /smb.htm "$(send_command "fm_mkdir_apply&folder=Songs&to_name=")"
check "the folder is a directory of the box's disk" yes "$([ -d "$disk/Songs" ] && echo yes || echo no)"
check "share it" /smb.htm "$(send_command "nas_apply&share_list=Songs&add=New")"
check "the box lists it as shared" '<option value="PUBLIC">PUBLIC</option><option value="Songs">Songs</option>' \
    "$(state_value allow_share)"
check "set its password" /smb.htm \
    "$(send_command "nas_mod&folder=Songs&password1=@PASSWORD@&password2=@PASSWORD@")"

printf 'la la la\n' >"$work/song.txt"
check "with its password the share takes a file" 0 "$(smb "$share_password" Songs "put song.txt")"
check "the file lands in the box's folder" "la la la" "$(cat "$disk/Songs/song.txt" 2>/dev/null)"
check "a wrong password is refused" 1 "$(smb "not-$share_password" Songs "ls")"
check "the refusal is about access" yes "$(grep -q "NT_STATUS_ACCESS_DENIED\|NT_STATUS_LOGON_FAILURE" \
    "$work/smb.out" && echo yes || echo no)"
check "the public folder needs no password" 0 "$(smb "" PUBLIC "ls")"

check "rename the shared folder" /smb.htm "$(send_command "fm_rename_apply&folder=Tunes&to_name=Songs")"
rm -f "$work/song.txt"
check "the share follows the rename, password and all" 0 "$(smb "$share_password" Tunes "get song.txt")"
check "and still holds the file" "la la la" "$(cat "$work/song.txt" 2>/dev/null)"
check "the old name is gone" 1 "$(smb "$share_password" Songs "ls")"

check "stop sharing it" /smb.htm "$(send_command "nas_apply&allow_share=Tunes&del=Remove")"
check "the box no longer lists it as shared" '<option value="PUBLIC">PUBLIC</option>' "$(state_value allow_share)"
check "the share is gone" 1 "$(smb "$share_password" Tunes "ls")"
check "Samba says there is no such share" yes \
    "$(grep -q "NT_STATUS_BAD_NETWORK_NAME" "$work/smb.out" && echo yes || echo no)"
check "the folder itself stays on the disk" "la la la" "$(cat "$disk/Tunes/song.txt" 2>/dev/null)"

check "no file of the test holds the share password" "" "$(grep -rlF -- "$share_password" "$work" 2>/dev/null)"
finish
