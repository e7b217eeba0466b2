#!/usr/bin/env bash
# `tessel discover --subnet` over a /22 (1,022 host addresses) behind the test LAN's router, as a
# search by range is meant for: 70 simulated box addresses spread over the range (three tessel-sim
# namespaces serving 20, 30 and 20 consecutive addresses). Five timed runs of `discover --subnet 10.77.0.0/22 --wait 1 --json`: the goal is the
# sending time at the chosen rate (1,022 requests at 1,000 a second) plus 1 s, with every box found.
# Writes the "subnet" section of bench/README.md. Every step has a time limit; nothing leaves the
# test LAN's namespaces.
#
# usage: bench/subnet/run.sh   (as root: the test LAN lives in network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo runs=5

if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in network namespaces. Run: sudo bench/subnet/run.sh" >&2
    exit 77
fi
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
build=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}}
[ -n "${TESSEL_BUILD_DIR:-}" ] || bench_build "$build" tessel tessel-sim
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT

# On the PC: the timed runs, one line per run: tessel's milliseconds and the number of boxes found.
# shellcheck disable=SC2016 # expanded by the inner shell
measure='
for _ in $(seq "$RUNS"); do
    start=$(date +%s%N)
    "$TESSEL" discover --subnet 10.77.0.0/22 --wait 1 --json >"$OUT"
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(python3 -c "import json, sys; print(len(json.load(open(sys.argv[1]))))" "$OUT")"
done'
TESSEL_BUILD_DIR=$build RUNS=$runs TESSEL=$build/cli/tessel OUT=$figures.out timeout 300 "$repo/scripts/testlan.sh" \
    --routed-lan 10.77.0.1/22 --routed-box "10.77.0.20/22*20 --no-web" \
    --routed-box "10.77.2.100/22*30 --no-web" --routed-box "10.77.3.200/22*20 --no-web" \
    -- bash -c "$measure" >"$figures.runs"

python3 - "$figures.runs" >"$figures" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
times = sorted(int(t) / 1000 for t, _ in rows)
found = sorted({int(n) for _, n in rows})
limit = 1022 / 1000 + 1
print("`bench/subnet/run.sh`: `tessel discover --subnet 10.77.0.0/22 --wait 1 --json` across the test")
print(f"LAN's router, 70 simulated box addresses spread over the /22, {len(rows)} runs.")
print()
print("| Figure | Value |")
print("|---|---|")
print(f"| wall time, median (min-max) | {statistics.median(times):.3f} s ({times[0]:.3f}-{times[-1]:.3f} s) |")
print(f"| goal: 1,022 requests at 1,000 a second, plus 1 s | {limit:.3f} s |")
print(f"| boxes found in each run | {', '.join(map(str, found))} of 70 |")
PY
cat "$figures"
write_figures subnet "$figures"
rm -f "$figures.runs" "$figures.out"
