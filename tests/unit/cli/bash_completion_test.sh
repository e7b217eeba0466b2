#!/usr/bin/env bash
# Bash's completion of tessel against tessel's own command tree, as TREE_PROGRAM prints it. At
# every command path, after each of its arguments, with or without an option before them, bash
# offers exactly the subcommands, the options and the fixed values of the next argument that tessel
# accepts there; after an option that takes a value, it offers that value's fixed set, or, for a
# free value, none of the command's words.
#
#   bash_completion_test.sh TREE_PROGRAM COMPLETION_FILE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
. "$here/../../support/checks.sh"
tree_program=$1
completion=$2

# complete_words WORDS...: what bash offers for the last word, a word a line, sorted.
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tessel
             [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' \
        complete "$completion" "$@" </dev/null | sort
}

# as_lines WORDS: the words, a word a line, sorted and each once.
as_lines() {
    local words
    read -ra words <<<"$1"
    [ ${#words[@]} -eq 0 ] || printf '%s\n' "${words[@]}" | sort -u
}

# in_a_line: standard input's lines as one line.
in_a_line() {
    paste -sd ' ' -
}

# shown WORDS...: the words as typed, the last (empty) one being where Tab was pressed.
shown() {
    echo "${*:1:$#-1} <Tab>"
}

# check_offer EXPECTED WORDS...: bash offers exactly the words EXPECTED after WORDS.
check_offer() {
    local expected offered
    expected=$(as_lines "$1")
    shift
    offered=$(complete_words "$@")
    completions=$((completions + 1))
    [ "$offered" == "$expected" ] && return 0
    printf 'FAIL: %s\n  not offered: %s\n  offered wrongly (not accepted there, or twice): %s\n' "$(shown "$@")" \
        "$(comm -23 <(echo "$expected") <(echo "$offered") | in_a_line)" \
        "$(comm -13 <(echo "$expected") <(echo "$offered") | in_a_line)"
    failures=$((failures + 1))
    return 1
}

# check_offer_none_of FORBIDDEN WORDS...: bash offers none of the words FORBIDDEN after WORDS.
check_offer_none_of() {
    local forbidden
    forbidden=$(comm -12 <(as_lines "$1") <(complete_words "${@:2}") | in_a_line)
    completions=$((completions + 1))
    [ -z "$forbidden" ] && return 0
    printf 'FAIL: %s\n  offered where a value goes: %s\n' "$(shown "${@:2}")" "$forbidden"
    failures=$((failures + 1))
    return 1
}

# Words as the tree notes them: NAME, NAME= (takes a value) or NAME=A|B (a value of a fixed set).
name_of() { echo "${1%%=*}"; }
takes_value() { [[ $1 == *=* ]]; }
fixed_values_of() {
    takes_value "$1" && echo "${1#*=}" | tr '|' ' '
}
# A value to type: the first fixed one, else the given stand-in.
sample_value() {
    local values
    read -ra values <<<"$(fixed_values_of "$1")"
    echo "${values[0]:-$2}"
}

# check_command PATH SUBCOMMANDS OPTIONS ARGUMENTS: one line of the tree.
check_command() {
    local subcommands=$2 path_words options arguments samples=() leads=("") option_names="" option argument
    read -ra path_words <<<"$1"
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

    local lead lead_words typed expected before_value completions=0
    for lead in "${leads[@]}"; do
        read -ra lead_words <<<"$lead"
        for typed in $(seq 0 ${#arguments[@]}); do
            expected="$option_names $(fixed_values_of "${arguments[typed]:-}")"
            [ "$typed" -eq 0 ] && expected+=" $subcommands"
            check_offer "$expected" "${path_words[@]}" "${lead_words[@]}" "${samples[@]:0:typed}" "" || return
        done
    done

    for option in "${options[@]}"; do
        takes_value "$option" || continue
        before_value=("${path_words[@]}" "${samples[@]}" "$(name_of "$option")" "")
        if [ -n "$(fixed_values_of "$option")" ]; then
            check_offer "$(fixed_values_of "$option")" "${before_value[@]}" || return
        else
            check_offer_none_of "$subcommands $option_names" "${before_value[@]}" || return
        fi
    done
    echo "ok: $1 ($completions completions)"
}

tree=$("$tree_program")
check "the command tree is printed" 0 $?
check "the tree starts at tessel" tessel "$(head -n 1 <<<"$tree" | cut -f 1)"
while IFS=$'\t' read -r path subcommands options arguments; do
    check_command "$path" "${subcommands#subcommands:}" "${options#options:}" "${arguments#arguments:}"
done <<<"$tree"
finish
