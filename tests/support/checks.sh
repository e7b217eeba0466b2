# shellcheck shell=bash
# Checks for the test scripts (sourced). Every check prints its outcome and the script goes on, so
# one run shows every fault; finish() ends the script with the verdict.

failures=0

# check DESCRIPTION EXPECTED ACTUAL
check() {
    if [ "$2" == "$3" ]; then
        echo "ok: $1"
    else
        printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# wait_until DESCRIPTION SECONDS COMMAND...: polls COMMAND every 50 ms; false when time runs out.
wait_until() {
    local description=$1 seconds=$2
    shift 2
    local tries=$((seconds * 20))
    until "$@"; do
        tries=$((tries - 1))
        if [ $tries -le 0 ]; then
            echo "FAIL: gave up waiting: $description"
            failures=$((failures + 1))
            return 1
        fi
        sleep 0.05
    done
}

finish() {
    if [ "$failures" -eq 0 ]; then
        echo "all checks passed"
        exit 0
    fi
    echo "$failures check(s) failed"
    exit 1
}
