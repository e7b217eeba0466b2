#!/usr/bin/env bash
# State pages as they grow: `tessel state` (every key of the page) against `curl` fetching the same
# page, with hyperfine, for pages of 64 KiB, 512 KiB and 4 MiB of distinct keys (the simulator's
# --state-padding). The 4 MiB page is the read's size bound less 1 KiB, so the reply with its
# header still fits. One tessel-sim per size, each on its own loopback address of a network
# namespace of its own (scripts/in-netns.sh). Both programs read the credentials from standard
# input (--password-stdin, curl -K -), so no password is on a command line. Writes the
# "state_size" section of bench/README.md. A fixed number of runs, each step with a time limit.
#
# usage: bench/state/run.sh   (as root: the boxes live in a network namespace)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo runs=15 limit_s=600
# Page size in bytes and the loopback address of its box.
readonly sizes=(65536 524288 4193280) addresses=(127.0.0.11 127.0.0.12 127.0.0.13)

# --- inside the namespace ------------------------------------------------------------------------
if [ "${1:-}" = --in-netns ]; then
    work=$2 build=$3
    TESSEL_SIM_PASSWORD=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    export TESSEL_SIM_PASSWORD
    sims=()
    trap 'kill "${sims[@]}" 2>/dev/null' EXIT
    fetch() { # ADDRESS: the state page, by curl
        printf 'user = "admin:%s"\n' "$TESSEL_SIM_PASSWORD" | curl -sf -K - "http://$1/utility_use.htm"
    }
    start_box() { # ADDRESS PADDING
        "$build/sim/tessel-sim" --address "$1" --no-discovery --state-padding "$2" 2>/dev/null &
        sims+=($!)
        for _ in $(seq 1 50); do
            fetch "$1" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "bench: the box at $1 did not answer" >&2
        return 1
    }
    # The plain page's size, so each padded page comes to its size.
    start_box 127.0.0.10 0
    plain=$(fetch 127.0.0.10 | wc -c)
    for i in "${!sizes[@]}"; do
        start_box "${addresses[$i]}" $((sizes[i] - plain))
        fetch "${addresses[$i]}" >"$work/page"
        echo "${sizes[$i]} $(wc -c <"$work/page") $(grep -c '^[A-Za-z0-9_]*="' "$work/page")" >>"$work/pages.txt"
    done
    for i in "${!sizes[@]}"; do
        address=${addresses[$i]}
        timeout "$limit_s" hyperfine --style none --warmup 2 --runs "$runs" \
            --export-json "$work/state-${sizes[$i]}.json" \
            -n tessel "printf '%s\n' \"\$TESSEL_SIM_PASSWORD\" | $build/cli/tessel state $address --password-stdin" \
            -n curl "printf 'user = \"admin:%s\"\n' \"\$TESSEL_SIM_PASSWORD\" | curl -sf -K - http://$address/utility_use.htm" \
            >/dev/null
    done
    exit 0
fi

# --- on the host ---------------------------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in a network namespace. Run: sudo bench/state/run.sh" >&2
    exit 77
fi
for tool in hyperfine curl python3; do
    command -v "$tool" >/dev/null || { echo "bench: '$tool' is missing (run scripts/setup.sh)" >&2; exit 69; }
done
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
build=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}}
bench_build "$build" tessel tessel-sim
work=$(mktemp -d /tmp/tessel-state-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$repo/scripts/in-netns.sh" "$here/run.sh" --in-netns "$work" "$build"

python3 - "$work" "$runs" "${sizes[@]}" >"$work/figures.md" <<'PY'
import json, os, sys
work, runs, sizes = sys.argv[1], int(sys.argv[2]), [int(s) for s in sys.argv[3:]]
served = {int(size): (int(length), int(keys))
          for size, length, keys in (line.split() for line in open(os.path.join(work, "pages.txt")))}
def label(size):
    return f"{size // 1024} KiB" if size < 1024 * 1024 else f"{size / 1024 / 1024:.1f} MiB"
ratios = {}
print(f"`tessel state` (every key) against `curl` fetching the same page; median of {runs} runs each.")
print()
print("| Page | keys | `tessel state` (median ms) | `curl` (median ms) | ratio |")
print("|---|---|---|---|---|")
for size in sizes:
    with open(os.path.join(work, f"state-{size}.json")) as f:
        medians = {r["command"]: r["median"] for r in json.load(f)["results"]}
    ratios[size] = medians["tessel"] / medians["curl"]
    length, keys = served[size]
    print(f"| {label(size)} ({length} bytes) | {keys} | {medians['tessel'] * 1000:.1f} | "
          f"{medians['curl'] * 1000:.1f} | {ratios[size]:.2f} |")
flat = max(ratios.values()) / min(ratios.values())
largest = ratios[sizes[-1]]
print()
print(f"Ratio from the smallest to the largest page: {flat:.2f} (goal at most 1.5: "
      f"{'met' if flat <= 1.5 else '**not met**'}); largest page {largest:.2f} × curl (goal at most 3: "
      f"{'met' if largest <= 3 else '**not met**'}).")
PY
cat "$work/figures.md"
write_figures state_size "$work/figures.md"
