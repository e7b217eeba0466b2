#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, replays each target's seed corpus, then fuzzes each target for a
# bounded time. New inputs go to a temporary folder, never into the repository. A finding fails
# the run and prints its input in base64, ready to be added to fuzz/corpus/<target>/. The targets
# run side by side, one per core, each for its full time.
#
#   scripts/fuzz.sh                       every target, 25 s each
#   scripts/fuzz.sh --seconds 600 upload  one target, ten minutes
#   scripts/fuzz.sh --build               only build the targets (scripts/test.sh, ahead of the run)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=25
build_only=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --build)
        build_only=1
        shift
        ;;
    --seconds)
        seconds=$2
        shift 2
        ;;
    *)
        targets+=("$1")
        shift
        ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    for corpus in fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi

build="build-fuzz"
# clang warns where gcc does not; the gcc build is the one that treats warnings as errors.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_FUZZ=ON \
    -DTESSEL_WERROR=OFF -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" -j "$(nproc)" tessel_fuzz_targets
[ "$build_only" -eq 1 ] && exit 0

work=$(mktemp -d /tmp/tessel-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1
failed=0

report() {
    local target=$1 input=$2
    echo "fuzz: $target failed on this input (base64); add it to fuzz/corpus/$target/:" >&2
    base64 -w0 "$input" >&2
    echo >&2
    failed=1
}

# Every seed once, each on its own so a failing one is named; false when one failed.
replay() {
    local target=$1 binary=$2 seed passed=0
    for seed in "fuzz/corpus/$target"/*; do
        if ! "$binary" "$seed" >"$work/$target.replay.log" 2>&1; then
            tail -n 30 "$work/$target.replay.log" >&2
            report "$target" "$seed"
            passed=1
        fi
    done
    return "$passed"
}

# Bounded in time, per input and in memory; libFuzzer stops by itself.
fuzz() {
    local target=$1 binary=$2 found
    mkdir -p "$work/$target"
    if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$target-" "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1; then
        echo "fuzz: $target $(grep -m1 -E '^#[0-9]+.DONE' "$work/$target.log" | sed -E 's/^#([0-9]+).DONE +/runs \1 /')"
        return
    fi
    tail -n 40 "$work/$target.log" >&2
    for found in "$work/$target"-*; do
        [ -e "$found" ] && report "$target" "$found"
    done
}

# One target; NAME.failed in the work folder when it found something.
replay_and_fuzz() {
    local target=$1
    local binary="$build/fuzz/fuzz_$target"
    # Fuzzing from a corpus that fails would only stop at the same input again.
    if replay "$target" "$binary"; then
        fuzz "$target" "$binary"
    fi
    [ "$failed" -eq 0 ] || touch "$work/$target.failed"
}

# Each target's output is kept apart and printed whole, in order, once the target is done.
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n
    done
    replay_and_fuzz "$target" >"$work/$target.out" 2>&1 &
done
wait
for target in "${targets[@]}"; do
    cat "$work/$target.out"
    [ ! -e "$work/$target.failed" ] || failed=1
done

if [ "$failed" -ne 0 ]; then
    echo "fuzz: a property failed" >&2
    exit 1
fi
echo "fuzz: ${#targets[@]} targets replayed and fuzzed ${seconds} s each, nothing found"
