#!/usr/bin/env bash
# Drive mapping against real SMB shares. Each box of the test LAN also runs Samba in its namespace:
# the first speaks SMB2/3 with PUBLIC and the password share MUSIC, the second only SMB1 (NT1), and
# the third serves whatever its simulator shares, changed through the console. The fourth runs no
# Samba: it answers, but refuses every SMB connection.
# The PC side is a desktop session of its own (session bus, GVfs daemons started on demand, an
# unlocked keyring) with its home in a temporary folder.
#
# usage (through tessel_lan_test): samba_lan.sh MOUNT_LAN_TEST
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)

if [ "${1:-}" != --in-session ]; then
    # shellcheck source=tests/lan/lan_lib.sh
    . "$here/../lan_lib.sh"
    : "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"
    export TESSEL_MOUNT_LAN_TEST=${1:?usage: samba_lan.sh MOUNT_LAN_TEST}
    for tool in smbd gnome-keyring-daemon gio /usr/libexec/gvfsd-smb; do
        command -v "$tool" >/dev/null || { echo "samba_lan: '$tool' is missing (scripts/setup.sh installs it)"; exit 1; }
    done

    work=$(mktemp -d)
    chmod 755 "$work"
    samba_pids=()
    # shellcheck disable=SC2317 # called by the trap
    cleanup() {
        [ ${#samba_pids[@]} -eq 0 ] || kill "${samba_pids[@]}" 2>/dev/null
        rm -rf "$work"
    }
    trap cleanup EXIT

    start_samba() { # BOX_INDEX OPTIONS...
        local index=$1 pid
        shift
        pid=$(TESSEL_SHARE_PASSWORD=$TESSEL_SIM_PASSWORD ip netns exec "${lan_box_namespaces[$index]}" \
            "$repo/scripts/lan-samba.sh" --dir "$work/box$index" --address "${lan_boxes[$index]}" \
            --time-limit 200 "$@") || exit 1
        samba_pids+=("$pid")
    }
    start_samba 0 --share PUBLIC --password-share MUSIC
    start_samba 1 --share PUBLIC --nt1-only

    # The third box's Samba follows its shares (tessel-sim --on-share-change).
    following_disk=$(sed -n "s/^tessel-sim: ${lan_boxes[2]} keeps its folders in //p" "$TESSEL_LAN_LOGS/box3.stderr.log")
    PATH=$(dirname "$TESSEL_CLI"):$PATH TESSEL_SMB2_BOX=${lan_boxes[0]} TESSEL_NT1_BOX=${lan_boxes[1]} \
        TESSEL_FOLLOWING_BOX=${lan_boxes[2]} TESSEL_FOLLOWING_DISK=$following_disk \
        TESSEL_REFUSING_BOX=${lan_boxes[3]} \
        "$repo/scripts/desktop-session.sh" "$work" "$0" --in-session 2>"$work/session.log"
    status=$?
    # The daemons' chatter goes to the log; it is shown only when something failed.
    [ "$status" -eq 0 ] || tail -n 40 "$work/session.log"

    # The password went to Samba and the keyring only: no file of the run holds it in the clear.
    leaks=$(grep -rlF -- "$TESSEL_SIM_PASSWORD" "$work" 2>/dev/null)
    check "no file holds the share password in the clear" "" "$leaks"
    [ "$status" -eq 0 ] || failures=$((failures + 1))
    finish
fi

# --- inside the desktop session ----------------------------------------------------------------

# shellcheck source=tests/lan/lan_lib.sh
. "$here/../lan_lib.sh"
links=$XDG_DATA_HOME/scan-tessel/drives
box=$TESSEL_SMB2_BOX
old_box=$TESSEL_NT1_BOX
refusing_box=$TESSEL_REFUSING_BOX

# The keyring unlocks with a throw-away password of its own, given on its standard input.
head -c 18 /dev/urandom | base64 | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null

mount_with() { # ARGS...: status and the first line of the messages
    "$TESSEL_CLI" mount "$@" </dev/null >"$HOME/mount.out" 2>&1
    echo "$?|$(head -n 1 "$HOME/mount.out")"
}

"$TESSEL_MOUNT_LAN_TEST"
check "the window maps the shares (mount_lan_test)" 0 $?

# "Reconnect at logon" left an autostart entry that maps the drive again with the keyring's password.
entry=$XDG_CONFIG_HOME/autostart/scan-tessel-drive-Y.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "the logon entry runs tessel mount" "tessel mount --letter Y --reconnect -- $box MUSIC" "$exec_line"
gio mount -u "smb://$box/MUSIC"
check "the share is unmounted before the next logon" "" "$(cat "$links/Y/readme.txt" 2>/dev/null)"
(unset TESSEL_PASSWORD && setsid bash -c "$exec_line" </dev/null >"$HOME/logon.out" 2>&1)
check "at logon the entry maps the share again without asking" 0 $?
check "the remembered drive is readable" "MUSIC on $box" "$(cat "$links/Y/readme.txt" 2>/dev/null)"

# The letter in either case; one outside D to Z is a usage error before any box is asked.
check "a folder the box does not have" \
    "2|\\\\$box\\NOPE: The resource name is invalid, or the named resource cannot be located. (code 67)" \
    "$(mount_with "$box" NOPE --letter w)"
check "the failure is told in one line" 1 "$(wc -l <"$HOME/mount.out")"
check "a letter before D" "64|tessel mount: --letter takes a drive letter from D to Z" \
    "$(mount_with "$box" PUBLIC --letter c)"
# A box that answers but serves no SMB: the network is there, the share is not.
check "a box that refuses SMB" \
    "2|\\\\$refusing_box\\PUBLIC: The resource name is invalid, or the named resource cannot be located. (code 67)" \
    "$(mount_with "$refusing_box" PUBLIC --letter W)"
check "the refusal is told in one line" 1 "$(wc -l <"$HOME/mount.out")"
"$TESSEL_CLI" --verbose mount "$refusing_box" PUBLIC --letter W </dev/null >"$HOME/mount.out" 2>&1
check "--verbose adds the system's own words" "Connection refused" "$(sed -n '2s/.*: //p' "$HOME/mount.out")"
# An address of the LAN that nobody holds: the box went away.
check "a box that went away" "3|\\\\192.168.77.99\\PUBLIC: No network. (code 1222)" \
    "$(mount_with 192.168.77.99 PUBLIC --letter W)"
check "without the session's GVfs daemons" \
    "70|\\\\$box\\PUBLIC: A network component has not started. (code 1203)" \
    "$(unset DBUS_SESSION_BUS_ADDRESS && mount_with "$box" PUBLIC --letter W)"

# A box that speaks only SMB1: refused as the PC's Samba client refuses it, with a pointer to what
# the user may allow; allowed for this user, it maps.
check "an SMB1-only box is refused" \
    "2|\\\\$old_box\\PUBLIC: A network-specific error occurred. (code 1208)" "$(mount_with "$old_box" PUBLIC)"
grep -q "SMB1" "$HOME/mount.out"
check "the refusal names SMB1" 0 $?
mkdir -p "$HOME/.smb"
printf '[global]\n   client min protocol = NT1\n' >"$HOME/.smb/smb.conf"
check "an SMB1-only box maps once SMB1 is allowed" "0|X: \\\\$old_box\\PUBLIC: Remote Device Connected" \
    "$(mount_with "$old_box" PUBLIC)"
check "the SMB1 drive is readable" "PUBLIC on $old_box" "$(cat "$links/X/readme.txt" 2>/dev/null)"
rm -rf "$HOME/.smb"

for share in "$box/PUBLIC" "$box/MUSIC" "$old_box/PUBLIC"; do
    gio mount -u "smb://$share" 2>/dev/null
done
finish
