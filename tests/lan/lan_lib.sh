# shellcheck shell=bash disable=SC2034 # the scripts that source it use the lists
# Shared by the LAN test scripts (sourced): the checks, and the LAN the script runs on.

# shellcheck source=tests/support/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

: "${TESSEL_CLI:?run through the test LAN (scripts/testlan.sh) with TESSEL_CLI set}"
: "${TESSEL_LAN_BOXES:?run through the test LAN (scripts/testlan.sh)}"
read -ra lan_boxes <<<"$TESSEL_LAN_BOXES"
read -ra lan_box_namespaces <<<"$TESSEL_LAN_BOX_NS"
