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
