#!/usr/bin/env bash
# Every `tessel` command family against every fault tessel-sim can play, one box per fault: each
# cell checks the exit status and that a failed command printed nothing on standard output (an
# `ftp show` that could not select an account prints its partial listing, marked). Cells run in
# parallel where the box does not change; each is bounded by `timeout`. With
# TESSEL_MATRIX_REPORT=FILE the statuses and wall times are written there as a markdown table.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cells"
head -c 8192 /dev/urandom >"$work/fw.bin"

# The boxes in the order of BOXES in tests/lan/CMakeLists.txt; the stopped box is an address of
# the LAN where nothing runs.
declare -A box=(
    [no-answer]=${lan_boxes[0]} [drip]=${lan_boxes[1]} [endless]=${lan_boxes[2]}
    [auth-no-html]=${lan_boxes[3]} [wrong-password]=${lan_boxes[4]} [fail-commands]=${lan_boxes[5]}
    [fail-first]=${lan_boxes[6]} [refuse-images]=${lan_boxes[7]} [max-image]=${lan_boxes[8]}
    [rebooting]=${lan_boxes[9]} [stopped]=192.168.77.199)
# Boxes that change with each command run their cells one after the other, in the table's order.
serial_faults="fail-first refuse-images max-image"
commands="login state set-names set-time set-ip set-language firmware folder-list disk-show disk-scan ftp-show reset reboot"

# fault: the expected exit status of each command, in the order of $commands. A box that drips or
# never ends its answer to an image still answered 200 without its result page (2); a restarting
# box resets the connection the image goes out on, as a box that cuts the transfer does (4). A
# command (or a whole image) that went out to a box that then gave no whole answer may have been
# taken: it is unconfirmed (7), never "no answer"; the commands that read the state page first stop
# there (3).
matrix='
no-answer      3 3 7 3 7 3 7 3 3 7 3 7 7
drip           3 3 7 3 7 3 2 3 3 7 3 7 7
endless        3 3 7 3 7 3 2 3 3 7 3 7 7
auth-no-html   1 1 1 1 1 1 1 1 1 1 1 1 1
wrong-password 1 1 1 1 1 1 1 1 1 1 1 1 1
fail-commands  0 0 1 1 1 1 0 0 0 1 0 1 1
fail-first     0 0 1 0 0 0 0 0 0 0 0 0 0
refuse-images  0 0 0 0 0 0 1 0 0 0 0 0 0
max-image      0 0 0 0 0 0 4 0 0 0 0 0 0
rebooting      3 3 7 3 7 3 4 3 3 7 3 7 7
stopped        3 3 3 3 3 3 3 3 3 3 3 3 3'

# run_cell FAULT COMMAND EXPECTED: runs the cell, records "status seconds stdout-bytes expected".
run_cell() {
    local fault=$1 command=$2 address=${box[$1]} password=$TESSEL_SIM_PASSWORD
    case $fault in auth-no-html | wrong-password) password=not-$TESSEL_SIM_PASSWORD ;; esac
    local -a line
    case $command in
    set-names) line=(set-names "$address" MATRIX WORKGROUP) ;;
    set-time) line=(set-time "$address" --zone 1) ;;
    set-ip) line=(set-ip "$address" static "$address" 255.255.255.0 192.168.77.1) ;;
    set-language) line=(set-language "$address" 1) ;;
    state) line=(state "$address" host_name) ;;
    firmware) line=(firmware "$address" "$work/fw.bin" --no-reboot) ;;
    folder-list) line=(folder list "$address") ;;
    disk-show) line=(disk show "$address") ;;
    disk-scan) line=(disk scan "$address") ;;
    ftp-show) line=(ftp show "$address") ;;
    reset) line=(reset "$address" --yes --wait) ;;
    reboot) line=(reboot "$address" --yes) ;;
    *) line=("$command" "$address") ;;
    esac
    local cell=$work/cells/$fault.$command start end status
    start=$(date +%s.%N)
    TESSEL_PASSWORD=$password timeout -k 2 150 "$TESSEL_CLI" "${line[@]}" </dev/null >"$cell.out" 2>"$cell.err"
    status=$?
    end=$(date +%s.%N)
    echo "$status $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }') $(wc -c <"$cell.out") $3" >"$cell"
}
export -f run_cell
export work TESSEL_SIM_PASSWORD TESSEL_CLI
export BOX_TABLE
BOX_TABLE=$(declare -p box)

read -ra command_list <<<"$commands"
mapfile -t faults < <(awk 'NF { print $1 }' <<<"$matrix")

cells_of() { # FAULT: "FAULT COMMAND EXPECTED" lines in the table's order
    local fault=$1 expected
    read -ra expected <<<"$(awk -v f="$fault" '$1 == f { $1 = ""; print }' <<<"$matrix")"
    local i=0
    for command in "${command_list[@]}"; do
        echo "$fault $command ${expected[$i]}"
        i=$((i + 1))
    done
}

# The rebooting box is sent its reboot first; its cells run while it is down.
TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD "$TESSEL_CLI" reboot "${box[rebooting]}" --yes >/dev/null 2>&1
check "the rebooting box took its reboot" 0 $?
wait_until "the rebooting box is quiet" 10 \
    bash -c "! TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD '$TESSEL_CLI' login '${box[rebooting]}' >/dev/null 2>&1"

# shellcheck disable=SC2016 # expanded by the shell xargs starts
parallel_cell='eval "$BOX_TABLE"; run_cell "$@"'
for fault in $serial_faults; do
    (cells_of "$fault" | while read -r f c e; do eval "$BOX_TABLE"; run_cell "$f" "$c" "$e"; done) &
done
for fault in "${faults[@]}"; do
    case " $serial_faults " in *" $fault "*) continue ;; esac
    cells_of "$fault"
done | xargs -P 12 -L 1 bash -c "$parallel_cell" _
wait

for fault in "${faults[@]}"; do
    for command in "${command_list[@]}"; do
        read -r status seconds out_bytes expected <"$work/cells/$fault.$command"
        check "$fault, $command: exit status" "$expected" "$status"
        if [ "$status" != 0 ] && ! { [ "$command" = ftp-show ] && [ "$status" = 1 ]; }; then
            check "$fault, $command: nothing on standard output" 0 "$out_bytes"
        fi
        [ "$status" = "$expected" ] || sed 's/^/    stderr: /' "$work/cells/$fault.$command.err"
    done
done

# On a terminal, a wait of many quick tries shows the wait line too, and it is erased before the
# outcome is told: the stopped box fails each connect within a second, the read's tries together
# take seconds. The terminal is a pseudo-terminal; what it got is compared whole.
on_terminal() { # WORDS...: what tessel wrote on its terminal, as Python writes bytes
    TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD python3 -c '
import os, pty, sys
pid, terminal = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
seen = b""
while True:
    try:
        chunk = os.read(terminal, 1024)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
os.waitpid(pid, 0)
print(repr(seen))
' "$TESSEL_CLI" "$@" </dev/null
}
stopped=${box[stopped]}
check "state on a terminal: the wait line, erased, then the outcome" \
    "b'\\r\\x1b[Kwaiting for $stopped: state page\\r\\x1b[K$stopped: no answer from the box\\r\\n'" \
    "$(on_terminal state "$stopped" host_name)"
check "login on a terminal: the wait line, erased, then the outcome" \
    "b'\\r\\x1b[Kwaiting for $stopped: login\\r\\x1b[K$stopped: no answer from the box\\r\\n'" \
    "$(on_terminal login "$stopped")"

if [ -n "${TESSEL_MATRIX_REPORT:-}" ]; then
    {
        printf '| fault |'
        printf ' %s |' "${command_list[@]}"
        printf '\n|---|'
        printf -- '---|%.0s' "${command_list[@]}"
        printf '\n'
        for fault in "${faults[@]}"; do
            printf '| %s |' "$fault"
            for command in "${command_list[@]}"; do
                read -r status seconds _ _ <"$work/cells/$fault.$command"
                printf ' %s (%.1f s) |' "$status" "$seconds"
            done
            printf '\n'
        done
    } >"$TESSEL_MATRIX_REPORT"
fi

finish
