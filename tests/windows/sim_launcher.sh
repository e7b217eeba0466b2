#!/usr/bin/env bash
# Starts and stops tessel-sim for the Windows widget tests (tests/support/simulated_box_wine.cpp).
# Wine runs this script as a Linux program but cannot follow it, so the state lives in DIR: the
# simulator's pid and output, and a marker once it has stopped.
#   sim_launcher.sh start DIR TESSEL_SIM ARGS...   DIR and Z:\ paths in ARGS are Windows paths
#   sim_launcher.sh stop DIR
set -euo pipefail

# Z:\ is the Linux root under Wine.
unix_path() {
    case $1 in
    [Zz]:[\\/]*) local path=${1:2}; echo "${path//\\//}" ;;
    *) echo "$1" ;;
    esac
}

dir=$(unix_path "$2")
case $1 in
start)
    shift 2
    arguments=()
    for argument in "$@"; do arguments+=("$(unix_path "$argument")"); done
    "${arguments[@]}" </dev/null >"$dir/output" 2>&1 &
    echo $! >"$dir/pid"
    ;;
stop)
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    touch "$dir/stopped"
    ;;
*)
    echo "usage: sim_launcher.sh start DIR TESSEL_SIM ARGS... | stop DIR" >&2
    exit 64
    ;;
esac
