#!/usr/bin/env bash
# Runs a command in a desktop session of its own, as a logged-in user's programs run: a session
# bus on which the GVfs daemons start when first asked, a runtime folder for GVfs's FUSE side, and
# a home with its XDG folders, all under DIR. Used where drives are mapped outside a real desktop:
# the demo, the Samba LAN test, the mount benchmark.
#
# usage: scripts/desktop-session.sh DIR COMMAND [ARGS...]   (the command's exit status)
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: scripts/desktop-session.sh DIR COMMAND [ARGS...]" >&2
    exit 64
fi
dir=$1
shift
for tool in dbus-run-session fusermount3 /usr/libexec/gvfsd; do
    command -v "$tool" >/dev/null || { echo "desktop-session: '$tool' is missing (scripts/setup.sh installs it)" >&2; exit 69; }
done

mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
# The daemons the bus starts write to its standard output (Samba's client library notes there, for
# one, that Kerberos is not possible for a guest); those notes go to standard error, so that the
# command's own output is all that standard output holds.
HOME=$dir/home XDG_RUNTIME_DIR=$dir/run XDG_DATA_HOME=$dir/home/.local/share \
    XDG_CONFIG_HOME=$dir/home/.config dbus-run-session -- \
    bash -c 'exec "$@" 1>&3 3>&-' desktop-session "$@" 3>&1 1>&2
status=$?
# GVfs unmounts its FUSE folder when the session ends; this only catches a daemon killed outright.
fusermount3 -uz "$dir/run/gvfs" 2>/dev/null
exit "$status"
