#!/usr/bin/env bash
# tessel.exe, run by Wine on the test LAN's PC, against two simulated boxes. Each command is also
# run by the Linux tessel against the second box, and the two boxes' request logs must hold the
# same requests: the Windows build speaks to a box byte for byte as the Linux one does (the
# Authorization value is redacted in the logs; the user and the check's outcome are compared).
# A third box takes connections and never answers (nor the search): both give up on it alike.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/../lan/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (scripts/testlan.sh --random-password)}"
: "${TESSEL_LINUX_CLI:?the Linux tessel, to compare against}"

export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
windows_box=${lan_boxes[0]} linux_box=${lan_boxes[1]} silent_box=${lan_boxes[2]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The requests of box N's log from line FIRST on, one per line, without what differs between two
# boxes or two clients by right: the Host header and the box's address in the Referer (each box's
# own), the User-Agent, and in an upload the multipart boundary (a time stamp) and with it the
# lengths (the image's file name is a Windows path on one side).
requests() {
    python3 -c '
import json, sys
log, first, address = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for row in [json.loads(line) for line in open(log) if line.strip()][first:]:
    headers = {k: v.replace(address, "BOX") for k, v in row["headers"].items() if k.lower() not in ("host", "user-agent")}
    body = row["body_size"]
    if row["method"] == "POST":
        headers["Content-Type"] = headers.get("Content-Type", "").split("boundary=")[0]
        headers.pop("Content-Length", None)
        body = "..."
    image = (row.get("image_size"), row.get("image_sha256"))
    print(row["method"], row["path"], row["query"], json.dumps(headers, sort_keys=True), body,
          row["auth_user"], row["auth"], image, row.get("version"))
' "$TESSEL_LAN_LOGS/box$1.jsonl" "$2" "${lan_boxes[$1 - 1]}"
}
lines_of() { wc -l <"$TESSEL_LAN_LOGS/box$1.jsonl"; }

# run_both DESCRIPTION ARGS...: the command against each box (BOX in ARGS stands for the box's
# address); both exit 0 and the boxes received the same requests.
run_both() {
    local description=$1
    shift
    local windows_from linux_from
    windows_from=$(lines_of 1) linux_from=$(lines_of 2)
    "$TESSEL_CLI" "${@/#BOX/$windows_box}" >"$work/windows.out" 2>"$work/windows.err"
    check "$description: tessel.exe exits 0" 0 $?
    "$TESSEL_LINUX_CLI" "${@/#BOX/$linux_box}" >"$work/linux.out" 2>"$work/linux.err"
    check "$description: tessel exits 0" 0 $?
    check "$description: the same requests" "$(requests 2 "$linux_from")" "$(requests 1 "$windows_from")"
    check "$description: the same output" "$(sed "s/$linux_box/BOX/g" "$work/linux.out")" \
        "$(sed "s/$windows_box/BOX/g" "$work/windows.out")"
}

version=$("$TESSEL_CLI" --version)
check "--version exits 0" 0 $?
check "--version names the version" "$("$TESSEL_LINUX_CLI" --version)" "$version"
echo "tessel.exe --version: $version"

"$TESSEL_CLI" discover --wait 2 --json >"$work/found.json"
check "discover --json exits 0" 0 $?
echo "tessel.exe discover --json:"
cat "$work/found.json"
check "discover finds both boxes, by the broadcast of Wine's adapter in the PC's namespace" \
    "$windows_box $linux_box" \
    "$(python3 -c 'import json, sys; print(" ".join(sorted(box["address"] for box in json.load(open(sys.argv[1])))))' "$work/found.json")"

run_both "login" login BOX
run_both "state" state BOX host_name
run_both "set-names" set-names BOX WINE-NAS WORKGROUP
run_both "folder create" folder create BOX films
run_both "ftp account add" ftp account add BOX bob

head -c 100000 /dev/urandom >"$work/fw.bin"
image_sha=$(sha256sum "$work/fw.bin" | cut -d' ' -f1)
windows_from=$(lines_of 1)
"$TESSEL_CLI" firmware "$windows_box" "$(winepath -w "$work/fw.bin" 2>/dev/null)" --no-reboot >/dev/null 2>&1
check "firmware exits 0" 0 $?
linux_from=$(lines_of 2)
"$TESSEL_LINUX_CLI" firmware "$linux_box" "$work/fw.bin" --no-reboot >/dev/null 2>&1
check "the Linux firmware upload exits 0" 0 $?
check "firmware: the same upload request, HTTP/1.0, the image whole" \
    "$(requests 2 "$linux_from")" "$(requests 1 "$windows_from")"
check "the image arrived whole" 1 "$(requests 1 "$windows_from" | grep -c "(100000, '$image_sha') HTTP/1.0")"

TESSEL_PASSWORD=wrong "$TESSEL_CLI" login "$windows_box" >/dev/null 2>&1
windows_status=$?
TESSEL_PASSWORD=wrong "$TESSEL_LINUX_CLI" login "$linux_box" >/dev/null 2>&1
check "a refused login exits as the Linux tessel does" $? "$windows_status"

# The transfer's own bound ends the wait; without it Wine's WinHTTP would wait for ever.
"$TESSEL_CLI" state "$silent_box" host_name >/dev/null 2>"$work/windows.err"
windows_status=$?
"$TESSEL_LINUX_CLI" state "$silent_box" host_name >/dev/null 2>"$work/linux.err"
check "a box that never answers: tessel.exe exits as the Linux tessel does" $? "$windows_status"
check "a box that never answers: the same message" "$(cat "$work/linux.err")" "$(cat "$work/windows.err")"
echo "tessel.exe state on a box that never answers: exit $windows_status, $(cat "$work/windows.err")"

finish
