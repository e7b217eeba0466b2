#!/usr/bin/env python3
"""Ctrl-C, Ctrl-D and a typed answer at tessel's prompts, on a pseudo-terminal: the exit status,
and that the terminal echoes again afterwards. Nothing reaches a box: the prompts come first."""
import os
import pty
import sys
import termios
import time

TESSEL = sys.argv[1]
BOX = "127.0.0.9"  # nothing listens there; a command that got past its prompt would fail with 3

# (what the command line is, the password in the environment or none, keys typed, exit status)
CASES = [
    (["login", BOX], None, b"\x03", 130),
    (["login", BOX], None, b"half\x03", 130),
    (["login", BOX], None, b"\x04", 64),
    (["login", BOX], None, b"half\x04", 64),
    (["reboot", BOX], "x", b"\x03", 130),
    (["reboot", BOX], "x", b"\x04", 64),
    (["reboot", BOX], "x", b"n\r", 6),
    (["disk", "format", BOX], "x", b"\r", 6),
]


def run(words, password, keys):
    env = {k: v for k, v in os.environ.items() if k != "TESSEL_PASSWORD"}
    if password is not None:
        env["TESSEL_PASSWORD"] = password
    pid, master = pty.fork()
    if pid == 0:
        os.execve(TESSEL, [TESSEL] + words, env)
    seen = b""
    # Type only once the prompt is there, so the keys meet the prompt's terminal settings.
    while b"Password" not in seen and b"[y/N]" not in seen:
        seen += os.read(master, 1024)
    os.write(master, keys)
    _, status = os.waitpid(pid, 0)
    echo = bool(termios.tcgetattr(master)[3] & termios.ECHO)
    os.close(master)
    return os.waitstatus_to_exitcode(status), echo


failures = 0
for words, password, keys, expected in CASES:
    status, echo = run(words, password, keys)
    ok = status == expected and echo
    failures += not ok
    print(("ok" if ok else "FAIL") + f": {' '.join(words)} with {keys!r}: exit {status} (want {expected}),"
          f" echo {'on' if echo else 'OFF'}")
sys.exit(1 if failures else 0)
