#!/usr/bin/python3
"""Reads scan-tessel's windows with AT-SPI, as a screen reader does, and checks what it would say.

For each language, starts tessel-sim on 127.0.0.2 and scan-tessel on the display, goes through the
windows as a user does (the device list, a refused login and its message box, "Connect Disk",
every page of the console and the dialog that creates an FTP account) and checks in each window
that every button, text field, check box, radio button, combo box, list, table and page tab in
view has a role and is announced with a non-empty name, that each table announces its column
headers, that the fields are announced by the captions the window shows, and that nothing is
announced in English that the language file translates.

    accessible_names.py PROGRAM SIM GERMAN_LANGUAGE_FILE

accessible_names.sh runs it with a display, a session bus and a network namespace with only
loopback. It needs Debian's own Python, where pyatspi is. Exit status 1 when a window lacks
something, with one line for each fault.
"""
import os
import pathlib
import secrets
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Atspi

BOX_ADDRESS = "127.0.0.2"
DISCOVERY_PORT = 14675
# A bound, not a pace: on two busy cores (the sanitizer build beside the tests) the program's
# start alone took over 20 s.
WAIT_SECONDS = 60
POLL_SECONDS = 0.1
FTP_ACCOUNT = "reader"

# The roles a user works with; each must be announced with a name.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_PAGE_TAB,
}
TABLE_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE}

# Each window of the tour by its English title, with controls that must be announced by the
# caption the window shows beside them: (role, English caption), translated as the program
# translates it.
WINDOWS = {
    "Scan Tessel - Version ": [
        (pyatspi.ROLE_PUSH_BUTTON, "Search for Remote Devices"),
        (pyatspi.ROLE_TABLE, "Remote Devices"),
        (pyatspi.ROLE_TABLE_COLUMN_HEADER, "Disk Name"),
    ],
    "Remote Device Login": [
        (pyatspi.ROLE_TEXT, "User Name"),
        (pyatspi.ROLE_PASSWORD_TEXT, "Password"),
        (pyatspi.ROLE_PUSH_BUTTON, "Management"),
    ],
    "Connect Disk": [
        (pyatspi.ROLE_COMBO_BOX, "Disk Number"),
        (pyatspi.ROLE_COMBO_BOX, "Folder"),
        (pyatspi.ROLE_PASSWORD_TEXT, "Password"),
        (pyatspi.ROLE_CHECK_BOX, "Reconnect at logon"),
    ],
    "Management": [(pyatspi.ROLE_PAGE_TAB, "Maintenance")],
    "FTPS Create Account": [(pyatspi.ROLE_TEXT, "Account Name")],
}
# The console's pages in the order of their tabs, each with the same kind of list.
CONSOLE_PAGES = {
    "Status": [
        (pyatspi.ROLE_TEXT, "Host Name"),
        (pyatspi.ROLE_PASSWORD_TEXT, "Verify Password"),
        (pyatspi.ROLE_TEXT, "Date and Time"),
        (pyatspi.ROLE_COMBO_BOX, "Time Server"),
        (pyatspi.ROLE_COMBO_BOX, "Time Zone"),
        (pyatspi.ROLE_COMBO_BOX, "Language"),
    ],
    "IP Config": [(pyatspi.ROLE_TEXT, "Subnet Mask"), (pyatspi.ROLE_RADIO_BUTTON, "Automatic IP")],
    "Maintenance": [(pyatspi.ROLE_TEXT, "Upload Firmware"), (pyatspi.ROLE_PUSH_BUTTON, "Reboot")],
    "File Server": [(pyatspi.ROLE_LIST, "Folder List"), (pyatspi.ROLE_LIST, "Sharing List")],
    "FTP Server": [
        (pyatspi.ROLE_COMBO_BOX, "FTP Status"),
        (pyatspi.ROLE_TEXT, "Port"),
        (pyatspi.ROLE_COMBO_BOX, "Home Directory"),
        (pyatspi.ROLE_TABLE, "Account List"),
        (pyatspi.ROLE_TABLE_COLUMN_HEADER, "Enable/Disable"),
    ],
    "Modify FTP": [(pyatspi.ROLE_PASSWORD_TEXT, "Password"), (pyatspi.ROLE_LIST, "Sharing List")],
    "Disk Utility": [(pyatspi.ROLE_TEXT, "Sleep Time"), (pyatspi.ROLE_TEXT, "Scan Disk")],
}
# Shown only for the account chosen on the FTP Server page.
MODIFY_FTP_PAGE = "Modify FTP"
# The message box of a refused login: its title and its text.
LOGIN_REFUSED = ("Login", "Login failed, please check your username and password")


class TourError(Exception):
    """The tour cannot go on: a window or control did not come."""


class Language:
    """The program's language as its working directory chooses it: a "language" file of
    key=value lines, or none for English."""

    def __init__(self, name, file=None):
        self.name = name
        self.file = file
        self.texts = {}
        if file:
            for line in pathlib.Path(file).read_text(encoding="utf-8").splitlines():
                key, equals, value = line.partition("=")
                if equals and value:
                    self.texts.setdefault(key, value)

    def tr(self, key):
        return self.texts.get(key, key)

    def english_only(self):
        """The English texts that this language shows otherwise."""
        return {key for key, value in self.texts.items() if value != key}


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(POLL_SECONDS)
    raise TourError(f"{what} did not come within {WAIT_SECONDS} s")


def role_name(role):
    return Atspi.role_get_name(role)


def children(node):
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child is not None]


def has_state(node, state):
    return node.getState().contains(state)


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


def enabled(node):
    return has_state(node, pyatspi.STATE_SENSITIVE)


def descendants(node):
    """Every node below, but not the parts of a combo box (its popup list and line edit): a screen
    reader announces them as the combo box."""
    for child in children(node):
        yield child
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            yield from descendants(child)


def find(scope, role, name=None):
    """The first control in view of the role (and name) below scope."""
    for node in descendants(scope):
        if node.getRole() == role and (name is None or node.name == name) and showing(node):
            return node
    return None


def find_shown(scope, role, name=None):
    what = f"the {role_name(role)}" + (f" {name!r}" if name else "")
    return wait_for(what, lambda: find(scope, role, name))


def press(node):
    actions = node.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Press":
            actions.doAction(index)
            return
    raise TourError(f"the {node.getRoleName()} {node.name!r} cannot be pressed")


def click(node):
    """A click of the left button in the middle of the control, as a user makes it."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True, timeout=WAIT_SECONDS)


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def column_headers(table):
    """The header of each column as the table announces it (Qt answers with the column's
    description and gives no header objects)."""
    cells = table.queryTable()
    return [cells.getColumnDescription(column) for column in range(cells.nColumns)]


def labelled_by(node):
    return [
        target.name
        for relation in node.getRelationSet()
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
        for target in (relation.getTarget(index) for index in range(relation.getNTargets()))
        if target is not None
    ]


def announced_as(node):
    """The names a screen reader announces the control by. Qt on Linux names a combo box by the
    value it holds, so a combo box is announced by the labels it is labelled by (its caption, and
    the title of the group it stands in)."""
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        return [label for label in labelled_by(node) if label.strip()]
    return [node.name] if node.name.strip() else []


def nearest_label(node):
    """The text of the label closest to the control, to point at the control in a report."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    siblings = children(node.parent)
    labels = [child for child in siblings if child.getRole() == pyatspi.ROLE_LABEL and child.name]

    def distance(label):
        other = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return abs(other.x - box.x) + abs(other.y - box.y)

    return min(labels, key=distance).name if labels else None


def described(node, window):
    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    label = nearest_label(node)
    beside = f", nearest label {label!r}" if label else ""
    where = f"{box.x - origin.x},{box.y - origin.y} ({box.width}x{box.height}{beside})"
    return f"the {node.getRoleName()} at {where}"


def shown_page(console):
    """The console's page in view: the child of its page stack that shows."""
    stack = find(console, pyatspi.ROLE_LAYERED_PANE)
    return next((page for page in children(stack) if showing(page)), None) if stack else None


def answer_search():
    """Answers the search as the box does. The program and tessel-sim cannot both own the discovery
    port in one namespace, so the simulator runs without its discovery and this sends its answer
    from the box's address: the box's names in the zero-padded fields of a 72-byte datagram."""
    answer = bytearray(72)
    answer[0] = 1
    for offset, text in ((8, b"A11Y-BOX"), (24, b"WORKGROUP"), (40, b"1.7.2")):
        answer[offset : offset + len(text)] = text
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as box:
        box.bind((BOX_ADDRESS, 0))
        box.sendto(bytes(answer), ("127.0.0.1", DISCOVERY_PORT))


class Tour:
    """The program and its box in one language, gone through window by window."""

    def __init__(self, language):
        self.language = language
        self.faults = []
        self.checked = 0
        self.password = secrets.token_urlsafe(12)
        self.sim = None
        self.program = None

    def start(self, program, sim, work_dir):
        ready = work_dir / "sim.ready"
        # The password reaches the simulator through its environment only.
        self.sim = subprocess.Popen(
            [sim, "--address", BOX_ADDRESS, "--no-discovery", "--ready-file", str(ready)],
            env=dict(os.environ, TESSEL_SIM_PASSWORD=self.password, TMPDIR=str(work_dir)),
            stdout=subprocess.DEVNULL,
        )
        wait_for("tessel-sim", lambda: ready.exists() or self.sim.poll() is not None)
        if self.sim.poll() is not None:
            raise TourError("tessel-sim ended before it was ready")
        if self.language.file:
            (work_dir / "language").write_bytes(pathlib.Path(self.language.file).read_bytes())
        environment = dict(
            os.environ,
            QT_QPA_PLATFORM="xcb",
            QT_ACCESSIBILITY="1",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            HOME=str(work_dir),
            XDG_DATA_HOME=str(work_dir / "data"),
        )
        self.program = subprocess.Popen([program], cwd=work_dir, env=environment)

    def stop(self):
        for process in (self.program, self.sim):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(timeout=WAIT_SECONDS)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=WAIT_SECONDS)

    def tr(self, key):
        return self.language.tr(key)

    def application(self):
        for application in children(pyatspi.Registry.getDesktop(0)):
            if application.get_process_id() == self.program.pid:
                return application
        return None

    def window(self, title, whole_title=False):
        """The window in view with the translated title, or whose title starts with it."""
        shown_title = self.tr(title)

        def matches(window):
            titled = window.name == shown_title if whole_title else window.name.startswith(shown_title)
            return titled and showing(window)

        def shown():
            application = self.application()
            windows = children(application) if application else []
            return next((window for window in windows if matches(window)), None)

        return wait_for(f"the window {shown_title!r}", shown)

    def check_window(self, title):
        window = self.window(title)
        self.check(window, window, WINDOWS[title], repr(window.name))
        return window

    def check(self, window, scope, captions, place):
        """Checks every control in view below scope and the captions it must be announced with."""
        place = f"{self.language.name}, {place}"
        announced = set()
        for node in descendants(scope):
            role = node.getRole()
            if role not in NAMED_ROLES or not showing(node):
                continue
            self.checked += 1
            names = announced_as(node)
            announced.update((role, name) for name in names)
            if not names:
                lacks = "label" if role == pyatspi.ROLE_COMBO_BOX else "name"
                self.faults.append(f"{place}: {described(node, window)} has no {lacks}")
            if role in TABLE_ROLES:
                headers = column_headers(node)
                announced.update((pyatspi.ROLE_TABLE_COLUMN_HEADER, header) for header in headers)
                unnamed = [column for column, header in enumerate(headers) if not header.strip()]
                if unnamed:
                    control = described(node, window)
                    self.faults.append(f"{place}: {control} has no header for columns {unnamed}")
        for role, key in captions:
            if (role, self.tr(key)) not in announced:
                self.faults.append(f"{place}: no {role_name(role)} is announced as {self.tr(key)!r}")
        english_only = self.language.english_only()
        for role, name in sorted(announced, key=lambda entry: entry[1]):
            if name in english_only:
                self.faults.append(f"{place}: a {role_name(role)} is announced in English: {name!r}")

    def check_message_box(self, title, text):
        box = self.window(title, whole_title=True)
        place = f"{self.language.name}, the message box {box.name!r}"
        self.checked += 1
        if box.getRole() != pyatspi.ROLE_ALERT:
            self.faults.append(f"{place} is announced as a {box.getRoleName()}, not as an alert")
        if not find(box, pyatspi.ROLE_LABEL, self.tr(text)):
            self.faults.append(f"{place} does not announce its text {self.tr(text)!r}")
        self.check(box, box, [], place)
        press(find_shown(box, pyatspi.ROLE_PUSH_BUTTON))

    def run(self):
        self.open_box_from_device_list()
        login = self.check_window("Remote Device Login")
        # The box refuses the empty password and says so.
        press(find_shown(login, pyatspi.ROLE_PUSH_BUTTON, self.tr("Management")))
        self.check_message_box(*LOGIN_REFUSED)
        type_into(find_shown(login, pyatspi.ROLE_PASSWORD_TEXT), self.password)
        self.visit_connect_disk(login)
        press(find_shown(login, pyatspi.ROLE_PUSH_BUTTON, self.tr("Management")))
        self.visit_console()

    def open_box_from_device_list(self):
        devices = self.check_window("Scan Tessel - Version ")
        search = find_shown(devices, pyatspi.ROLE_PUSH_BUTTON, self.tr("Search for Remote Devices"))
        press(search)
        # Qt presses a button as an animated click: the button goes down, and clicks when it
        # comes up, 100 ms later. The search, which empties the list, begins only then, so the
        # box answers after that, as it answers a request; earlier, its row would vanish under
        # the tour on a busy machine.
        wait_for("the search to begin", lambda: not has_state(search, pyatspi.STATE_PRESSED))
        answer_search()
        table = find_shown(devices, pyatspi.ROLE_TABLE).queryTable()
        wait_for("the box in the device list", lambda: table.nRows > 0)
        self.check_window("Scan Tessel - Version ")
        click(table.getAccessibleAt(0, 0))

    def visit_connect_disk(self, login):
        press(find_shown(login, pyatspi.ROLE_PUSH_BUTTON, self.tr("Connect")))
        connect = self.check_window("Connect Disk")
        # Escape closes it and brings the login window back.
        field = find_shown(connect, pyatspi.ROLE_PASSWORD_TEXT)
        field.queryComponent().grabFocus()
        wait_for("the focus in Connect Disk", lambda: has_state(field, pyatspi.STATE_FOCUSED))
        subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=WAIT_SECONDS)
        wait_for("the login window again", lambda: not showing(connect) and showing(login))

    def visit_console(self):
        console = self.check_window("Management")
        tabs = find_shown(console, pyatspi.ROLE_PAGE_TAB_LIST)
        for page in CONSOLE_PAGES:
            if page == MODIFY_FTP_PAGE:
                continue
            wait_for("the console to take clicks", lambda: enabled(tabs))
            click(find_shown(tabs, pyatspi.ROLE_PAGE_TAB, self.tr(page)))
            self.check_page(console, tabs, page)
            if page == "FTP Server":
                self.modify_new_ftp_account(console, tabs)

    def check_page(self, console, tabs, page):
        """Checks the page once its tab is the current one and it has loaded."""
        wait_for(f"the page {self.tr(page)!r}", lambda: tabs.name == self.tr(page) and enabled(tabs))
        shown = wait_for(f"the page {self.tr(page)!r}", lambda: shown_page(console))
        self.check(console, shown, CONSOLE_PAGES[page], f"{console.name!r}, page {self.tr(page)!r}")

    def modify_new_ftp_account(self, console, tabs):
        press(find_shown(console, pyatspi.ROLE_PUSH_BUTTON, self.tr("Create")))
        dialog = self.check_window("FTPS Create Account")
        type_into(find_shown(dialog, pyatspi.ROLE_TEXT), FTP_ACCOUNT)
        press(find_shown(dialog, pyatspi.ROLE_PUSH_BUTTON, self.tr("Set")))
        wait_for("the dialog to close", lambda: not showing(dialog) and enabled(tabs))
        accounts = find_shown(console, pyatspi.ROLE_TABLE, self.tr("Account List"))
        click(find_shown(accounts, pyatspi.ROLE_TABLE_CELL, FTP_ACCOUNT))
        press(find_shown(console, pyatspi.ROLE_PUSH_BUTTON, self.tr("Modify")))
        self.check_page(console, tabs, MODIFY_FTP_PAGE)


def main():
    # A test runner's stop ends the tour through its clean-up, so the program and the box end too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    program, sim, german = (os.path.abspath(argument) for argument in sys.argv[1:4])
    faults = []
    for language in (Language("English"), Language("German", german)):
        tour = Tour(language)
        with tempfile.TemporaryDirectory(prefix="a11y-") as work_dir:
            try:
                tour.start(program, sim, pathlib.Path(work_dir))
                tour.run()
            except TourError as error:
                tour.faults.append(f"{language.name}: {error}")
            finally:
                tour.stop()
        print(f"{language.name}: {tour.checked} controls checked, {len(tour.faults)} faults", flush=True)
        faults += tour.faults
    for fault in faults:
        print(f"FAIL {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
