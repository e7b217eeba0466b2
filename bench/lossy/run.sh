#!/usr/bin/env bash
# `tessel` as a user on a slow or lossy network sees it: three boxes of the test LAN, the PC's link
# clean, 100 ms ± 20 ms, 50 ms with 5 % loss and 150 ms with 10 % loss, each way
# (scripts/testlan.sh --pc-link). On each link: 20 searches, 10 `state` reads, 5 `set-names` and
# 3 uploads of a 5 MB firmware image (--no-reboot), one after the other, each bounded by `timeout`.
# Counts what succeeded (a search: found all three boxes), the wall time of each column and its
# slowest command, and the exit statuses of the failures. Writes the section NAME ("lossy" unless
# given) of bench/README.md; nothing leaves the test LAN's namespaces.
#
# usage: bench/lossy/run.sh [NAME]   (as root: the test LAN lives in network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo section=${1:-lossy}
readonly searches=20 reads=10 renames=5 uploads=3
# The bounds of tests/lan/lossy_link_cli_lan.sh: what a user would wait for each command.
readonly search_bound_s=6 read_bound_s=20 rename_bound_s=30 upload_bound_s=60

# --- on the LAN's PC: one line per command: column, status, milliseconds, boxes found ----------

# timed COLUMN BOUND COMMAND...
timed() {
    local column=$1 bound=$2 start status=0 found=""
    shift 2
    start=$(date +%s%N)
    timeout -k 2 "$bound" "$TESSEL" "$@" >"$OUT" 2>/dev/null || status=$?
    [ "$column" = search ] && found=$(cut -f1 "$OUT" | sort -u | grep -c . || true)
    echo "$column $status $((($(date +%s%N) - start) / 1000000)) $found"
}

if [ "${1:-}" = --step ]; then
    read -ra boxes <<<"$TESSEL_LAN_BOXES"
    export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
    for ((i = 0; i < searches; i++)); do timed search "$search_bound_s" discover --wait 3 --plain; done
    for ((i = 0; i < reads; i++)); do timed state "$read_bound_s" state "${boxes[i % 3]}" host_name; done
    for ((i = 0; i < renames; i++)); do
        timed set-names "$rename_bound_s" set-names "${boxes[i % 3]}" "BENCH$i" LINK
    done
    for ((i = 0; i < uploads; i++)); do
        timed firmware "$upload_bound_s" -q firmware "${boxes[i % 3]}" "$IMAGE" --no-reboot
    done
    exit 0
fi

# --- on this machine -------------------------------------------------------------------------

if [ "$(id -u)" -ne 0 ]; then
    echo "This benchmark needs root: its boxes live in network namespaces. Run: sudo bench/lossy/run.sh" >&2
    exit 77
fi
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
bench_programs
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
head -c 5000000 /dev/urandom >"$work/fw.bin"

links=(clean "100+20" "50,5" "150,10")
for link in "${links[@]}"; do
    echo "lossy link: $link"
    link_option=()
    [ "$link" = clean ] || link_option=(--pc-link "$link")
    # A search takes up to 6 s, the rest up to their bounds: 20 × 6 + 10 × 20 + 5 × 30 + 3 × 60.
    TESSEL_BUILD_DIR=$build TESSEL=$build/cli/tessel IMAGE=$work/fw.bin OUT=$work/out \
        timeout 700 "$repo/scripts/testlan.sh" --random-password "${link_option[@]}" \
        --box "192.168.77.21/24 --disk-name BENCH-1" --box "192.168.77.22/24 --disk-name BENCH-2" \
        --box "192.168.77.23/24 --disk-name BENCH-3" -- "$here/run.sh" --step >"$work/$link.runs"
done

python3 - "$work" "$(git -C "$repo" log -1 --format=%h)" "${links[@]}" >"$work/figures.md" <<'PY'
import collections, datetime, sys

work, commit, links = sys.argv[1], sys.argv[2], sys.argv[3:]
names = {"clean": "clean", "100+20": "100 ms, 20 ms jitter", "50,5": "50 ms, 5 % loss",
         "150,10": "150 ms, 10 % loss"}
columns = ("search", "state", "set-names", "firmware")

def cell(column, runs):
    ok = [r for r in runs if r[1] == 0 and (column != "search" or r[3] == 3)]
    wall = sum(r[2] for r in runs) / 1000
    slowest = max(r[2] for r in runs) / 1000
    text = f"{len(ok)} of {len(runs)}, {wall:.1f} s (slowest {slowest:.2f} s)"
    if column == "search":
        short = collections.Counter(r[3] for r in runs if r[3] != 3)
        if short:
            text += "; " + ", ".join(f"{n} found {found}" for found, n in sorted(short.items()))
    failed = collections.Counter(r[1] for r in runs if r[1] != 0)
    if failed:
        text += "; " + ", ".join(f"exit {status} ×{n}" for status, n in sorted(failed.items()))
    return text if len(ok) == len(runs) else f"**{text}**"

print(f"`bench/lossy/run.sh` on `{commit}`, {datetime.date.today().isoformat()}: three boxes, the PC's link as")
print("given (each way), the commands one after the other. A cell: how many succeeded (a search: found")
print("all 3 boxes), the wall time of the whole column, its slowest command, the failures.")
print()
print("| Link (each way) | 20 searches finding all 3 boxes | `state` ×10 | `set-names` ×5 | 5 MB `firmware` ×3 |")
print("|---|---|---|---|---|")
for link in links:
    runs = collections.defaultdict(list)
    for line in open(f"{work}/{link}.runs"):
        fields = line.split()
        runs[fields[0]].append((fields[0], int(fields[1]), int(fields[2]), int(fields[3]) if len(fields) > 3 else 0))
    print(f"| {names[link]} | " + " | ".join(cell(c, runs[c]) for c in columns) + " |")
PY
cat "$work/figures.md"
write_figures "$section" "$work/figures.md"
