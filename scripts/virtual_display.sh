# shellcheck shell=bash
# shellcheck disable=SC2034  # virtual_display and virtual_display_pid are for the caller
# Sourced by the scripts that need an X display of their own (the demo without a display, the
# start-up benchmark).

# start_virtual_display GEOMETRY: starts Xvfb (no TCP; its socket in /tmp/.X11-unix) and waits,
# bounded, until it takes clients. Sets virtual_display (":N") and virtual_display_pid; returns 1
# when the server does not come up.
start_virtual_display() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1" 3>"$display_file" 2>/dev/null &
    virtual_display_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.05
    done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        kill "$virtual_display_pid" 2>/dev/null
        return 1
    fi
    virtual_display=:$(head -n 1 "$display_file")
    rm -f "$display_file"
}
