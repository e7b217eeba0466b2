#!/usr/bin/env bash
# `tessel settings apply` of a file that changes five settings (group name, time zone, DHCP server,
# disk sleep time, FTP port) on 100 boxes at the default --jobs, against the same five
# `tessel set-...` commands run one after another per box. 100 boxes, one tessel-sim each on an
# address of its own, in a network namespace joined to one of the PC by a veth pair (both made here
# and removed at the end, even on failure). Each way runs a fixed number of rounds, apply taking
# the boxes from one set of values to the other and the commands back, so that both change all
# five every time; wall time and peak resident memory from /usr/bin/time. The password is a random one, passed in the
# environment only. Writes the "settings" section of bench/README.md. Every step has a time limit.
#
# usage: bench/settings/run.sh   (as root: the boxes live in network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo boxes=100 rounds=3 limit_s=300
readonly net=192.168.214 pc_address=192.168.214.250

if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in a network namespace. Run: sudo bench/settings/run.sh" >&2
    exit 77
fi
command -v ip >/dev/null || { echo "bench: 'ip' is missing (run scripts/setup.sh)" >&2; exit 69; }
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (package time)" >&2; exit 69; }
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
bench_programs
tessel=$build/cli/tessel sim=$build/sim/tessel-sim

start_box_lan settings "$pc_address"
add_box_addresses "$net" "$boxes"
for address in "${addresses[@]}"; do
    ip netns exec "$box_ns" "$sim" --address "$address" --no-discovery --ready-file "$work/ready.$address" \
        </dev/null >/dev/null 2>&1 &
    sims+=($!)
done
deadline=$((SECONDS + 60))
until [ "$(find "$work" -name 'ready.*' | wc -l)" -ge "$boxes" ]; do
    [ $SECONDS -lt $deadline ] || { echo "bench: the boxes were not ready within 60 s" >&2; exit 70; }
    sleep 0.2
done

in_pc() { ip netns exec "$pc_ns" timeout "$limit_s" "$@"; }

# The two sets of values a round takes the boxes to in turn: GROUP ZONE DHCP SLEEP PORT.
values=("OFFICE 9 enable 20 2121" "WORKGROUP 0 disable 30 21")
for set in 0 1; do
    read -r group zone dhcp sleep port <<<"${values[$set]}"
    printf 'format = 1\n[names]\nhost = "TESSEL"\ngroup = "%s"\n[time]\nzone = %s\n[dhcp_server]\nenabled = %s\n[disk]\nsleep_minutes = %s\n[ftp]\nport = %s\n' \
        "$group" "$zone" "$([ "$dhcp" = enable ] && echo true || echo false)" "$sleep" "$port" >"$work/set$set.toml"
done

measure() { # LABEL COMMAND...: the round's wall seconds and peak KiB, appended to $work/LABEL
    local label=$1
    shift
    in_pc /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null
    cat "$work/time" >>"$work/$label"
}
# The boxes start at the first set; each round the apply takes them to the second and the
# commands back to the first, so that both change all five every time.
in_pc "$tessel" settings apply "$work/set0.toml" "${addresses[@]}" -q >/dev/null
for _ in $(seq 1 "$rounds"); do
    measure apply "$tessel" settings apply "$work/set1.toml" "${addresses[@]}" -q
    # shellcheck disable=SC2086 # the five values, a word each
    measure loop bash "$here/one_by_one.sh" "$tessel" ${values[0]} "${addresses[@]}"
done

summary() { # LABEL: median wall seconds, highest peak memory
    sort -n "$work/$1" | awk '{ wall[NR] = $1; if ($2 > peak) peak = $2 }
        END { printf "%.2f s (median of %d), peak %.1f MiB", wall[int((NR + 1) / 2)], NR, peak / 1024 }'
}
apply_figures=$(summary apply) loop_figures=$(summary loop)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
# shellcheck disable=SC2016 # the backquotes are Markdown's
{
    printf 'Five settings changed on %s simulated boxes (`bench/settings/run.sh`, a %s build, %s rounds\n' "$boxes" "$build_type" "$rounds"
    printf 'each, every round changing all five on every box):\n\n'
    printf '| way | wall time, peak memory of tessel |\n|---|---|\n'
    printf '| `tessel settings apply FILE` the %s boxes, default --jobs | %s |\n' "$boxes" "$apply_figures"
    printf '| five `tessel set-...` commands per box, one after another | %s |\n' "$loop_figures"
} >"$work/figures.md"
cat "$work/figures.md"
write_figures settings "$work/figures.md"
