#!/usr/bin/env bash
# The console's command round trip: from the start of a "Set" handler to the page filled again,
# against libcurl doing the same command GET and one state-page GET (bench/console/console_bench),
# with tessel-sim on loopback in a network namespace of its own. Writes the "console" section of
# bench/README.md. A fixed number of runs and a time limit.
#
# usage: bench/console/run.sh   (as root; bench/run.sh runs it with the other benchmarks)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"

readonly runs=60 address=127.0.0.2

if [ "$(id -u)" -ne 0 ]; then
    echo "The console benchmark needs root: the box runs in a network namespace. Run: sudo $0" >&2
    exit 77
fi

build_dir=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}}
bench_build "$build_dir" console_bench tessel-sim

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# A password for this run alone, handed on in the environment only.
TESSEL_SIM_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
export TESSEL_SIM_PASSWORD

echo "console: $runs command round trips against as many curl pairs"
# shellcheck disable=SC2016
timeout 300 unshare --net -- bash -c '
    set -euo pipefail
    sim=$1 address=$2 results=$3 bench=$4 runs=$5
    ip link set lo up
    "$sim" --address "$address" --no-discovery --ready-file "$results/ready" 2>"$results/sim.log" &
    sim_pid=$!
    trap "kill $sim_pid 2>/dev/null || true" EXIT
    for _ in $(seq 100); do
        [ -f "$results/ready" ] && break
        sleep 0.05
    done
    QT_QPA_PLATFORM=offscreen "$bench" "$address" "$runs" >"$results/console.json"
' console-bench "$build_dir/sim/tessel-sim" "$address" "$results" "$build_dir/bench/console/console_bench" "$runs"

python3 - "$results/console.json" >"$results/figures.md" <<'PY'
import datetime, json, os, sys

with open(sys.argv[1]) as f:
    m = json.load(f)
pause = m["pause_ms"]
# The page read pauses once more before its first try, as every read of the state page does.
pauses = 2 * pause
goal = pause + 1.3 * m["curl_ms"]
met = "yes" if m["set_ms"] <= goal and m["filled_runs"] == m["runs"] else "**no**"
print(f"Measured {datetime.date.today().isoformat()} on {os.cpu_count()} cores; box: tessel-sim on loopback in a "
      f"network namespace; median of {m['runs']} turns.")
print()
print("| Benchmark | Measured | Goal | Met |")
print("|---|---|---|---|")
print(f"| Command round trip, host-name \"Set\" → Status page filled again, vs libcurl: command GET + state-page GET "
      f"| {m['set_ms']:.1f} ms vs {m['curl_ms']:.2f} ms; without the two fixed {pause} ms pauses "
      f"(after the command, before the page read's first try) {m['set_ms'] - pauses:.2f} ms = "
      f"{(m['set_ms'] - pauses) / m['curl_ms']:.2f} × curl "
      f"| ≤ {pause} ms + 1.3 × curl = {goal:.1f} ms | {met} |")
PY
write_figures console "$results/figures.md"
cat "$results/figures.md"
