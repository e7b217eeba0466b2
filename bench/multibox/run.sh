#!/usr/bin/env bash
# `tessel state` over many boxes at once: 100 boxes, one tessel-sim each on an address of its own,
# in a network namespace of boxes joined to a namespace of the PC by one veth pair (both made here
# and removed at the end, even on failure). Timed with hyperfine: one box's `tessel state`, the 100
# boxes named on the command line (--jobs 1, the default, 8), `tessel state --all` with one box and
# with the 100 boxes answering the search (each run collects answers for the search's 3 s), and a
# shell loop of 100 single-box runs. Peak resident memory of tessel with /usr/bin/time. The
# password is a random one, passed in the environment only. Writes the "multibox" section of
# bench/README.md. Every step has a time limit.
#
# usage: bench/multibox/run.sh   (as root: the boxes live in network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo boxes=100 runs=20 search_runs=5 limit_s=300
readonly net=192.168.213 pc_address=192.168.213.250

if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in a network namespace. Run: sudo bench/multibox/run.sh" >&2
    exit 77
fi
for tool in hyperfine python3 ip; do
    command -v "$tool" >/dev/null || { echo "bench: '$tool' is missing (run scripts/setup.sh)" >&2; exit 69; }
done
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (package time)" >&2; exit 69; }
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
bench_programs
tessel=$build/cli/tessel sim=$build/sim/tessel-sim

start_box_lan multibox "$pc_address"
add_box_addresses "$net" "$boxes"

in_pc() { ip netns exec "$pc_ns" "$@"; }

start_box() { # ADDRESS
    ip netns exec "$box_ns" "$sim" --address "$1" --ready-file "$work/ready.$1" </dev/null >/dev/null 2>&1 &
    sims+=($!)
}
await_boxes() { # COUNT: every started box has bound its sockets
    local deadline=$((SECONDS + 60))
    until [ "$(find "$work" -name 'ready.*' | wc -l)" -ge "$1" ]; do
        [ $SECONDS -lt $deadline ] || { echo "bench: the boxes were not ready within 60 s" >&2; exit 70; }
        sleep 0.1
    done
}

time_runs() { # NAME RUNS COMMAND: hyperfine's JSON in $work/NAME.json
    local name=$1 count=$2
    shift 2
    in_pc timeout "$limit_s" hyperfine --style none --warmup 1 --runs "$count" -i \
        --export-json "$work/$name.json" -n "$name" "$*" >/dev/null
}

peak_kib() { # COMMAND...: the peak resident memory of the command, KiB
    in_pc /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/peak"
}

# One box first: the single-box runs and the search that finds only it.
first=${addresses[0]}
start_box "$first"
await_boxes 1
time_runs one "$runs" "$tessel state $first"
time_runs all_one "$search_runs" "$tessel state --all"
peak_one=$(peak_kib "$tessel" state "$first")

for address in "${addresses[@]:1}"; do
    start_box "$address"
done
await_boxes "$boxes"
sim_kib=0
for pid in "${sims[@]}"; do
    sim_kib=$((sim_kib + $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)))
done

listed="${addresses[*]}"
in_pc "$tessel" state "${addresses[@]}" host_name >"$work/listed.out" 2>"$work/listed.err" || true
answered=$(grep -c ': host_name=' "$work/listed.out" || true)
in_pc "$tessel" state --all host_name >"$work/all.out" 2>"$work/all.err" || true
found=$(grep -c ': host_name=' "$work/all.out" || true)

time_runs listed_1 "$runs" "$tessel state --jobs 1 $listed"
time_runs listed "$runs" "$tessel state $listed"
time_runs listed_8 "$runs" "$tessel state --jobs 8 $listed"
time_runs all "$search_runs" "$tessel state --all"
time_runs loop 3 "for a in $listed; do $tessel state \$a >/dev/null; done"
peak_listed=$(peak_kib "$tessel" state "${addresses[@]}")
peak_all=$(peak_kib "$tessel" state --all)

python3 - "$work" "$boxes" "$runs" "$search_runs" "$answered" "$found" "$peak_one" "$peak_listed" \
    "$peak_all" "$sim_kib" "$(nproc)" >"$work/figures.md" <<'PY'
import json, os, sys
work = sys.argv[1]
boxes, runs, search_runs, answered, found = (int(a) for a in sys.argv[2:7])
peak_one, peak_listed, peak_all, sim_kib, cores = (int(a) for a in sys.argv[7:12])
def median(name):
    with open(os.path.join(work, name + ".json")) as f:
        return json.load(f)["results"][0]["median"] * 1000
one, all_one = median("one"), median("all_one")
rows = [
    ("one box: `tessel state A`", one, runs, None),
    (f"{boxes} boxes named: `tessel state A1 … A{boxes} --jobs 1`", median("listed_1"), runs, one),
    (f"{boxes} boxes named: `tessel state A1 … A{boxes}` (default --jobs 4)", median("listed"), runs, one),
    (f"{boxes} boxes named: `tessel state A1 … A{boxes} --jobs 8`", median("listed_8"), runs, one),
    (f"{boxes} boxes, a shell loop of one-box `tessel state`", median("loop"), 3, one),
    ("one box answers: `tessel state --all`", all_one, search_runs, None),
    (f"{boxes} boxes answer: `tessel state --all` (default --jobs 4)", median("all"), search_runs, all_one),
]
print(f"Measured with {cores} cores; {boxes} boxes, one `tessel-sim` each ({sim_kib // 1024} MiB resident "
      f"in all), in a network namespace joined to the PC's by a veth pair. `--all` collects the search's "
      f"answers for 3 s, as `tessel discover` does. Of {boxes} boxes, {answered} answered when named and "
      f"{found} were found and answered with `--all`.")
print()
print("| Run | median ms (runs) | × its one-box run |")
print("|---|---|---|")
for name, ms, count, base in rows:
    print(f"| {name} | {ms:.1f} ({count}) | {'' if base is None else f'{ms / base:.2f}'} |")
listed_ratio = median("listed") / one
all_ratio = median("all") / all_one
print()
print(f"Goal: {boxes} boxes at most 3 × one box. Named boxes: {listed_ratio:.2f} × `tessel state A` "
      f"({'met' if listed_ratio <= 3 else '**not met**'}); `--all`: {all_ratio:.2f} × `--all` with one box "
      f"({'met' if all_ratio <= 3 else '**not met**'}); against one box's `tessel state A` `--all` "
      f"takes {median('all') / one:.0f} ×, almost all of it the search's 3 s.")
print()
print(f"Peak resident memory of `tessel`: one box {peak_one} KiB, {boxes} boxes named {peak_listed} KiB, "
      f"`--all` over {boxes} boxes {peak_all} KiB.")
PY
cat "$work/figures.md"
write_figures multibox "$work/figures.md"
