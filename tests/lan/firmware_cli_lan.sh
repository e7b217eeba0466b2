#!/usr/bin/env bash
# `tessel firmware`, `reboot` and `reset` against boxes of the test LAN: one that takes images and
# restarts (silent for a few seconds, then found again), one that refuses every image, and one that
# cuts the connection of an image over 4 KiB. Images are made under a temporary folder.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
taker=${lan_boxes[0]} refuser=${lan_boxes[1]} cutter=${lan_boxes[2]}
head -c 200000 /dev/urandom >"$work/fw.bin"
image_sha=$(sha256sum "$work/fw.bin" | cut -d' ' -f1)

# The image size and hash the box logged for its last upload.
logged_image() {
    python3 -c '
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
uploads = [row for row in rows if row["method"] == "POST" and row["path"] == "/man.cgi"]
print(uploads[-1].get("image_size", "none"), uploads[-1].get("image_sha256", "none")) if uploads else print("no upload")
' "$TESSEL_LAN_LOGS/box$1.jsonl"
}
commands_sent() { # the maintenance commands the box received, in order
    python3 -c '
import json, sys
for line in open(sys.argv[1]):
    row = json.loads(line)
    if row["method"] == "GET" and row["path"] == "/man.cgi":
        print(row["query"].split("type=")[1].split("&")[0])
' "$TESSEL_LAN_LOGS/box$1.jsonl" | paste -sd' '
}
found() { "$TESSEL_CLI" discover --wait 1 --json | grep -c "\"$1\""; }

"$TESSEL_CLI" firmware "$taker" "$work/fw.bin" --no-reboot >/dev/null 2>&1
check "an accepted image exits 0" 0 $?
check "the box got the image whole" "200000 $image_sha" "$(logged_image 1)"
check "--no-reboot sends no reboot" "" "$(commands_sent 1)"

"$TESSEL_CLI" reboot "$taker" --yes >/dev/null 2>&1
check "reboot --yes exits 0" 0 $?
check "a rebooting box is not found" 0 "$(found "$taker")"
wait_until "the box answers its state page again" 20 "$TESSEL_CLI" login "$taker" >/dev/null 2>&1
check "the restarted box is found again" 1 "$(found "$taker")"

"$TESSEL_CLI" firmware "$taker" "$work/fw.bin" --wait >/dev/null 2>&1
check "firmware with its reboot and --wait exits 0" 0 $?
check "the accepted upload was followed by its one reboot" "reboot reboot" "$(commands_sent 1)"
check "after --wait the box is there" 1 "$(found "$taker")"

"$TESSEL_CLI" firmware "$refuser" "$work/fw.bin" >/dev/null 2>&1
check "a refused image exits 1" 1 $?
check "the refusing box got no reboot" "" "$(commands_sent 2)"

"$TESSEL_CLI" firmware "$cutter" "$work/fw.bin" >/dev/null 2>"$work/cut.err"
check "a cut transfer exits 4" 4 $?
check "the cut is told as a size too large" "Firmware Upload: Kernel Size is too large." "$(tail -1 "$work/cut.err")"

"$TESSEL_CLI" firmware 192.168.77.99 "$work/fw.bin" >/dev/null 2>&1
check "no box at the address exits 3" 3 $?

finish
