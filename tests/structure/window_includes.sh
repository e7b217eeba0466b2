#!/usr/bin/env bash
# Windows never name each other: only the composition root (app/startup.cpp) includes the header
# of more than one window, and no window or core file includes another window's header.
#
#   window_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# Each window's header and the unit allowed to include it.
declare -A owner=(
    [discovery/Mainform.h]=discovery/Mainform
    [access/Logindisk.h]=access/Logindisk
    [access/Mountform.h]=access/Mountform
    [console/Menuform.h]=console/Menuform
    [console/console_dialogs.h]=console/console_dialogs
)

failures=0
while IFS= read -r file; do
    [ "$file" = app/startup.cpp ] && continue
    unit=${file%.*}
    for header in "${!owner[@]}"; do
        if grep -q "^#include \"$header\"" "$file" && [ "${owner[$header]}" != "$unit" ]; then
            echo "$file includes the window header $header" >&2
            failures=$((failures + 1))
        fi
    done
done < <(find app access cli console core discovery gui net platform sim -name '*.cpp' -o -name '*.h' | sort)

if [ "$failures" -ne 0 ]; then
    echo "window_includes: $failures include(s) of another window's header" >&2
    exit 1
fi
echo "window_includes: no window names another"
