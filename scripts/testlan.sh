#!/usr/bin/env bash
# A sandbox LAN of network namespaces: a switch (a bridge), a PC and simulated Tessel boxes; and
# when asked, a second LAN on the PC's second adapter and a third LAN behind a router, and a slow,
# lossy link between the PC and its LAN.
# Runs one command on the PC and removes everything it made when that command ends, fails or is
# interrupted. Real broadcasts and real port 80 stay inside the sandbox; nothing is created in the
# machine's own namespace except the namespace handles.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/testlan.sh [--pc ADDRESS/PREFIX] [--box BOX]... [--pc2 ADDRESS/PREFIX [--box2 BOX]...]
                          [--routed-box BOX]... [--pc-link DELAY[+JITTER][,LOSS]]
                          [--keep-on-failure] -- COMMAND [ARGS...]

  --pc ADDRESS/PREFIX   the PC's address on LAN 1, its eth0 (default 192.168.77.10/24)
  --box BOX             one box namespace on LAN 1 with one tessel-sim: ADDRESS/PREFIX[;sim options]
                        (a space may stand for the ";"); ADDRESS/PREFIX*N gives that namespace N
                        consecutive addresses, served by the same tessel-sim,
                        e.g. "10.77.1.1/16*250;--no-web"
  --pc2 ADDRESS/PREFIX  gives the PC a second adapter, eth1, on a LAN 2 of its own
  --box2 BOX            a box on LAN 2 (needs --pc2), BOX as for --box
  --routed-box BOX      a box on LAN 3, which the PC reaches only through a router on LAN 1; the
                        box's address must lie in the --routed-lan subnet
  --router ADDRESS/PREFIX
                        with --routed-box: the router's address on LAN 1 (default: the last
                        address of the PC's subnet before its broadcast address, 192.168.77.254/24
                        by default)
  --routed-lan ADDRESS/PREFIX
                        with --routed-box: the router's address on LAN 3 and with it LAN 3's
                        subnet (default 10.77.3.1/24); the PC has a route to it through the router
  --pc-link DELAY[+JITTER][,LOSS]
                        the PC's eth0 reaches LAN 1 through a wire that holds every frame DELAY
                        ms (give or take up to JITTER ms, in order) and loses LOSS percent of them,
                        each way: a vde_switch hub on a tap at each end and a wirefilter between
                        them (package vde2). The PC and the hosts of LAN 1 know each other's
                        hardware addresses from the start, so a lost ARP packet costs nothing;
                        addresses where no host is are still asked for. E.g. 50,5 or 100+20
  --random-password     the boxes get a fresh random password; COMMAND finds it in
                        TESSEL_SIM_PASSWORD (it is never printed or written to a file)
  --keep-on-failure     when COMMAND fails, keep the sandbox until Enter is pressed (to look around
                        with "ip netns exec")

COMMAND runs on the PC with these set:
  TESSEL_LAN_ID, TESSEL_LAN_PC_NS, TESSEL_LAN_LOGS
  TESSEL_LAN_BOXES, TESSEL_LAN_BOX_NS     the --box boxes: first address, namespace
  TESSEL_LAN2_BOXES, TESSEL_LAN2_BOX_NS   the --box2 boxes
  TESSEL_LAN_ROUTED_BOXES, TESSEL_LAN_ROUTED_BOX_NS
                                          the --routed-box boxes
  TESSEL_LAN_ROUTED_CIDR                  LAN 3's subnet, e.g. 10.77.3.0/24 (empty: no router)
  TESSEL_LAN_ROUTER, TESSEL_LAN_ROUTER_NS the router's LAN 1 address and namespace (or empty)
Box N's request log is TESSEL_LAN_LOGS/boxN.jsonl (and what it printed boxN.stderr.log), N
counting from 1 over the --box boxes, then the --box2 boxes, then the --routed-box boxes, each in
the order given. Broadcasts stay on their LAN: the router forwards only unicast. The boxes'
password, if any, comes from TESSEL_SIM_PASSWORD. Binaries are taken from TESSEL_BUILD_DIR
(default: build/ in the repository). Needs root; exits 77 otherwise.
EOF
}

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly repo
readonly ready_timeout_s=20
# Names of namespaces of runs that were killed before they could clean up, so the next run can.
readonly owner_dir=/run/tessel-lan

pc_address=192.168.77.10/24
pc2_address=""
router_address=""
routed_lan_address=10.77.3.1/24
box_args=()
box2_args=()
routed_box_args=()
keep_on_failure=false
random_password=false
pc_link=""
while [ $# -gt 0 ]; do
    case $1 in
    --pc) pc_address=${2:?--pc needs ADDRESS/PREFIX}; shift 2 ;;
    --box) box_args+=("${2:?--box needs a BOX}"); shift 2 ;;
    --pc2) pc2_address=${2:?--pc2 needs ADDRESS/PREFIX}; shift 2 ;;
    --box2) box2_args+=("${2:?--box2 needs a BOX}"); shift 2 ;;
    --routed-box) routed_box_args+=("${2:?--routed-box needs a BOX}"); shift 2 ;;
    --router) router_address=${2:?--router needs ADDRESS/PREFIX}; shift 2 ;;
    --routed-lan) routed_lan_address=${2:?--routed-lan needs ADDRESS/PREFIX}; shift 2 ;;
    --keep-on-failure) keep_on_failure=true; shift ;;
    --random-password) random_password=true; shift ;;
    --pc-link) pc_link=${2:?--pc-link needs DELAY[+JITTER][,LOSS]}; shift 2 ;;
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
    [[ $1 =~ ^([0-9]{1,3}\.){3}[0-9]{1,3}/[0-9]{1,2}$ ]] && [ "${1#*/}" -le 32 ]
}
# The first address of ADDRESS/PREFIX's subnet, as a number.
network_int() {
    local prefix=${1#*/}
    echo $(($(ip_to_int "${1%/*}") & ((0xffffffff << (32 - prefix)) & 0xffffffff)))
}
# Whether ADDRESS (no prefix) lies in the subnet of ADDRESS/PREFIX.
in_subnet() {
    local prefix=${2#*/}
    [ "$(network_int "$1/$prefix")" -eq "$(network_int "$2")" ]
}

# The LANs beyond the first, checked before anything is made.
valid_cidr "$pc_address" || { echo "testlan: --pc wants ADDRESS/PREFIX, not: $pc_address" >&2; exit 64; }
if [ -n "$pc2_address" ] && ! valid_cidr "$pc2_address"; then
    echo "testlan: --pc2 wants ADDRESS/PREFIX, not: $pc2_address" >&2
    exit 64
fi
if [ ${#box2_args[@]} -gt 0 ] && [ -z "$pc2_address" ]; then
    echo "testlan: --box2 puts a box on the PC's second LAN, which needs --pc2" >&2
    exit 64
fi
link_delay="" link_loss=0
if [ -n "$pc_link" ]; then
    if ! [[ $pc_link =~ ^([0-9]+(\+[0-9]+)?)(,([0-9]+(\.[0-9]+)?))?$ ]]; then
        echo "testlan: --pc-link wants DELAY[+JITTER][,LOSS] (milliseconds, percent), not: $pc_link" >&2
        exit 64
    fi
    link_delay=${BASH_REMATCH[1]}
    link_loss=${BASH_REMATCH[4]:-0}
    for tool in vde_switch wirefilter; do
        command -v "$tool" >/dev/null || { echo "testlan: '$tool' is missing (package vde2)" >&2; exit 69; }
    done
fi
routed_cidr=""
if [ ${#routed_box_args[@]} -gt 0 ]; then
    if [ -z "$router_address" ]; then
        pc_prefix=${pc_address#*/}
        if [ "$pc_prefix" -gt 30 ]; then
            echo "testlan: the PC's subnet has no room for the router; give --router" >&2
            exit 64
        fi
        router_int=$(($(network_int "$pc_address") + (1 << (32 - pc_prefix)) - 2))
        router_address=$(int_to_ip "$router_int")/$pc_prefix
    fi
    if ! valid_cidr "$router_address" || ! in_subnet "${router_address%/*}" "$pc_address"; then
        echo "testlan: --router wants an ADDRESS/PREFIX in the PC's subnet, not: $router_address" >&2
        exit 64
    fi
    if [ "${router_address%/*}" = "${pc_address%/*}" ]; then
        echo "testlan: the router cannot have the PC's address: $router_address" >&2
        exit 64
    fi
    if ! valid_cidr "$routed_lan_address" || in_subnet "${routed_lan_address%/*}" "$pc_address" ||
        { [ -n "$pc2_address" ] && in_subnet "${routed_lan_address%/*}" "$pc2_address"; }; then
        echo "testlan: --routed-lan wants an ADDRESS/PREFIX outside the PC's subnets, not: $routed_lan_address" >&2
        exit 64
    fi
    routed_cidr=$(int_to_ip "$(network_int "$routed_lan_address")")/${routed_lan_address#*/}
fi

# --- clean-up --------------------------------------------------------------------------------

lan_id=""
namespaces=() # switch first, then PC, then the router if any, then boxes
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
    # A new namespace may take forwarding over from the machine's; only the router forwards.
    ip netns exec "$1" sysctl -qw net.ipv4.ip_forward=0
}

# Connects a namespace to one of the switch's bridges: DEVICE inside it, PORT on the bridge.
plug_in() {
    local ns=$1 port=$2 bridge=${3:-br0} device=${4:-eth0}
    ip -n "$switch_ns" link add "$port" type veth peer name "$device" netns "$ns"
    ip -n "$switch_ns" link set "$port" master "$bridge" up
    # Moving the primary address away must not take the others with it.
    ip netns exec "$ns" sysctl -qw net.ipv4.conf.all.promote_secondaries=1 "net.ipv4.conf.$device.promote_secondaries=1"
    ip -n "$ns" link set "$device" up
}

# One bridge per LAN, all in the switch's namespace, which has no address and does not route, so
# nothing crosses from one LAN to another except through the router.
new_namespace "$switch_ns"
for bridge in br0 ${pc2_address:+br1} ${routed_cidr:+br2}; do
    ip -n "$switch_ns" link add "$bridge" type bridge stp_state 0 forward_delay 0
    ip -n "$switch_ns" link set "$bridge" up
done

# The PC's end of the lossy wire: a hub on a tap that becomes the PC's eth0, a hub on a tap in
# LAN 1's bridge, and the wirefilter joining the two hubs. All three run in the switch's namespace,
# so the clean-up ends them with everything else.
plug_in_through_wire() {
    local ns=$1 wire=$temp_dir/wire
    mkdir -p "$wire"
    ip netns exec "$switch_ns" vde_switch --hub --daemon --sock "$wire/pc" --pidfile "$wire/pc.pid" --tap pc
    ip netns exec "$switch_ns" vde_switch --hub --daemon --sock "$wire/lan" --pidfile "$wire/lan.pid" --tap lan
    ip netns exec "$switch_ns" wirefilter --daemon --pidfile "$wire/filter.pid" -v "$wire/pc:$wire/lan" \
        -d "$link_delay" -l "$link_loss"
    ip -n "$switch_ns" link set lan master br0 up
    ip -n "$switch_ns" link set pc netns "$ns"
    ip -n "$ns" link set pc name eth0
    ip netns exec "$ns" sysctl -qw net.ipv4.conf.all.promote_secondaries=1 net.ipv4.conf.eth0.promote_secondaries=1
    ip -n "$ns" link set eth0 up
}

# The hardware addresses of the PC and of every host of LAN 1, told to each other for good.
introduce_to_pc() {
    local pc_mac ns mac address
    pc_mac=$(ip -n "$pc_ns" -o link show eth0 | grep -o 'link/ether [0-9a-f:]*' | cut -d' ' -f2)
    for ns in "$@"; do
        mac=$(ip -n "$ns" -o link show eth0 | grep -o 'link/ether [0-9a-f:]*' | cut -d' ' -f2)
        ip -n "$ns" neigh replace "${pc_address%/*}" lladdr "$pc_mac" dev eth0 nud permanent
        ip -n "$ns" -o -4 addr show dev eth0 | awk '{ split($4, a, "/"); print a[1] }' | while read -r address; do
            echo "neigh replace $address lladdr $mac dev eth0 nud permanent"
        done | ip -n "$pc_ns" -batch -
    done
}

new_namespace "$pc_ns"
if [ -n "$pc_link" ]; then
    plug_in_through_wire "$pc_ns"
else
    plug_in "$pc_ns" pc
fi
ip -n "$pc_ns" addr add "$pc_address" dev eth0
# LAN 1 takes everything else, the limited broadcast included.
ip -n "$pc_ns" route add default dev eth0
if [ -n "$pc2_address" ]; then
    plug_in "$pc_ns" pc2 br1 eth1
    ip -n "$pc_ns" addr add "$pc2_address" dev eth1
fi

router_ns=""
if [ -n "$routed_cidr" ]; then
    router_ns=${lan_id}rt
    new_namespace "$router_ns"
    plug_in "$router_ns" rt1 br0 eth0
    ip -n "$router_ns" addr add "$router_address" dev eth0
    plug_in "$router_ns" rt3 br2 eth1
    ip -n "$router_ns" addr add "$routed_lan_address" dev eth1
    # Unicast only: a router passes no broadcast on, limited or directed.
    ip netns exec "$router_ns" sysctl -qw net.ipv4.ip_forward=1
    ip -n "$pc_ns" route add "$routed_cidr" via "${router_address%/*}" dev eth0
fi

box_pattern='^([^[:space:];]*)[[:space:];]*(.*)$'
box_namespaces=()
box_addresses=()
box2_namespaces=()
box2_addresses=()
routed_box_namespaces=()
routed_box_addresses=()
ready_files=()
box_number=0

# start_box OPTION BOX BRIDGE: a box namespace on BRIDGE's LAN with its tessel-sim, numbered next;
# sets started_ns and started_address (its first address). Boxes behind the router send
# everything through it; the others reach every address on their own LAN, as a box does that
# answers a PC of another subnet.
start_box() {
    local option=$1 box=$2 bridge=$3
    box_number=$((box_number + 1))
    # A BOX that does not match (bytes that are not text in this locale, say) is named, quoted.
    if ! [[ $box =~ $box_pattern ]]; then
        printf 'testlan: %s wants ADDRESS/PREFIX[*COUNT][;options], not: %q\n' "$option" "$box" >&2
        exit 64
    fi
    local network=${BASH_REMATCH[1]} sim_words
    # Options are split like a shell would, quotes included, without evaluating anything.
    mapfile -d '' -t sim_words < <(printf '%s' "${BASH_REMATCH[2]}" | xargs -r printf '%s\0')
    local count=1
    if [[ $network == *"*"* ]]; then
        count=${network#*\*}
        network=${network%\**}
    fi
    if ! valid_cidr "$network" || ! [[ $count =~ ^[0-9]+$ ]] || [ "$count" -lt 1 ] || [ "$count" -gt 4000 ]; then
        echo "testlan: $option wants ADDRESS/PREFIX[*COUNT][;options], not: $box" >&2
        exit 64
    fi
    if [ "$bridge" = br2 ] && ! in_subnet "${network%/*}" "$routed_lan_address"; then
        echo "testlan: $option wants an address in the routed LAN $routed_cidr, not: $box" >&2
        exit 64
    fi
    local first prefix=${network#*/} ns=${lan_id}b$box_number address_options=() i
    first=$(ip_to_int "${network%/*}")
    new_namespace "$ns"
    for ((i = 0; i < count; i++)); do
        address_options+=(--address "$(int_to_ip $((first + i)))")
    done
    plug_in "$ns" "b$box_number" "$bridge"
    for ((i = 0; i < count; i++)); do
        echo "address add $(int_to_ip $((first + i)))/$prefix dev eth0"
    done | ip -n "$ns" -batch -
    if [ "$bridge" = br2 ]; then
        ip -n "$ns" route add default via "${routed_lan_address%/*}" dev eth0
    else
        ip -n "$ns" route add default dev eth0
    fi
    started_ns=$ns
    started_address=$(int_to_ip "$first")
    local ready=$temp_dir/box$box_number.ready
    ready_files+=("$ready")
    ip netns exec "$ns" "$sim" "${address_options[@]}" --ready-file "$ready" \
        --request-log "$logs/box$box_number.jsonl" --on-address-change "$move_address" "${sim_words[@]}" \
        </dev/null >"$logs/box$box_number.stderr.log" 2>&1 &
    sim_pids+=($!)
    # Ended by the clean-up through its namespace; no job report from the shell when that happens.
    disown $!
}

for box in "${box_args[@]}"; do
    start_box --box "$box" br0
    box_namespaces+=("$started_ns")
    box_addresses+=("$started_address")
done
for box in "${box2_args[@]}"; do
    start_box --box2 "$box" br1
    box2_namespaces+=("$started_ns")
    box2_addresses+=("$started_address")
done
for box in "${routed_box_args[@]}"; do
    start_box --routed-box "$box" br2
    routed_box_namespaces+=("$started_ns")
    routed_box_addresses+=("$started_address")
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

if [ -n "$pc_link" ]; then
    introduce_to_pc "${box_namespaces[@]}" ${router_ns:+"$router_ns"}
fi

# --- the command -----------------------------------------------------------------------------

# In the background with wait, so an interrupt or a TERM cleans up at once; stdin stays the caller's.
ip netns exec "$pc_ns" env TESSEL_LAN_ID="$lan_id" TESSEL_LAN_PC_NS="$pc_ns" \
    TESSEL_LAN_BOX_NS="${box_namespaces[*]}" TESSEL_LAN_BOXES="${box_addresses[*]}" TESSEL_LAN_LOGS="$logs" \
    TESSEL_LAN2_BOX_NS="${box2_namespaces[*]}" TESSEL_LAN2_BOXES="${box2_addresses[*]}" \
    TESSEL_LAN_ROUTED_BOX_NS="${routed_box_namespaces[*]}" TESSEL_LAN_ROUTED_BOXES="${routed_box_addresses[*]}" \
    TESSEL_LAN_ROUTED_CIDR="$routed_cidr" TESSEL_LAN_ROUTER="${router_address%/*}" TESSEL_LAN_ROUTER_NS="$router_ns" \
    "$@" <&0 &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
