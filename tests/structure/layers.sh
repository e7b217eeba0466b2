#!/usr/bin/env bash
# The layers by their includes, read from the folders:
#   - a folder includes only its own files and the folders below it (the table below);
#   - core/ and net/ include no Qt Widgets header;
#   - windows never name each other: the header of a window (one that declares a TForm class) is
#     included only by its own unit and by the composition root in app/.
#
#   layers.sh SOURCE_DIR QT_WIDGETS_INCLUDE_DIR
set -euo pipefail
source_dir=$1
widgets_dir=$2
cd "$source_dir"

# Each folder and the folders it may include besides itself.
declare -A below=(
    [platform]=""
    [net]="platform"
    [core]="net platform"
    [gui]="core net platform"
    [discovery]="gui core net platform"
    [access]="gui core net platform"
    [console]="gui core net platform"
    [cli]="core net platform"
    [sim]="core net platform"
    [app]="discovery access console gui core net platform"
)

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

sources_of() { # FOLDER...: the C++ files under them
    find "$@" -name '*.cpp' -o -name '*.h' | sort
}

# Project includes ("folder/file.h") that leave the allowed folders.
for folder in "${!below[@]}"; do
    allowed=" $folder ${below[$folder]} "
    while IFS= read -r file; do
        while IFS= read -r included; do
            top=${included%%/*}
            [ -d "$top" ] || continue # not a folder of the project: a system or generated header
            case $allowed in
            *" $top "*) ;;
            *) fail "$file includes $included: $folder/ may include only$allowed" ;;
            esac
        done < <(sed -n 's/^#include "\([^"]*\/[^"]*\)".*/\1/p' "$file")
    done < <(sources_of "$folder")
done

# No Qt Widgets header below the windows' base: a header of that module, with or without its
# module folder, or the module header itself.
while IFS= read -r file; do
    while IFS= read -r included; do
        name=${included#QtWidgets/}
        if [ "$included" = QtWidgets ] || [ -e "$widgets_dir/$name" ]; then
            fail "$file includes the Qt Widgets header <$included>"
        fi
    done < <(sed -n 's/^#include <\([^>]*\)>.*/\1/p' "$file")
done < <(sources_of core net)

# A window's header is included by its own unit and the composition root only.
while IFS= read -r header; do
    unit=${header%.h}
    while IFS= read -r file; do
        [ "${file%.*}" = "$unit" ] || fail "$file includes the window header $header"
    done < <(grep -rl --include='*.cpp' --include='*.h' "^#include \"$header\"" "${!below[@]}" | grep -v '^app/' || true)
done < <(grep -rlE '^class TForm[0-9]+\b' --include='*.h' discovery access console | sort)

if [ "$failures" -ne 0 ]; then
    echo "layers: $failures include(s) against the layers" >&2
    exit 1
fi
echo "layers: every include points down, and no window names another"
