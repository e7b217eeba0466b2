#!/usr/bin/env bash
# Firmware upload: `tessel firmware` against `curl --data-binary` of the same body bytes to the same
# tessel-sim, in the same run and in turns, for a 64 MB and a 512 MB image; and the peak resident
# memory of `tessel firmware` for a 1 MB and a 512 MB image, which must not grow with the image.
# The box runs on loopback of a network namespace of its own (scripts/in-netns.sh); the images
# and bodies live in a temporary folder under /tmp that is removed at the end. Writes the
# "firmware" section of bench/README.md. A fixed number of runs, each with a time limit.
#
# usage: bench/firmware/run.sh   (as root: the box's port 80 is in a network namespace)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo runs=5 limit_s=120

# --- inside the namespace ------------------------------------------------------------------------
if [ "${1:-}" = --in-netns ]; then
    work=$2 build=$3
    password=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    TESSEL_SIM_PASSWORD=$password "$build/sim/tessel-sim" --reboot-seconds 0 2>/dev/null &
    sim=$!
    trap 'kill $sim 2>/dev/null' EXIT
    sleep 0.5
    now_ms() { echo $(($(date +%s%N) / 1000000)); }
    boundary=-------------------------20260101000000000
    body() { # IMAGE BODY: the bytes tessel sends, for curl
        {
            for field in redirect=man_firm.htm failure=fail.htm type=file_upload; do
                printf '%s\r\nContent-Disposition: form-data; name="%s"\r\n\r\n%s\r\n' \
                    "$boundary" "${field%%=*}" "${field#*=}"
            done
            printf '%s\r\nContent-Disposition: form-data; name="filename"; filename="%s"\r\n' "$boundary" "$1"
            printf 'Content-Type: application/octet-stream\r\n\r\n'
            cat "$1"
            printf '\r\n--\r\n%s\r\n' "$boundary"
        } >"$2"
    }
    by_tessel() { # IMAGE
        TESSEL_PASSWORD=$password timeout "$limit_s" "$build/cli/tessel" firmware 127.0.0.1 "$1" --no-reboot >/dev/null
    }
    by_curl() { # BODY
        # The password goes to curl through a netrc file, never on its command line.
        timeout "$limit_s" curl -sS -o /dev/null --fail-with-body --http1.0 --netrc-file "$work/netrc" \
            -H "Content-Type: multipart/form-data; boundary=$boundary" --data-binary "@$1" http://127.0.0.1/man.cgi
    }
    printf 'machine 127.0.0.1 login admin password %s\n' "$password" >"$work/netrc"
    for size in 64 512; do
        body "$work/fw$size.bin" "$work/body$size"
        for i in $(seq 1 $runs); do
            for tool in tessel curl; do
                if [ $((i % 2)) -eq 0 ]; then tool=$([ "$tool" = tessel ] && echo curl || echo tessel); fi
                start=$(now_ms)
                if [ "$tool" = tessel ]; then by_tessel "$work/fw$size.bin"; else by_curl "$work/body$size"; fi
                echo "$size $tool $(($(now_ms) - start))" >>"$work/times.txt"
            done
        done
        rm -f "$work/body$size"
    done
    for size in 1 512; do
        for i in $(seq 1 3); do
            TESSEL_PASSWORD=$password /usr/bin/time -f '%M' -o "$work/rss" \
                timeout "$limit_s" "$build/cli/tessel" firmware 127.0.0.1 "$work/fw$size.bin" --no-reboot >/dev/null
            echo "$size $(cat "$work/rss")" >>"$work/rss.txt"
        done
    done
    exit 0
fi

# --- on the host ---------------------------------------------------------------------------------
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"
build=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}}
bench_build "$build" tessel tessel-sim
work=$(mktemp -d /tmp/tessel-firmware-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
for size in 1 64 512; do
    head -c "${size}M" /dev/urandom >"$work/fw$size.bin"
done
"$repo/scripts/in-netns.sh" "$here/run.sh" --in-netns "$work" "$build"

python3 - "$work/times.txt" "$work/rss.txt" >"$work/figures.md" <<'PY'
import statistics, sys
times, rss = {}, {}
for line in open(sys.argv[1]):
    size, tool, ms = line.split()
    times.setdefault((size, tool), []).append(int(ms))
for line in open(sys.argv[2]):
    size, kb = line.split()
    rss.setdefault(size, []).append(int(kb))
print("| Image | `tessel firmware` (median ms) | `curl --data-binary` (median ms) | ratio |")
print("|---|---|---|---|")
for size in ("64", "512"):
    t, c = statistics.median(times[(size, "tessel")]), statistics.median(times[(size, "curl")])
    print(f"| {size} MB | {t:.0f} | {c:.0f} | {t / c:.2f} |")
print()
print("| Image | peak resident memory of `tessel firmware` (median KiB) |")
print("|---|---|")
for size in ("1", "512"):
    print(f"| {size} MB | {statistics.median(rss[size]):.0f} |")
ratio = statistics.median(rss["512"]) / statistics.median(rss["1"])
print()
print(f"Memory for 512 MB over memory for 1 MB: {ratio:.2f}.")
PY
cat "$work/figures.md"
write_figures firmware "$work/figures.md"
