#!/usr/bin/env bash
# Runs the fault matrix of `tessel` on the test LAN and prints its table (exit status and wall
# time of each fault x command cell) for bench/README.md. Needs root, like every LAN test.
set -euo pipefail
build=${1:-build}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
TESSEL_MATRIX_REPORT=$report ctest --test-dir "$build" -R '^fault_matrix_cli$' --output-on-failure >&2
cat "$report"
