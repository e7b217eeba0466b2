#!/usr/bin/env bash
# A sandbox LAN of network namespaces: a switch (a bridge), a PC and simulated Tessel boxes.
# Runs one command on the PC and removes everything it made when that command ends, fails or is
# interrupted. Real broadcasts and real port 80 stay inside the sandbox; nothing is created in the
# machine's own namespace except the namespace handles.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/testlan.sh [--pc ADDRESS/PREFIX] [--box BOX]... [--keep-on-failure] -- COMMAND [ARGS...]

  --pc ADDRESS/PREFIX   the PC's address (default 192.168.77.10/24)
  --box BOX             one box namespace with one tessel-sim: ADDRESS/PREFIX[;sim options]
                        (a space may stand for the ";"); ADDRESS/PREFIX*N gives that namespace N
                        consecutive addresses, served by the same tessel-sim,
                        e.g. "10.77.1.1/16*250;--no-web"
  --random-password     the boxes get a fresh random password; COMMAND finds it in
                        TESSEL_SIM_PASSWORD (it is never printed or written to a file)
  --keep-on-failure     when COMMAND fails, keep the sandbox until Enter is pressed (to look around
                        with "ip netns exec")

COMMAND runs on the PC with TESSEL_LAN_ID, TESSEL_LAN_PC_NS, TESSEL_LAN_BOX_NS, TESSEL_LAN_BOXES and
TESSEL_LAN_LOGS set. The boxes' password, if any, comes from TESSEL_SIM_PASSWORD. Binaries are taken
from TESSEL_BUILD_DIR (default: build/ in the repository). Needs root; exits 77 otherwise.
EOF
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly repo
readonly ready_timeout_s=20
# Names of namespaces of runs that were killed before they could clean up, so the next run can.
readonly owner_dir=/run/tessel-lan

pc_address=192.168.77.10/24
box_args=()
keep_on_failure=false
random_password=false
while [ $# -gt 0 ]; do
    case $1 in
    --pc) pc_address=${2:?--pc needs ADDRESS/PREFIX}; shift 2 ;;
    --box) box_args+=("${2:?--box needs a BOX}"); shift 2 ;;
    --keep-on-failure) keep_on_failure=true; shift ;;
    --random-password) random_password=true; shift ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    *) echo "testlan: unknown option: $1" >&2; usage >&2; exit 64 ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "testlan: no COMMAND given" >&2
    usage >&2
    exit 64
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the test LAN needs root (it creates network namespaces); run it as root, e.g. with sudo." >&2
    exit 77
fi
command -v ip >/dev/null || { echo "testlan: 'ip' is missing (package iproute2)" >&2; exit 69; }

build_dir=${TESSEL_BUILD_DIR:-$repo/build}
sim=$build_dir/sim/tessel-sim
if [ ! -x "$sim" ]; then
    sim=$(find "$build_dir" -type f -name tessel-sim -perm -u+x 2>/dev/null | head -n 1)
fi
if [ -z "$sim" ] || [ ! -x "$sim" ]; then
    echo "testlan: tessel-sim not found under $build_dir; build first or set TESSEL_BUILD_DIR" >&2
    exit 69
fi
readonly move_address=$repo/scripts/lan-move-address.sh

# --- addresses -------------------------------------------------------------------------------

ip_to_int() {
    local IFS=. a b c d
    read -r a b c d <<<"$1"
    echo $(((a << 24) | (b << 16) | (c << 8) | d))
}
int_to_ip() {
    echo "$((($1 >> 24) & 255)).$((($1 >> 16) & 255)).$((($1 >> 8) & 255)).$(($1 & 255))"
}
valid_cidr() {
    [[ $1 =~ ^([0-9]{1,3}\.){3}[0-9]{1,3}/[0-9]{1,2}$ ]]
}

# --- clean-up --------------------------------------------------------------------------------

lan_id=""
namespaces=() # switch first, then PC, then boxes
sim_pids=()
command_pid=""
temp_dir=""

# The processes living in the given namespaces: only ever ones that this script started.
namespace_pids() {
    local ns
    for ns in "$@"; do
        ip netns pids "$ns" 2>/dev/null || true
    done
}

kill_namespace_processes() {
    local pids tries=20
    mapfile -t pids < <(namespace_pids "$@")
    [ ${#pids[@]} -gt 0 ] && kill -TERM "${pids[@]}" 2>/dev/null
    while [ $tries -gt 0 ]; do
        mapfile -t pids < <(namespace_pids "$@")
        [ ${#pids[@]} -eq 0 ] && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    # Stopped or stubborn ones.
    kill -KILL "${pids[@]}" 2>/dev/null || true
}

remove_namespaces() {
    kill_namespace_processes "$@"
    local ns
    for ns in "$@"; do
        ip netns del "$ns" 2>/dev/null || true
    done
}

# Namespaces left by a run that was killed outright (SIGKILL gives no chance to clean up).
sweep_abandoned_runs() {
    local owner pid
    [ -d "$owner_dir" ] || return 0
    for owner in "$owner_dir"/*.owner; do
        [ -e "$owner" ] || continue
        read -r pid <"$owner" || continue
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            continue
        fi
        mapfile -t abandoned < <(tail -n +2 "$owner")
        echo "testlan: removing namespaces of an earlier run that did not clean up: ${abandoned[*]}" >&2
        remove_namespaces "${abandoned[@]}"
        local id
        id=$(basename "$owner" .owner)
        rm -rf "/tmp/tessel-lan.$id".*
        rm -f "$owner"
    done
}

# shellcheck disable=SC2317 # called by the trap
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    if [ -n "$command_pid" ] && kill -0 "$command_pid" 2>/dev/null; then
        kill -TERM "$command_pid" 2>/dev/null || true
    fi
    if [ "$status" -ne 0 ] && [ -n "$temp_dir" ]; then
        local log
        for log in "$temp_dir"/logs/*.stderr.log; do
            [ -s "$log" ] || continue
            echo "testlan: the end of $(basename "$log"):" >&2
            tail -n 20 "$log" >&2
        done
    fi
    if $keep_on_failure && [ "$status" -ne 0 ] && [ ${#namespaces[@]} -gt 0 ] && [ -t 0 ]; then
        echo "testlan: COMMAND failed ($status); the LAN $lan_id is kept: namespaces ${namespaces[*]}," >&2
        echo "testlan: logs in $temp_dir. Press Enter to remove it all." >&2
        read -r _ || true
    fi
    remove_namespaces "${namespaces[@]}"
    [ -n "$temp_dir" ] && rm -rf "$temp_dir"
    [ -n "$lan_id" ] && rm -f "$owner_dir/$lan_id.owner"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- building the LAN ------------------------------------------------------------------------

if $random_password; then
    # Characters that need care on the wire: a colon, a space and bytes above 127.
    TESSEL_SIM_PASSWORD="Lan:$(od -An -N9 -tx1 /dev/urandom | tr -d ' \n') é!"
    export TESSEL_SIM_PASSWORD
fi

mkdir -p "$owner_dir"
sweep_abandoned_runs

lan_id=ts$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
readonly switch_ns=${lan_id}sw pc_ns=${lan_id}pc
temp_dir=$(mktemp -d "/tmp/tessel-lan.$lan_id.XXXX")
chmod 755 "$temp_dir"
logs=$temp_dir/logs
mkdir -p "$logs"

record_namespace() {
    namespaces+=("$1")
    { echo $$; printf '%s\n' "${namespaces[@]}"; } >"$owner_dir/$lan_id.owner"
}

new_namespace() {
    ip netns add "$1"
    record_namespace "$1"
    ip -n "$1" link set lo up
    # Only IPv4 is part of the test LAN; IPv6 would only add router and neighbour chatter.
    ip netns exec "$1" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
}

# Connects a namespace to the switch: "eth0" inside it, PORT on the bridge.
plug_in() {
    local ns=$1 port=$2
    ip -n "$switch_ns" link add "$port" type veth peer name eth0 netns "$ns"
    ip -n "$switch_ns" link set "$port" master br0 up
    # Moving the primary address away must not take the others with it.
    ip netns exec "$ns" sysctl -qw net.ipv4.conf.all.promote_secondaries=1 net.ipv4.conf.eth0.promote_secondaries=1
    ip -n "$ns" link set eth0 up
    ip -n "$ns" route add default dev eth0
}

new_namespace "$switch_ns"
ip -n "$switch_ns" link add br0 type bridge stp_state 0 forward_delay 0
ip -n "$switch_ns" link set br0 up

valid_cidr "$pc_address" || { echo "testlan: --pc wants ADDRESS/PREFIX, not: $pc_address" >&2; exit 64; }
new_namespace "$pc_ns"
plug_in "$pc_ns" pc
ip -n "$pc_ns" addr add "$pc_address" dev eth0

box_pattern='^([^[:space:];]*)[[:space:];]*(.*)$'
box_namespaces=()
box_addresses=()
ready_files=()
box_number=0
for box in "${box_args[@]}"; do
    box_number=$((box_number + 1))
    # A BOX that does not match (bytes that are not text in this locale, say) is named, quoted.
    if ! [[ $box =~ $box_pattern ]]; then
        printf 'testlan: --box wants ADDRESS/PREFIX[*COUNT][;options], not: %q\n' "$box" >&2
        exit 64
    fi
    network=${BASH_REMATCH[1]}
    # Options are split like a shell would, quotes included, without evaluating anything.
    mapfile -d '' -t sim_words < <(printf '%s' "${BASH_REMATCH[2]}" | xargs -r printf '%s\0')
    count=1
    if [[ $network == *"*"* ]]; then
        count=${network#*\*}
        network=${network%\**}
    fi
    if ! valid_cidr "$network" || ! [[ $count =~ ^[0-9]+$ ]] || [ "$count" -lt 1 ] || [ "$count" -gt 4000 ]; then
        echo "testlan: --box wants ADDRESS/PREFIX[*COUNT][;options], not: $box" >&2
        exit 64
    fi
    first=$(ip_to_int "${network%/*}")
    prefix=${network#*/}
    ns=${lan_id}b$box_number
    new_namespace "$ns"
    address_options=()
    for ((i = 0; i < count; i++)); do
        address_options+=(--address "$(int_to_ip $((first + i)))")
    done
    plug_in "$ns" "b$box_number"
    for ((i = 0; i < count; i++)); do
        echo "address add $(int_to_ip $((first + i)))/$prefix dev eth0"
    done | ip -n "$ns" -batch -
    box_namespaces+=("$ns")
    box_addresses+=("$(int_to_ip "$first")")
    ready=$temp_dir/box$box_number.ready
    ready_files+=("$ready")
    ip netns exec "$ns" "$sim" "${address_options[@]}" --ready-file "$ready" \
        --request-log "$logs/box$box_number.jsonl" --on-address-change "$move_address" "${sim_words[@]}" \
        </dev/null >"$logs/box$box_number.stderr.log" 2>&1 &
    sim_pids+=($!)
    # Ended by the clean-up through its namespace; no job report from the shell when that happens.
    disown $!
done

# Every box must have its sockets bound before the command may search for it.
deadline=$((SECONDS + ready_timeout_s))
for index in "${!ready_files[@]}"; do
    until [ -e "${ready_files[$index]}" ]; do
        if ! kill -0 "${sim_pids[$index]}" 2>/dev/null; then
            echo "testlan: the sim of box $((index + 1)) ended before it was ready" >&2
            exit 70
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "testlan: box $((index + 1)) not ready after ${ready_timeout_s} s" >&2
            exit 70
        fi
        sleep 0.05
    done
done

# --- the command -----------------------------------------------------------------------------

# In the background with wait, so an interrupt or a TERM cleans up at once; stdin stays the caller's.
ip netns exec "$pc_ns" env TESSEL_LAN_ID="$lan_id" TESSEL_LAN_PC_NS="$pc_ns" \
    TESSEL_LAN_BOX_NS="${box_namespaces[*]}" TESSEL_LAN_BOXES="${box_addresses[*]}" TESSEL_LAN_LOGS="$logs" \
    "$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
