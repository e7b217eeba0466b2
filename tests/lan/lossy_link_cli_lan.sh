#!/usr/bin/env bash
# `tessel` on a slow, lossy link between the PC and its LAN (scripts/testlan.sh --pc-link), three
# boxes: searches, state reads, name changes and 5 MB firmware uploads, each one bounded by
# `timeout` and checked against the box's request log.
#
# usage: lossy_link_cli_lan.sh all-succeed|told-truly SEARCHES READS RENAMES UPLOADS
#   all-succeed  every search finds every box, every command succeeds
#   told-truly   every command succeeds or says that its outcome could not be confirmed; a search
#                lists each box once at most and no host that is not a box
# In both, a command that says it succeeded must have reached the box, and one that says it failed
# without a word of doubt must have left the box as it was.
set -uo pipefail
# shellcheck source=tests/lan/lan_lib.sh
. "$(dirname "$0")/lan_lib.sh"
: "${TESSEL_SIM_PASSWORD:?the boxes need a password (tessel_lan_test RANDOM_PASSWORD)}"

mode=${1:?all-succeed or told-truly} searches=${2:?} reads=${3:?} renames=${4:?} uploads=${5:?}
case $mode in all-succeed | told-truly) ;; *) echo "unknown mode: $mode" >&2; exit 64 ;; esac

# The longest each command may take on the link. tessel states no figure of its own for a box
# command, so these are what a user would wait: several times the worst case of the slowest link
# (a lost SYN on each of a command's connections, 300 ms round trips, a 5 MB upload at 10 % loss).
readonly search_wait_s=3 search_bound_s=6 read_bound_s=20 rename_bound_s=30 upload_bound_s=60

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSEL_PASSWORD=$TESSEL_SIM_PASSWORD
head -c 5000000 /dev/urandom >"$work/fw.bin"
image_sha=$(sha256sum "$work/fw.bin" | cut -d' ' -f1)
expected_rows=$(printf '%s\n' "${lan_boxes[@]}" | sort)

# The outcome a failing command told: "unconfirmed" when it said the box may have taken it, with
# its exit status for that (7) and in words.
told_outcome() {
    if [ "$1" -eq 7 ] && grep -qi 'confirm' "$work/err"; then echo unconfirmed; else echo "failed ($1)"; fi
}

# run BOUND COMMAND...: the command under its bound; its status, standard output in $work/out and
# standard error in $work/err. A run stopped by the bound has status 124.
run() {
    local bound=$1 status
    shift
    timeout -k 2 "$bound" "$TESSEL_CLI" "$@" >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 0 ] || echo "  ($* -> $status: $(tr '\n' ' ' <"$work/err"))"
    return $status
}

# How often box N's request log holds a line matching the extended regular expression.
received() { grep -cE "$2" "$TESSEL_LAN_LOGS/box$1.jsonl"; }
rename_of() { echo "\"path\":\"/nas.cgi\",\"query\":\"[^\"]*hostname=$1&"; }
upload_whole() { echo "\"image_sha256\":\"$image_sha\""; }

# judge WHAT STATUS REACHED: one command that changes the box, against how often the box got it.
# Success: the box got it. Could not be confirmed: either way, and only where the mode allows it.
# A plain failure is a wrong outcome in both modes, and a false one too if the box got it.
judge() {
    local what=$1 status=$2 reached=$3 outcome
    if [ "$status" -eq 0 ]; then
        check "$what: it succeeded, and the box got it" "yes" "$([ "$reached" -gt 0 ] && echo yes || echo no)"
        return
    fi
    outcome=$(told_outcome "$status")
    if [ "$mode" = told-truly ] && [ "$outcome" = unconfirmed ]; then
        echo "ok: $what: it says it could not be confirmed (the box got it $reached time(s))"
        return
    fi
    check "$what: the outcome" "$([ "$mode" = all-succeed ] && echo succeeded || echo "succeeded or unconfirmed")" \
        "$outcome"
    [ "$outcome" = unconfirmed ] || check "$what: a failure told without doubt leaves the box as it was" 0 "$reached"
}

all_found=0
for ((i = 1; i <= searches; i++)); do
    run "$search_bound_s" discover --wait "$search_wait_s" --plain
    check "search $i exits 0 within ${search_bound_s} s" 0 $?
    rows=$(cut -f1 "$work/out" | sort)
    [ "$rows" = "$expected_rows" ] && all_found=$((all_found + 1))
    if [ "$mode" = all-succeed ]; then
        check "search $i finds every box" "$expected_rows" "$rows"
    else
        check "search $i lists each box at most once" "" "$(uniq -d <<<"$rows")"
        check "search $i lists only boxes" "" "$(comm -23 <(uniq <<<"$rows") <(echo "$expected_rows") | sed /^$/d)"
    fi
done
echo "searches that found every box: $all_found of $searches"

for ((i = 1; i <= reads; i++)); do
    box=$(((i - 1) % ${#lan_boxes[@]}))
    run "$read_bound_s" state "${lan_boxes[$box]}" host_name --plain
    check "state read $i exits 0 within ${read_bound_s} s" 0 $?
    check "state read $i shows the box's host name" "host_name	LOSSY-$((box + 1))" "$(cat "$work/out")"
done

for ((i = 1; i <= renames; i++)); do
    box=$(((i - 1) % ${#lan_boxes[@]}))
    name=$(printf 'LOSSY%02d' "$i")
    run "$rename_bound_s" set-names "${lan_boxes[$box]}" "$name" LINK
    status=$?
    judge "set-names $i ($name)" "$status" "$(received $((box + 1)) "$(rename_of "$name")")"
    if [ "$status" -eq 0 ]; then
        check "set-names $i prints the name the box now has" "host_name=$name" "$(head -n 1 "$work/out")"
    fi
done

for ((i = 1; i <= uploads; i++)); do
    box=$(((i - 1) % ${#lan_boxes[@]}))
    before=$(received $((box + 1)) "$(upload_whole)")
    run "$upload_bound_s" -q firmware "${lan_boxes[$box]}" "$work/fw.bin" --no-reboot
    status=$?
    judge "5 MB firmware upload $i" "$status" $(($(received $((box + 1)) "$(upload_whole)") - before))
done

finish
