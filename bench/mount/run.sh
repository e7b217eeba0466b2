#!/usr/bin/env bash
# Drive mapping: the time from `tessel mount` (the code behind "Set" in the drive mapping window)
# to a file readable through the drive link, against `gio mount` of the same kind of share to the
# same file readable through GVfs's own folder, in the same run. A box of the test LAN serves the
# shares with Samba; the PC is a desktop session of its own. Every share is mounted once only, by
# one of the two, so neither meets what GVfs remembers of an earlier mount of it; the two take
# turns, and the password shares get their password on standard input (never on a command line).
# Writes the "mount" section of bench/README.md. A fixed number of runs and a time limit.
#
# usage: bench/mount/run.sh   (as root: the LAN is made of network namespaces)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
readonly here repo runs=10 box=192.168.77.51 read_limit_s=10

# --- in the PC's desktop session ---------------------------------------------------------------
if [ "${1:-}" = --in-session ]; then
    results=$2
    links=$XDG_DATA_HOME/scan-tessel/drives
    head -c 18 /dev/urandom | base64 | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null

    now_ms() { echo $(($(date +%s%N) / 1000000)); }
    wait_readable() { # FILE
        local deadline=$(($(now_ms) + read_limit_s * 1000))
        until cat "$1" >/dev/null 2>&1; do
            [ "$(now_ms)" -lt "$deadline" ] || { echo "mount bench: $1 never became readable" >&2; exit 1; }
            sleep 0.005
        done
    }
    # shellcheck disable=SC2317 # called as "by_$1" by measure
    by_tessel() { # SHARE
        local start
        start=$(now_ms)
        printf '%s\n' "$TESSEL_SIM_PASSWORD" |
            "$TESSEL_BUILD_DIR/cli/tessel" mount "$box" "$1" --letter Z --password-stdin >/dev/null
        wait_readable "$links/Z/readme.txt"
        echo $(($(now_ms) - start))
    }
    by_gio() { # SHARE
        local start
        start=$(now_ms)
        # The default user and domain, then the password, as gio asks for them.
        printf '\n\n%s\n' "$TESSEL_SIM_PASSWORD" | gio mount "smb://$box/$1" >/dev/null
        wait_readable "$XDG_RUNTIME_DIR/gvfs/smb-share:server=$box,share=${1,,}/readme.txt"
        echo $(($(now_ms) - start))
    }
    measure() { # TOOL KIND SHARE
        local ms
        ms=$("by_$1" "$3")
        echo "$2 $1 $ms" >>"$results/times.txt"
        gio mount -u "smb://$box/$3"
    }

    # The daemons start on the first mount; that start belongs to neither of the two.
    by_gio WARM >/dev/null
    for i in $(seq -w 1 $runs); do
        for kind in public password; do
            prefix=${kind:0:3}
            if [ $((10#$i % 2)) -eq 1 ]; then
                measure tessel "$kind" "${prefix}t$i"
                measure gio "$kind" "${prefix}g$i"
            else
                measure gio "$kind" "${prefix}g$i"
                measure tessel "$kind" "${prefix}t$i"
            fi
        done
    done
    exit 0
fi

# --- on the LAN's PC ---------------------------------------------------------------------------
if [ "${1:-}" = --on-pc ]; then
    results=$2
    read -ra box_namespaces <<<"$TESSEL_LAN_BOX_NS"
    samba_options=(--share WARM)
    for i in $(seq -w 1 $runs); do
        samba_options+=(--share "pubt$i" --share "pubg$i" --password-share "past$i" --password-share "pasg$i")
    done
    TESSEL_SHARE_PASSWORD=$TESSEL_SIM_PASSWORD ip netns exec "${box_namespaces[0]}" \
        "$repo/scripts/lan-samba.sh" --dir "$results/samba" --address "$box" --time-limit 500 \
        "${samba_options[@]}" >/dev/null
    status=0
    "$repo/scripts/desktop-session.sh" "$results" "$0" --in-session "$results" >"$results/session.log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || tail -n 20 "$results/session.log" >&2
    exit "$status"
fi

# --- the whole run -------------------------------------------------------------------------------
# shellcheck source=bench/lib.sh
. "$repo/bench/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "The mount benchmark needs root: the LAN is made of network namespaces. Run: sudo $0" >&2
    exit 77
fi

build_dir=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$repo/build-bench}}
bench_build "$build_dir" tessel tessel-sim

results=$(mktemp -d)
chmod 755 "$results"
trap 'rm -rf "$results"' EXIT
# A password for this run alone, handed on in the environment only.
TESSEL_SIM_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
export TESSEL_SIM_PASSWORD TESSEL_BUILD_DIR=$build_dir

echo "mount: $runs mounts of a public and of a password share by each of tessel mount and gio mount"
timeout 600 "$repo/scripts/testlan.sh" --box "$box/24" -- "$0" --on-pc "$results"

python3 - "$results/times.txt" >"$results/figures.md" <<'PY'
import datetime, statistics, sys

times = {}
for line in open(sys.argv[1]):
    kind, tool, ms = line.split()
    times.setdefault((kind, tool), []).append(int(ms))

print("Mount to the first file read (ms, median of %d; min to max)." % len(times[("public", "tessel")]))
print()
print("| share | `tessel mount` (link) | `gio mount` (GVfs folder) | ratio (goal at most 1.2) |")
print("|---|---|---|---|")
for kind in ("public", "password"):
    t, g = times[(kind, "tessel")], times[(kind, "gio")]
    mt, mg = statistics.median(t), statistics.median(g)
    print("| %s | %.0f (%d to %d) | %.0f (%d to %d) | %.2f |" % (kind, mt, min(t), max(t), mg, min(g), max(g), mt / mg))
print()
print("Run of %s." % datetime.date.today().isoformat())
PY
cat "$results/figures.md"
write_figures mount "$results/figures.md"
