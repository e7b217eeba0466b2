#!/usr/bin/env bash
# A shell's completion of tessel against tessel's own command tree, as TREE_PROGRAM prints it. At
# every command path, after each of its arguments, with or without an option before them, the
# shell offers exactly the subcommands, the options and the values of the next argument that
# tessel accepts there; after an option that takes a value, exactly that value's fixed set, file
# names or box names (none for a free value); after a flag, the same as without it. Box names come
# from `tessel boxes --names`, here a stand-in first on PATH; file names from a folder made here.
#
#   completion_test.sh bash|zsh|fish TREE_PROGRAM COMPLETION_FILE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
. "$here/../../../support/checks.sh"
shell=$1
tree_program=$(realpath "$2")
completion=$(realpath "$3")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files/images"
touch "$work/files/image.bin" "$work/files/notes.txt"
boxes="attic cellar"
cat >"$work/bin/tessel" <<EOF
#!/bin/sh
[ "\$*" = "boxes --names" ] && printf '%s\n' $boxes
EOF
chmod +x "$work/bin/tessel"
export PATH="$work/bin:$PATH"
files="image.bin images notes.txt"
cd "$work/files" || exit 1

# Runners: each reads command lines up to the cursor, one a line, and prints for each, in one
# line, what the shell offers there; they are called as run_SHELL, and the scripts in single
# quotes are the shell's own.
# shellcheck disable=SC2016,SC2317
run_bash() {
    bash --norc --noprofile -c 'source "$1"
        while IFS= read -r line; do
            read -ra COMP_WORDS <<<"$line"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            _tessel
            echo "${COMPREPLY[*]}"
        done' run "$completion"
}

# shellcheck disable=SC2016,SC2317
run_fish() {
    fish --no-config -c 'source $argv[1]
        while read -l line
            echo (complete -C"$line" | string replace -r "\t.*" "" | string join " ")
        end' "$completion"
}

# shellcheck disable=SC2317
run_zsh() {
    zsh -f "$here/zsh_complete.zsh" "$completion"
}

# The words of $1, a word a line, sorted and each once: a file name as its last part.
as_lines() {
    local words word
    read -ra words <<<"$1"
    for word in "${words[@]}"; do
        word=${word%/}
        echo "${word##*/}"
    done | sort -u
}

# values_of KIND: the words offered for a value of KIND.
values_of() {
    case $1 in
    '<file>') echo "$files" ;;
    '<box>') echo "$boxes" ;;
    *) echo "${1//|/ }" ;;
    esac
}

# A case: the command line up to the cursor, and what must be offered there in full; only the
# words that start with the current word's last part are expected.
lines=()
expected=()
add_case() {
    local line=$1 current=${1##* } word offer=""
    current=${current##*/}
    for word in $2; do
        [[ ${word%/} == "$current"* ]] && offer+=" $word"
    done
    lines+=("$line")
    expected+=("$offer")
}

# Words as the tree notes them: NAME, NAME= (takes a value) or NAME=KIND; an argument may end in
# '...' (several words).
name_of() { local name=${1%%=*}; echo "${name%...}"; }
takes_value() { [[ $1 == *=* ]]; }
kind_of() { takes_value "$1" && echo "${1#*=}"; }
# A value to type: the first offered one, else a stand-in.
sample_value() {
    local values
    read -ra values <<<"$(values_of "$(kind_of "$1")")"
    echo "${values[0]:-$2}"
}

# add_command_cases PATH SUBCOMMANDS OPTIONS ARGUMENTS: the cases of one line of the tree.
add_command_cases() {
    local path=$1 subcommands=$2 options arguments samples=() leads=("") option_names="" option argument
    read -ra options <<<"$3"
    read -ra arguments <<<"$4"
    for argument in "${arguments[@]}"; do
        samples+=("$(sample_value "$argument" "$(name_of "${argument,,}")")")
    done
    for option in "${options[@]}"; do
        option_names+=" $(name_of "$option")"
        if takes_value "$option"; then
            leads+=("$(name_of "$option") $(sample_value "$option" value)")
        else
            leads+=("$option")
        fi
    done
    local lead typed next offer before
    for lead in "${leads[@]}"; do
        for typed in $(seq 0 ${#arguments[@]}); do
            next=${arguments[typed]:-}
            [[ -z $next && ${arguments[*]: -1} == *...* ]] && next=${arguments[*]: -1}
            offer="$option_names $(values_of "$(kind_of "$next")")"
            [ "$typed" -eq 0 ] && offer+=" $subcommands"
            before="$path $lead ${samples[*]:0:typed} "
            add_case "$(tr -s ' ' <<<"$before")" "$offer"
            # A file name completes in any folder, not only the current one.
            [ -z "$lead" ] && [ "$(kind_of "$next")" == "<file>" ] &&
                add_case "$(tr -s ' ' <<<"$before")$PWD/im" "$files"
        done
    done
    add_case "$path --" "$option_names"
    [ -n "$subcommands" ] && add_case "$path ${subcommands:0:2}" "$subcommands"
    for option in "${options[@]}"; do
        takes_value "$option" || continue
        before="$path ${samples[*]} $(name_of "$option") "
        add_case "$(tr -s ' ' <<<"$before")" "$(values_of "$(kind_of "$option")")"
    done
}

tree=$("$tree_program")
check "the command tree is printed" 0 $?
check "the tree starts at tessel" tessel "$(head -n 1 <<<"$tree" | cut -f 1)"
while IFS=$'\t' read -r path subcommands options arguments; do
    add_command_cases "$path" "${subcommands#subcommands:}" "${options#options:}" "${arguments#arguments:}"
done <<<"$tree"
check "the tree has a file argument" yes "$(grep -q '=<file>' <<<"$tree" && echo yes || echo no)"
check "the tree has a box argument" yes "$(grep -q '=<box>' <<<"$tree" && echo yes || echo no)"

mapfile -t offered < <(printf '%s\n' "${lines[@]}" | "run_$shell")
check "$shell answers every case" "${#lines[@]}" "${#offered[@]}"
for i in "${!lines[@]}"; do
    want=$(as_lines "${expected[i]}")
    got=$(as_lines "${offered[i]:-}")
    [ "$want" == "$got" ] && continue
    printf 'FAIL: %s<Tab>\n  not offered: %s\n  offered wrongly: %s\n' "${lines[i]}" \
        "$(comm -23 <(echo "$want") <(echo "$got") | paste -sd ' ')" \
        "$(comm -13 <(echo "$want") <(echo "$got") | paste -sd ' ')"
    failures=$((failures + 1))
done
echo "$shell: ${#lines[@]} completions checked"
finish
