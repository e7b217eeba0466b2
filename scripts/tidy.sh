#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file, on all cores, and fails on any
# finding. It configures a tree of its own, without the unity build, so that its
# compile_commands.json lists each file rather than the merged units; configuring is enough, as the
# sources include nothing the build generates but the version header that configuring writes.
#
#   scripts/tidy.sh [BUILD_DIR]     default build-tidy
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 1 ]; then
    echo "usage: scripts/tidy.sh [BUILD_DIR]" >&2
    exit 64
fi
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is missing (scripts/setup.sh installs it)" >&2; exit 1; }
cmake -S . -B "${1:-build-tidy}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_UNITY_BUILD=OFF >/dev/null
build=$(realpath "${1:-build-tidy}")

# The project's own files: those in this checkout, less any build folder and what moc generates.
mapfile -d '' files < <(python3 - "$build" "$PWD" <<'EOF'
import json, os, sys

build, root = sys.argv[1], sys.argv[2]
with open(os.path.join(build, "compile_commands.json")) as database:
    entries = json.load(database)
files = set()
for entry in entries:
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith("..") or os.path.commonpath([path, build]) == build:
        continue
    if relative.split(os.sep)[0].startswith("build") or "autogen" in relative:
        continue
    name = os.path.basename(path)
    if name.startswith("moc_") or name.startswith("mocs_compilation"):
        continue
    files.add(path)
for path in sorted(files):
    sys.stdout.write(path + "\0")
EOF
)
if [ ${#files[@]} -eq 0 ]; then
    echo "tidy: $build/compile_commands.json lists none of the project's files" >&2
    exit 1
fi

echo "tidy: ${#files[@]} files on $(nproc) cores"
# clang-tidy counts the warnings it suppressed in the headers outside the project; only findings matter.
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet \
    2> >(grep -Ev '^[0-9]+ warnings? generated\.$' >&2); then
    echo "tidy: clang-tidy found problems (above)" >&2
    exit 1
fi
echo "tidy: no findings"
