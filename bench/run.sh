#!/usr/bin/env bash
# Runs every benchmark on the test LAN (scripts/testlan.sh) and writes the figures into
# bench/README.md; then runs bench/*/run.sh, each of which writes its own section the same way
# (write_figures in bench/lib.sh). Every step has a fixed number of runs and a time limit.
#
# usage: bench/run.sh          (as root: the LAN is made of network namespaces)
# The benchmarks are built in build-bench/ (or TESSEL_BENCH_BUILD_DIR), Release, with
# -DTESSEL_BENCH=ON; bench/*/run.sh find that folder in TESSEL_BUILD_DIR.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
readonly here repo
# shellcheck source=bench/lib.sh
. "$here/lib.sh"
# shellcheck source=scripts/virtual_display.sh
. "$repo/scripts/virtual_display.sh"

readonly discovery_runs=11 startup_runs=21 fetch_runs=40 refused_runs=10 unanswered_runs=3

# --- steps that run on the LAN's PC ------------------------------------------------------------

step_startup() {
    local results=$1
    local plain=$results/startup-plain language=$results/startup-language
    mkdir -p "$plain" "$language"
    # 500 entries, none of them a caption of the program: every lookup reads the whole file.
    for entry in $(seq -w 1 500); do
        printf 'Caption %s=Beschriftung %s\r\n' "$entry" "$entry"
    done >"$language/language"
    # A virtual display without a window manager: windows are mapped straight onto the root.
    start_virtual_display 1024x768x24 || { echo "bench: the virtual display (Xvfb) did not start" >&2; return 1; }
    DISPLAY=$virtual_display QT_QPA_PLATFORM=xcb "$TESSEL_BUILD_DIR/bench/startup_bench" "$startup_runs" \
        bare "$plain" "$TESSEL_BUILD_DIR/bench/bare_window" \
        floor "$plain" "$TESSEL_BUILD_DIR/bench/device_list_floor" \
        plain "$plain" "$TESSEL_BUILD_DIR/scan-tessel" \
        language "$language" "$TESSEL_BUILD_DIR/scan-tessel" \
        shipped "$plain" "$TESSEL_BUILD_DIR/scan-tessel --language de" >"$results/startup.json"
    kill "$virtual_display_pid"
}

# The same page from the same box, by `tessel state` and by curl; both read the credentials from
# standard input, so neither has the password on its command line and both pay the same pipe.
step_fetch() {
    local results=$1 mode address
    read -ra boxes <<<"$TESSEL_LAN_BOXES"
    for mode in keep-alive close; do
        [ "$mode" = keep-alive ] && address=${boxes[0]} || address=${boxes[1]}
        hyperfine --style none --warmup 3 --runs "$fetch_runs" --export-json "$results/fetch-$mode.json" \
            -n tessel "printf '%s\n' \"\$TESSEL_SIM_PASSWORD\" | $TESSEL_BUILD_DIR/cli/tessel state $address --password-stdin" \
            -n curl "printf 'user = \"admin:%s\"\n' \"\$TESSEL_SIM_PASSWORD\" | curl -sf -K - http://$address/utility_use.htm" \
            >/dev/null
        "$TESSEL_BUILD_DIR/bench/fetch_bench" "$address" "$fetch_runs" >"$results/fetch-inprocess-$mode.json"
    done
}

# `tessel login` where the box refuses the connection, and where no host answers at all.
step_dead_box() {
    local results=$1
    read -ra boxes <<<"$TESSEL_LAN_BOXES"
    export TESSEL_PASSWORD=""
    hyperfine --style none --ignore-failure --runs "$refused_runs" --export-json "$results/login-refused.json" \
        -n refused "$TESSEL_BUILD_DIR/cli/tessel login ${boxes[0]}" >/dev/null
    hyperfine --style none --ignore-failure --runs "$unanswered_runs" --export-json "$results/login-unanswered.json" \
        -n unanswered "$TESSEL_BUILD_DIR/cli/tessel login 192.168.77.99" >/dev/null
}

if [ "${1:-}" = "--step" ]; then
    "step_${2//-/_}" "$3"
    exit
fi

# --- on this machine -------------------------------------------------------------------------

if [ "$(id -u)" -ne 0 ]; then
    echo "The benchmarks need root: they run on a test LAN of network namespaces. Run: sudo bench/run.sh" >&2
    exit 77
fi
for tool in hyperfine curl Xvfb python3; do
    command -v "$tool" >/dev/null || { echo "bench: '$tool' is missing (run scripts/setup.sh)" >&2; exit 69; }
done

build_dir=${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}
# Only what this script runs; bench/*/run.sh build what they need themselves.
bench_build "$build_dir" scan-tessel tessel tessel-sim discovery_bench startup_bench bare_window device_list_floor \
    fetch_bench
export TESSEL_BUILD_DIR=$build_dir

results=$(mktemp -d)
chmod 755 "$results"
trap 'rm -rf "$results"' EXIT
lan=$repo/scripts/testlan.sh

for boxes in 1 50 250; do
    echo "discovery: $boxes boxes, $discovery_runs searches"
    QT_QPA_PLATFORM=offscreen "$lan" --pc 10.77.0.10/16 --box "10.77.1.1/16*$boxes;--no-web --disk-name BENCH" -- \
        timeout 300 "$build_dir/bench/discovery_bench" "$boxes" "$discovery_runs" >"$results/discovery-$boxes.json"
done
echo "start-up: $startup_runs turns"
"$lan" -- timeout 600 "$here/run.sh" --step startup "$results"
echo "state-page fetch: $fetch_runs runs per program and mode"
"$lan" --random-password --box "192.168.77.31/24;--keep-alive" --box "192.168.77.32/24" -- \
    timeout 600 "$here/run.sh" --step fetch "$results"
echo "login against a dead box"
"$lan" --box "192.168.77.41/24;--no-web" -- timeout 300 "$here/run.sh" --step dead-box "$results"

python3 - "$results" "$fetch_runs" >"$results/figures.md" <<'EOF'
import datetime, json, os, platform, sys

results, fetch_runs = sys.argv[1], int(sys.argv[2])
def load(name):
    with open(os.path.join(results, name)) as f:
        return json.load(f)
def medians(name):
    return {r["command"]: r["median"] for r in load(name)["results"]}
def met(ok):
    return "yes" if ok else "**no**"

rows = []
discovery = {n: load(f"discovery-{n}.json") for n in (1, 50, 250)}
for n, d in discovery.items():
    rows.append((f"Discovery, {n} box{'es' if n > 1 else ''}: request → all rows listed (median of {d['runs']})",
                 f"{d['listed_ms']:.1f} ms (first → last row {d['first_to_last_ms']:.1f} ms)",
                 "250 boxes listed within 1 s of their replies",
                 met(d["complete_runs"] == d["runs"] and d["listed_ms"] < 1000)))
big = discovery[250]
flat = big["cpu_us_last_50"] <= 1.5 * big["cpu_us_first_50"]
rows.append(("Discovery, GUI-thread CPU per answer, 1 / 50 / 250 boxes",
             " / ".join(f"{discovery[n]['cpu_us_per_answer']:.1f} µs" for n in (1, 50, 250)) +
             f"; of 250: first 50 {big['cpu_us_first_50']:.1f} µs, last 50 {big['cpu_us_last_50']:.1f} µs",
             "flat as N grows but for the duplicate check (last 50 within 1.5 × first 50)", met(flat)))

startup = load("startup.json")
bare = startup["bare"]["median_ms"]
floor = startup["floor"]["median_ms"]
for key, label in (("plain", "no language file"), ("language", "500-entry language file"),
                   ("shipped", "shipped German chosen (--language de)")):
    ratio = startup[key]["median_ms"] / floor
    rows.append((f"Start-up, exec → device list shown, {label} (median)",
                 f"{startup[key]['median_ms']:.0f} ms = {ratio:.2f} × Qt floor ({floor:.0f} ms); "
                 f"{startup[key]['median_ms'] / bare:.2f} × empty Qt window ({bare:.0f} ms)",
                 "≤ 1.15 × Qt floor (the same controls in a bare Qt program)", met(ratio <= 1.15)))

for mode in ("keep-alive", "close"):
    m = medians(f"fetch-{mode}.json")
    ratio = m["tessel"] / m["curl"]
    rows.append((f"State page, `tessel state` vs `curl`, {mode} box (median of {fetch_runs})",
                 f"{m['tessel'] * 1000:.1f} ms vs {m['curl'] * 1000:.1f} ms = {ratio:.2f} ×",
                 "≤ 1.2 × curl", met(ratio <= 1.2)))
    inprocess = load(f"fetch-inprocess-{mode}.json")
    ratio = inprocess["fetch_ms"] / inprocess["curl_ms"]
    rows.append((f"State page in-process, `FetchDevicePage` vs libcurl, {mode} box (median of {inprocess['runs']})",
                 f"{inprocess['fetch_ms']:.2f} ms vs {inprocess['curl_ms']:.2f} ms = {ratio:.2f} ×",
                 "≤ 1.2 × curl", met(ratio <= 1.2)))

refused = max(r["max"] for r in load("login-refused.json")["results"])
unanswered = max(r["max"] for r in load("login-unanswered.json")["results"])
rows.append(("`tessel login`, nothing listens at the address (slowest run)", f"{refused * 1000:.0f} ms", "< 0.5 s",
             met(refused < 0.5)))
rows.append(("`tessel login`, no host answers at the address (slowest run)", f"{unanswered:.2f} s", "< 10 s",
             met(unanswered < 10)))

cpu = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")), "?")
load = open("/proc/loadavg").read().split()[0]
print(f"Measured {datetime.date.today().isoformat()} on {os.cpu_count()} cores ({cpu}), Linux {platform.release()}; "
      f"load average {load} at the end of the run.")
print()
print("| Benchmark | Measured | Goal | Met |")
print("|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
EOF
write_figures core "$results/figures.md"
cat "$results/figures.md"

for area in "$here"/*/run.sh; do
    [ -e "$area" ] || continue
    echo "== $area"
    bash "$area"
done
