"""The walk of a person who cannot see the screen (part `reader`): the app started with the desktop's accessibility
bus, and everything read and pressed over AT-SPI alone, as a screen reader does (scripts/walk/atspi_tree.py, run
by the system's Python 3 with python3-pyatspi); the only input through the display is keys typed to the app's
window. On each device: the landing's buttons read, the demo agent signed in by keys, three result rows read with
their prices and one of them opened.
"""

import json
import os
import re
import select
import subprocess
import time

from basics import StepFailed, log

HELPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
# python3-pyatspi is the system Python's package: the helper runs under it whatever Python runs the walk.
SYSTEM_PYTHON = "/usr/bin/python3"

LANDING_BUTTONS = ("SIGN IN WITH E-MAIL", "SIGN UP", "SIGN IN WITH GOOGLE", "Skip for now")
PRICE = re.compile(r"\$[0-9][0-9,]*")
# The app's own name, which a screen that says nothing of itself would be called by.
APP_NAME = "Veltmoor"
# The permission questions, which a reader answers NOT NOW wherever they come.
QUESTIONS = ("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS", "WANT TO SEE NEARBY HOMES?")


class Reader:
    """The screen reader's side of the walk: one helper process that answers each look at the tree."""

    def __init__(self, w):
        self.w = w
        python = os.environ.get("VELTMOOR_WALK_ATSPI_PYTHON") or (
            SYSTEM_PYTHON if os.path.exists(SYSTEM_PYTHON) else "python3")
        self.proc = subprocess.Popen([python, "-B", HELPER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.nodes = []

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def ask(self, request, limit):
        if self.proc.poll() is not None:
            raise StepFailed("the AT-SPI reader ended (is python3-pyatspi installed?)")
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        ready, _, _ = select.select([self.proc.stdout], [], [], limit)
        if not ready:
            raise StepFailed(f"the app answered no AT-SPI request within {limit} s")
        answer = json.loads(self.proc.stdout.readline() or '{"error": "the AT-SPI reader ended"}')
        if "error" in answer:
            raise StepFailed(f"AT-SPI: {answer['error']}")
        return answer["ok"]

    def look(self):
        self.nodes = self.ask({"op": "tree"}, self.w.step_timeout)
        return self.nodes

    def wait_for(self, what, test):
        """Looks at the tree until `test(nodes)` gives something, within the step's time-out; that something."""
        deadline = time.monotonic() + self.w.step_timeout
        last_error = ""
        while True:
            try:
                nodes = self.look()
                found = test(nodes)
                if found:
                    return found
                self.answer_questions(nodes)
            except StepFailed as failure:
                last_error = f" ({failure.reason})"
            if time.monotonic() > deadline:
                raise StepFailed(f"over AT-SPI: {what}{last_error}\n{self.outline()}")
            time.sleep(0.2)

    def answer_questions(self, nodes):
        """The app's permission questions come when they like (the location one some seconds after the map first
        shows): a reader hears the alert and presses its NOT NOW."""
        for alert in showing(nodes, role="alert"):
            if alert["name"].startswith(QUESTIONS):
                answer = next((n for n in showing(nodes, "push button", "NOT NOW")
                               if n["path"][:len(alert["path"])] == alert["path"] and "Press" in n["actions"]), None)
                if answer:
                    log(f'walk: {self.w.device}: the reader hears the question "{alert["name"]}" and answers NOT NOW')
                    self.press(answer)
                return

    def outline(self, most=120):
        """The tree as last read, its named objects and those with actions, for a failure's report."""
        lines = ["----- the accessible tree as a reader last read it -----"]
        for node in self.nodes:
            if node["name"] or node["actions"] or node["role"] in ("frame", "alert", "dialog"):
                lines.append(f"{'  ' * node['depth']}{node['role']} \"{node['name'][:90]}\" {node['actions']} "
                             f"{[s for s in node['states'] if s not in ('showing', 'enabled')]}")
        return "\n".join(lines[:most])

    def press(self, node):
        self.ask({"op": "do", "path": node["path"], "role": node["role"], "name": node["name"], "action": "Press"},
                 self.w.step_timeout)
        # A press is the user's input: what it brings is timed from it.
        self.w.input_before = self.w.input_ms
        self.w.input_ms = int(time.monotonic() * 1000)


def frame(nodes):
    return next((n for n in nodes if n["role"] == "frame"), None)


def showing(nodes, role=None, name=None, prefix=None):
    return [n for n in nodes if (role is None or n["role"] == role) and (name is None or n["name"] == name)
            and (prefix is None or n["name"].startswith(prefix))]


def named_itself(nodes, expected=None):
    """The window names itself by its screen: not empty, not the app's name; `expected` when given."""
    top = frame(nodes)
    if not top or not top["name"].strip() or top["name"] == APP_NAME:
        return None
    return top if expected is None or top["name"] == expected else None


def focus_the_window(w):
    """Keys go to the app's window: it is given the display's input focus (no click)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(w.app.pid)],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=False)
    windows = found.stdout.split()
    if not windows:
        raise StepFailed("the app has no window to give the keys to")
    w.xdotool("windowfocus", "--sync", windows[-1])


def reader_of(w):
    reader = getattr(w, "reader", None)
    if reader is None or reader.proc.poll() is not None:
        reader = w.reader = Reader(w)
    return reader


def step_landing_read(w):
    """The landing names itself and reads its four buttons, each a button with its press."""
    r = reader_of(w)

    def buttons(nodes):
        if not named_itself(nodes):
            return None
        shown = {n["name"]: n for n in showing(nodes, role="push button") if "Press" in n["actions"]}
        return shown if all(name in shown for name in LANDING_BUTTONS) else None

    shown = r.wait_for(f"the landing names itself and reads its buttons {list(LANDING_BUTTONS)}", buttons)
    unnamed = [n for n in showing(r.nodes, role="push button") if not n["name"].strip()]
    if unnamed:
        raise StepFailed(f"{len(unnamed)} buttons of the landing have no name\n{r.outline()}")
    log(f"walk: {w.device}: the reader hears \"{frame(r.nodes)['name']}\": {', '.join(shown)}")


def step_sign_in_by_keys(w):
    """SIGN IN WITH E-MAIL pressed over AT-SPI, then the form filled by keys alone: the address into E-mail, Tab to
    the password, Return; the notifications question read as an alert and answered NOT NOW over AT-SPI."""
    r = reader_of(w)
    r.press(r.wait_for("SIGN IN WITH E-MAIL", lambda nodes: next(iter(showing(nodes, "push button",
                                                                              "SIGN IN WITH E-MAIL")), None)))
    r.wait_for('the sign-in names itself "SIGN IN" with its E-mail and Password fields',
               lambda nodes: named_itself(nodes, "SIGN IN") and showing(nodes, "text", "E-mail")
               and showing(nodes, "password text", "Password"))
    focus_the_window(w)

    def focused(role, name):
        def test(nodes):
            return next((n for n in showing(nodes, role, name) if "focused" in n["states"]), None)
        return test

    email = "agent@veltmoor.example"
    r.wait_for("the E-mail field holds the keyboard's focus", focused("text", "E-mail"))
    w.xdotool("type", "--delay", 25, email)
    r.wait_for(f"the E-mail field reads {email}",
               lambda nodes: next((n for n in showing(nodes, "text", "E-mail") if n["text"] == email), None))
    w.key("Tab")
    r.wait_for("Tab takes the focus to the Password field", focused("password text", "Password"))
    w.xdotool("type", "--delay", 25, w.password)
    w.key("Return")

    def question_or_results(nodes):
        alert = next(iter(showing(nodes, role="alert")), None)
        if alert:
            return ("alert", alert)
        return ("results", True) if rows_with_prices(nodes) else None

    kind, alert = r.wait_for("the sign-in leads to the notifications question or the results", question_or_results)
    if kind == "alert":
        if not alert["name"].startswith("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS"):
            raise StepFailed(f'the question reads "{alert["name"]}"\n{r.outline()}')
        r.press(r.wait_for("the question's NOT NOW", lambda nodes: next(
            (n for n in showing(nodes, "push button", "NOT NOW") if "Press" in n["actions"]), None)))


def rows_with_prices(nodes):
    """The results' rows read with their prices; the map's pins, which a reader also hears by their listing's
    address and price, are items of the map's own list and not rows of the results."""
    maps = [n["path"] for n in showing(nodes, role="list", name="Map")]
    return [n for n in showing(nodes, role="list item") if PRICE.search(n["name"])
            and not any(n["path"][:len(m)] == m for m in maps)]


def step_results_read(w):
    """Three result rows read with their prices, and the first opened by its press: the listing names its screen
    (the phone) or shows in its pane (the tablet) with that row's address and price."""
    r = reader_of(w)
    rows = r.wait_for("three result rows, each read with its price", lambda nodes: (
        rows_with_prices(nodes) if len(rows_with_prices(nodes)) >= 3 and named_itself(nodes) else None))
    for row in rows[:3]:
        log(f"walk: {w.device}: the reader hears a row: {row['name']}")
    first = rows[0]
    if "Press" not in first["actions"]:
        raise StepFailed(f'the row "{first["name"]}" cannot be pressed\n{r.outline()}')
    price = PRICE.search(first["name"]).group(0)
    # The row reads its open-house badge first where it has one ("OH: SUN, FEB 14, 3 PM"), then its address.
    name = re.sub(r"^OH: [^,]*, [^,]*, [^,]*, ", "", first["name"])
    address = name.split(",")[0].strip()
    r.press(first)

    def opened(nodes):
        top = named_itself(nodes)
        if not top or address.upper() not in top["name"].upper():
            return None
        # The listing's own screen names itself by its address and reads its price outside the results' row of it
        # (which the tablet keeps beside it).
        rows = [n["path"] for n in showing(nodes, role="list item") if address.upper() in n["name"].upper()]
        says = " ".join(n["name"] for n in nodes if not any(n["path"][:len(p)] == p for p in rows))
        return top if price in says else None

    top = r.wait_for(f'the listing of "{address}" opens, read with {price}', opened)
    log(f"walk: {w.device}: the reader opened \"{address}\": the window reads \"{top['name']}\"")
