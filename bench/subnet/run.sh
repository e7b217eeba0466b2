#!/usr/bin/env bash
# `tessel discover --subnet` over a /22 (1,022 host addresses) behind the test LAN's router, as a
# search by range is meant for, and the same range as the PC's own LAN, where every address
# without a host is asked for by ARP first: 70 simulated box addresses spread over the range
# (three tessel-sim namespaces serving 20, 30 and 20 consecutive addresses). Five timed runs of
# `discover --subnet 10.77.0.0/22 --wait 1 --json` in each: the goal is the sending time at the
# chosen rate (1,022 requests at 1,000 a second) plus 1 s, with every box found.
# Writes the section NAME ("subnet" unless given) of bench/README.md. Every step has a time limit;
# nothing leaves the test LAN's namespaces.
#
# usage: bench/subnet/run.sh [NAME]   (as root: the test LAN lives in network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo runs=5 section=${1:-subnet}

if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in network namespaces. Run: sudo bench/subnet/run.sh" >&2
    exit 77
fi
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
bench_programs
figures=$(mktemp)
trap 'rm -f "$figures" "$figures".*' EXIT

# On the PC: the timed runs, one line per run: tessel's milliseconds and the number of boxes found.
# shellcheck disable=SC2016 # expanded by the inner shell
measure='
for _ in $(seq "$RUNS"); do
    start=$(date +%s%N)
    "$TESSEL" discover --subnet 10.77.0.0/22 --wait 1 --json >"$OUT"
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(python3 -c "import json, sys; print(len(json.load(open(sys.argv[1]))))" "$OUT")"
done'

# measure_layout NAME BOX-OPTION [TESTLAN-OPTION...]: the timed runs with the three box
# namespaces placed by BOX-OPTION, into $figures.NAME.
measure_layout() {
    local name=$1 box=$2
    shift 2
    TESSEL_BUILD_DIR=$build RUNS=$runs TESSEL=$build/cli/tessel OUT=$figures.out timeout 300 \
        "$repo/scripts/testlan.sh" "$@" \
        "$box" "10.77.0.20/22*20 --no-web" "$box" "10.77.2.100/22*30 --no-web" "$box" "10.77.3.200/22*20 --no-web" \
        -- bash -c "$measure" >"$figures.$name"
}
measure_layout routed --routed-box --routed-lan 10.77.0.1/22
measure_layout own --box --pc 10.77.0.10/22

python3 - "$figures" "$(git -C "$repo" log -1 --format=%h)" >"$figures.md" <<'PY'
import statistics, sys
figures, commit = sys.argv[1], sys.argv[2]
def layout(name):
    rows = [line.split() for line in open(f"{figures}.{name}") if line.strip()]
    return sorted(int(t) / 1000 for t, _ in rows), sorted({int(n) for _, n in rows}), len(rows)
routed, own = layout("routed"), layout("own")
limit = 1022 / 1000 + 1
print(f"`bench/subnet/run.sh` on `{commit}`: `tessel discover --subnet 10.77.0.0/22 --wait 1 --json`, 70")
print(f"simulated box addresses spread over the /22, {routed[2]} runs each: behind the test LAN's router (the")
print("PC at 192.168.77.10/24), and as the PC's own LAN (the PC at 10.77.0.10/22).")
print()
print("| Figure | behind a router | the PC's own LAN |")
print("|---|---|---|")
print("| wall time, median (min-max) | " + " | ".join(
    f"{statistics.median(t):.3f} s ({t[0]:.3f}-{t[-1]:.3f} s)" for t, _, _ in (routed, own)) + " |")
print(f"| goal: 1,022 requests at 1,000 a second, plus 1 s | {limit:.3f} s | {limit:.3f} s |")
print("| boxes found in each run | " + " | ".join(f"{', '.join(map(str, f))} of 70" for _, f, _ in (routed, own)) + " |")
PY
mv "$figures.md" "$figures"
cat "$figures"
write_figures "$section" "$figures"
