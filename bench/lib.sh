# shellcheck shell=bash
# Shared by the benchmark scripts (sourced). Each benchmark script owns one section of
# bench/README.md, between the lines "<!-- figures:NAME -->" and "<!-- /figures:NAME -->".

# write_figures NAME FILE: puts FILE's text into the section NAME of bench/README.md in place of
# what was there; a section that is not there yet is added at the end.
write_figures() {
    local name=$1 file=$2
    local readme=${TESSEL_BENCH_README:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/README.md}
    local begin="<!-- figures:$name -->" end="<!-- /figures:$name -->" updated
    updated=$(mktemp)
    if [ -f "$readme" ] && grep -qxF -- "$begin" "$readme"; then
        awk -v begin="$begin" -v end="$end" -v file="$file" '
            $0 == begin { print; while ((getline line < file) > 0) print line; inside = 1; next }
            $0 == end { inside = 0 }
            !inside { print }' "$readme" >"$updated"
    else
        {
            [ -f "$readme" ] && cat "$readme" && echo
            echo "$begin"
            cat "$file"
            echo "$end"
        } >"$updated"
    fi
    cat "$updated" >"$readme"
    rm -f "$updated"
}

# bench_build DIR TARGET...: builds the targets in DIR, first configuring it as a Release tree
# with the benchmarks when it is new, else configuring it again so new benchmark folders are found.
bench_build() {
    local dir=$1 source_dir
    shift
    source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$source_dir" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSEL_BENCH=ON -DBUILD_TESTING=ON
    else
        cmake -S "$source_dir" -B "$dir" >/dev/null
    fi
    cmake --build "$dir" -j2 --target "$@"
}

# bench_programs: the tree whose tessel and tessel-sim a benchmark times, in $build: TESSEL_BUILD_DIR
# as it is, else TESSEL_BENCH_BUILD_DIR or build-bench, built first.
bench_programs() {
    build=${TESSEL_BUILD_DIR:-${TESSEL_BENCH_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-bench}}
    [ -n "${TESSEL_BUILD_DIR:-}" ] || bench_build "$build" tessel tessel-sim
}

# start_box_lan TAG PC_ADDRESS: the PC's network namespace ($pc_ns, PC_ADDRESS/24 on eth0) joined
# by a veth pair to the boxes' ($box_ns), each with a default route by its one interface (so a
# search's broadcast leaves there), a work folder ($work), and a made-up password the boxes and
# tessel share through the environment. At exit the processes in $sims, the namespaces and the
# folder go.
start_box_lan() {
    local tag=$1 address=$2 ns id
    id=${tag:0:2}$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
    pc_ns=${id}pc box_ns=${id}bx
    work=$(mktemp -d "/tmp/tessel-$tag-bench.XXXXXX")
    sims=()
    trap stop_box_lan EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    TESSEL_SIM_PASSWORD=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    export TESSEL_SIM_PASSWORD TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
    for ns in "$pc_ns" "$box_ns"; do
        ip netns add "$ns"
        ip -n "$ns" link set lo up
    done
    ip -n "$pc_ns" link add eth0 type veth peer name eth0 netns "$box_ns"
    ip -n "$pc_ns" addr add "$address/24" dev eth0
    for ns in "$pc_ns" "$box_ns"; do
        ip -n "$ns" link set eth0 up
        ip -n "$ns" route add default dev eth0
    done
}

# add_box_addresses PREFIX COUNT: PREFIX.1 to PREFIX.COUNT on the boxes' eth0, listed in $addresses.
add_box_addresses() {
    local prefix=$1 count=$2 i
    addresses=()
    for i in $(seq 1 "$count"); do
        addresses+=("$prefix.$i")
    done
    printf "address add %s/24 dev eth0\n" "${addresses[@]}" | ip -n "$box_ns" -batch -
}

stop_box_lan() {
    local status=$?
    trap - EXIT INT TERM
    [ ${#sims[@]} -gt 0 ] && kill "${sims[@]}" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$pc_ns" 2>/dev/null || true
    ip netns del "$box_ns" 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
