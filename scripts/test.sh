#!/usr/bin/env bash
# Sets the machine up, builds, and runs every test: unit, widget, test-LAN and packaging tests, a format
# check, shellcheck over every shell script, clang-tidy over the sources, a Release build of the
# whole tree with CMake's default generator and the distribution's hardening flags, the Windows
# build with its tests under Wine
# (scripts/windows-test.sh), the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded run of every fuzz target (scripts/fuzz.sh).
# The widget and LAN tests need root for their network namespaces (they report themselves
# skipped otherwise); CI runs as root.
#
#   scripts/test.sh            everything
#   scripts/test.sh --quick    the format checks, one build and its tests: no clang-tidy, no second
#                              generator, no Windows build, no sanitizer pass, no fuzzing
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
[ "${1:-}" = "--quick" ] && quick=1

scripts/setup.sh

jobs=$(nproc)

echo "== format check"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== shell scripts"
git ls-files '*.sh' .ci/run data/completion/tessel.bash.in | xargs shellcheck -x
# zsh and fish check the syntax of their own scripts.
zsh -n data/completion/_tessel.in tests/unit/data/completion/zsh_complete.zsh
fish --no-execute data/completion/tessel.fish.in

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_WERROR=ON >/dev/null
ninja -C build -j "$jobs"

# clang-tidy and the sanitizer and fuzz builds need no test to have run. They run beside the tests,
# at the lowest priority, on the cores the single-threaded tests leave idle; each writes its own
# log, printed whole when the tests reach the point that needs them.
logs=$(mktemp -d /tmp/tessel-test.XXXXXX)
beside_pid=
stop_beside() {
    [ -z "$beside_pid" ] || kill -- "-$beside_pid" 2>/dev/null || true
    rm -rf "$logs"
}
trap stop_beside EXIT
beside_stages=("clang-tidy" "the build a distribution makes" "sanitizer build" "fuzz build")
beside() { # the stages above, one after the other, until one fails
    set -e
    renice -n 19 -p "$BASHPID" >/dev/null
    scripts/tidy.sh build-tidy >"$logs/0.log" 2>&1
    # The whole tree, tests included, as a distribution builds it: CMake's default generator (Make,
    # which trips on what Ninja forgives), Release, and the hardening flags dpkg-buildflags gives;
    # warnings are errors here, so a warning the optimiser finds stops CI, not a distribution.
    (
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        # CMake reads no CPPFLAGS (fortify is there): they go with the compiler's flags, as
        # Debian's own CMake builds pass them.
        export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
        cmake -S . -B build-default -DCMAKE_BUILD_TYPE=Release -DTESSEL_WERROR=ON >/dev/null
        cmake --build build-default -j "$jobs" >/dev/null
    ) >"$logs/1.log" 2>&1
    {
        cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON -DTESSEL_WERROR=ON >/dev/null
        ninja -C build-asan -j "$jobs"
    } >"$logs/2.log" 2>&1
    scripts/fuzz.sh --build >"$logs/3.log" 2>&1
}
# Prints the logs of the stages beside; fails when one of them failed.
join_beside() {
    local index status=0
    wait "$beside_pid" || status=$?
    beside_pid=
    for index in "${!beside_stages[@]}"; do
        [ -f "$logs/$index.log" ] || break
        echo "== ${beside_stages[$index]} (beside the tests)"
        cat "$logs/$index.log"
    done
    if [ "$status" -ne 0 ]; then
        echo "test: the stage beside the tests failed (its log above)" >&2
        exit 1
    fi
}
if [ "$quick" -eq 0 ]; then
    # In a process group of its own, so that a failure here stops all of it.
    set -m
    beside &
    beside_pid=$!
    set +m
fi

echo "== tests"
ctest --test-dir build --output-on-failure -j 1

if [ "$quick" -eq 0 ]; then
    echo "== the Windows build (MinGW-w64) and its tests under Wine"
    scripts/windows-test.sh --build-dir build-windows --linux-build-dir build

    join_beside
    echo "== tests under the sanitizers"
    export UBSAN_OPTIONS=print_stacktrace=1
    ctest --test-dir build-asan --output-on-failure -j 1 -L unit
    # Qt and fontconfig keep process-lifetime caches that the leak checker would report.
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j 1 -L gui
    echo "== fuzzing"
    scripts/fuzz.sh
fi
echo "== all tests passed"
