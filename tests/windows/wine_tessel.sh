#!/usr/bin/env bash
# tessel.exe run by Wine as a script would run tessel: the same arguments, standard input and exit
# status. Windows ends its text lines with CR LF; the checks compare lines, so the CRs are taken
# off both streams here.
set -uo pipefail
: "${TESSEL_WINDOWS_CLI:?the path of tessel.exe}"
wine "$TESSEL_WINDOWS_CLI" "$@" 2> >(tr -d '\r' >&2) | tr -d '\r'
status=${PIPESTATUS[0]}
wait
exit "$status"
