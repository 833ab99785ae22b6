"""The walk's driver: the processes it starts, the input it gives through xdotool, its one set of waits on
the view dump, what each step made the user wait, and the steps' screenshots and reports."""

import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import views as viewdump

# What a wait_until test gives when the wait is over without what it times.
UNTIMED = object()

PROMPTS = ("Would you like to receive notifications", "Want to see nearby homes")
# The overlay of a first-time hint (a tour's step, a screen's first-time tip), which comes by itself.
HINT_OVERLAY = "platform::CoachMarksOverlayView"


class StepFailed(Exception):
    """What a step did not find; the step, and the device's road after it, stop."""

    @property
    def reason(self):
        return self.args[0] if self.args else ""


def tdiv(a, b):
    """Integer division that truncates toward zero, as the shell's arithmetic does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def now_ms():
    return time.time_ns() // 1_000_000


def log(*parts):
    print(*parts, flush=True)


def err(*parts):
    print(*parts, file=sys.stderr, flush=True)


# ---- Pictures of the display ---------------------------------------------------------------------

def _root_image():
    """The display as (width, height, maxval, pixel bytes, bytes a sample), from xwd and xwdtopnm."""
    xwd = subprocess.run(["xwd", "-root", "-silent"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    if xwd.returncode != 0 or not xwd.stdout:
        return None
    pnm = subprocess.run(["xwdtopnm"], input=xwd.stdout, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    data = pnm.stdout
    # The header: magic, width, height, maxval, each after blanks and comments, then one blank.
    tokens = []
    at = 0
    while len(tokens) < 4 and at < len(data):
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            while at < len(data) and data[at:at + 1] not in (b"\n", b"\r"):
                at += 1
            continue
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        tokens.append(data[start:at])
    if len(tokens) < 4 or tokens[0] != b"P6":
        return None
    width, height, maxval = int(tokens[1]), int(tokens[2]), int(tokens[3])
    sample = 1 if maxval < 256 else 2
    return width, height, maxval, data[at + 1:], sample


def _rgb(image, x, y):
    width, height, maxval, pixels, sample = image
    if not (0 <= x < width and 0 <= y < height):
        return None
    at = (y * width + x) * 3 * sample
    values = []
    for channel in range(3):
        start = at + channel * sample
        value = int.from_bytes(pixels[start:start + sample], "big")
        values.append(value if maxval == 255 else (value * 255 + maxval // 2) // maxval)
    return values


def _png(width, height, rows):
    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + (zlib.crc32(kind + body) & 0xFFFFFFFF).to_bytes(4, "big"))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
            + chunk(b"IEND", b""))


def write_screenshot(path, x, y, w, h):
    image = _root_image()
    if image is None:
        return False
    width, height, maxval, pixels, sample = image
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(height - y, h)
    if w <= 0 or h <= 0:
        return False
    rows = []
    for row in range(y, y + h):
        start = (row * width + x) * 3 * sample
        line = pixels[start:start + w * 3 * sample]
        if sample == 2 or maxval != 255:
            line = bytes((int.from_bytes(line[i:i + sample], "big") * 255 + maxval // 2) // maxval
                         for i in range(0, len(line), sample))
        rows.append(line)
    with open(path, "wb") as file:
        file.write(_png(w, h, rows))
    return True


# ---- The driver --------------------------------------------------------------------------------

def checkout_for_the_display(script):
    """The walk's programs run from the checkout's root (`script` lies in scripts/walk/), and the app they
    start runs on the virtual display's X server, whatever platform the caller's tests used: the checkout's
    root, made the working folder."""
    root_dir = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(script))))
    os.chdir(root_dir)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        os.environ.pop(name, None)
    return root_dir


class Walk:
    def __init__(self, root_dir, preset, budgets, devices):
        self.root_dir = root_dir
        self.preset = preset
        self.budgets = budgets
        self.devices = devices
        self.bin = os.path.join(root_dir, "build", preset)
        self.walk_root = os.path.join(self.bin, "walk")
        # The demo accounts' password for this walk's own database.
        self.password = f"walk-{os.getpid()}-password"
        # How long a step waits for what it expects (seconds); a sanitizer build runs several times slower.
        default = "60" if preset == "asan" else "20"
        self.base_timeout = int(os.environ.get("VELTMOOR_WALK_TIMEOUT") or default)
        self.step_timeout = self.base_timeout
        # How long the app may take to answer a dump: a quarter of that, whatever a step's own wait (a look
        # with a short wait of its own still gives a slow app its time to answer).
        self.dump_timeout = self.base_timeout // 4
        self.trace = bool(os.environ.get("VELTMOOR_WALK_TRACE"))
        self.failures = 0
        # Steps whose screens are still being mended, steps slow in the release build, and the budgets
        # (ms) of the steps that do not have the default's (see __main__.py).
        self.pending = ()
        self.slow = ()
        self.budgets_ms = {}
        self.default_budget_ms = 300
        self.procs = []  # what the walk started, in order: Popen objects, or the pids of daemons
        self.app = None
        self.server = None
        self.xvfb = None
        self.device = ""
        self.walk_dir = ""
        self.work = None
        self.dump = ""
        self.api = ""
        self.views = []
        self.dump_ms = None
        self.step_number = 0
        self.window = (0, 0, 0, 0)
        self.display_size = (0, 0)
        self._untimed = 0
        self.reset_input()
        self.step_wait_ms = 0
        self.step_wait_what = ""
        # What steps hand on to later ones.
        self.listing_count = 0
        self.saved_search_count = ""
        self.discussion_text = ""
        self.profile_first_name = ""
        self.kept_id = ""
        self.kept_tag = ""
        self.tablet_saved_name = ""
        # The stand-in's market: a small one of the walk's own (the waits' benchmark seeds the sample market).
        self.seed_size = 600
        # How long the stand-in may take to seed its market and listen (s).
        self.server_start_s = 30

    # ---- The window -------------------------------------------------------------------------------

    @property
    def window_x(self):
        return self.window[0]

    @property
    def window_y(self):
        return self.window[1]

    @property
    def window_w(self):
        return self.window[2]

    @property
    def window_h(self):
        return self.window[3]

    def middle(self):
        x, y, w, h = self.window
        return (x + w // 2, y + h // 2)

    def window_geometry(self):
        # A starting app answers its first dump once its window is up, which on a loaded machine can take
        # longer than a running app may take to answer.
        screen = self.wait_for("class=platform::Screen", dump_limit=self.step_timeout)
        self.window = screen.frame

    # ---- Processes --------------------------------------------------------------------------------

    def _name_of(self, proc):
        if proc is not None and proc is self.app:
            return "app"
        if proc is not None and proc is self.server:
            return "server"
        return ""

    def end_process(self, proc):
        """Asks a process the walk started to end and waits for it. The app and the server end cleanly
        (status 0) when asked; any other status (a crash or an abort as either quit, a sanitizer's exit
        code, a death earlier in the walk) fails the walk, whatever their logs say."""
        if isinstance(proc, int):
            with contextlib.suppress(OSError):
                os.kill(proc, signal.SIGTERM)
            return
        name = self._name_of(proc)
        with contextlib.suppress(OSError):
            proc.terminate()
        code = proc.wait()
        status = 128 - code if code < 0 else code
        if name and status != 0:
            err(f"walk: {self.device}: the {name} ended with status {status} "
                f"(its log: {self.walk_dir}/{name}.log)")
            self.failures += 1

    def end_and_keep_logs(self):
        """The app and the server ended, then their logs kept beside the screenshots (so that what a sanitizer
        build reports as they exit, a leak, is in them) and the work folder removed."""
        self.cleanup()
        for name in ("app.log", "server.log"):
            path = os.path.join(self.work, name)
            if os.path.exists(path):
                shutil.copy(path, self.walk_dir)
        shutil.rmtree(self.work, ignore_errors=True)
        self.work = None

    def cleanup(self):
        # The processes end in the reverse order of their start, each before the next is asked: the app
        # before the server it talks to and the display it draws on. Asked together, the app could lose its
        # display as it quit and leave through Qt's "X11 connection broke" exit instead of its own way out,
        # whose teardown the sanitizers' build is there to check.
        while self.procs:
            self.end_process(self.procs.pop())

    def start_display(self, size):
        """Starts Xvfb on a free display of the given size, the first number from 0 that no other X server
        holds, unless VELTMOOR_WALK_DISPLAY names one. The walk names the number and lets the server take its
        lock file: walks in network namespaces of their own still share /tmp, where the display's lock file
        and socket are; a server left to pick its number itself (-displayfd) neither takes nor heeds the
        lock, and two walks at once both ran on :0."""
        wanted = os.environ.get("VELTMOOR_WALK_DISPLAY", "").lstrip(":")
        numbers = [wanted] if wanted else [str(n) for n in range(64)]
        log_path = os.path.join(self.work, "xvfb.log")
        xvfb = None

        def lock_pid(number):
            try:
                with open(f"/tmp/.X{number}-lock", encoding="ascii", errors="replace") as file:
                    digits = re.sub(r"[^0-9]", "", file.read())
                return int(digits) if digits else None
            except OSError:
                return None

        for number in numbers:
            # A lock file whose server still runs is another server's display (the server itself removes a
            # lock left by one that has gone, and refuses a number taken meanwhile).
            holder = lock_pid(number)
            if not wanted and holder is not None and _alive(holder):
                continue
            with open(log_path, "wb") as out:
                xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                                        stdout=out, stderr=subprocess.STDOUT)
            for _ in range(100):
                if xvfb.poll() is not None:
                    break
                # Ready once it holds the display's lock and answers. An answer before that may come from
                # another server that took the number first (through the socket file in /tmp); this one then
                # ends, refused, and the next number is tried.
                if lock_pid(number) == xvfb.pid and subprocess.run(
                        ["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=f":{number}"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False).returncode == 0:
                    self.procs.append(xvfb)
                    self.xvfb = xvfb
                    os.environ["DISPLAY"] = f":{number}"
                    width, height = size.split("x")
                    self.display_size = (int(width), int(height))
                    return
                time.sleep(0.1)
            # Ended (the number was taken just now: the next one) or did not answer within 10 s.
            if xvfb.poll() is None:
                break
            xvfb.wait()
            with open(log_path, encoding="utf-8", errors="replace") as file:
                if "already active" not in file.read():
                    break
        if xvfb is not None:
            if xvfb.poll() is None:
                xvfb.terminate()
            xvfb.wait()
        with contextlib.suppress(OSError), open(log_path, encoding="utf-8", errors="replace") as file:
            sys.stderr.write(file.read())
        raise StepFailed("Xvfb did not start")

    def start_session_bus(self):
        """A desktop session has a message bus, which Qt's desktop integration connects to as the app starts;
        with none, the failed connection leaves libdbus's error text allocated until the process ends (a leak
        under the sanitizers). The walk gives the app a bus of its own, as a desktop would."""
        if not shutil.which("dbus-daemon"):
            return
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1",
                              "--print-pid=1"], stdout=subprocess.PIPE, text=True, check=False)
        lines = out.stdout.split("\n")
        if out.returncode != 0 or len(lines) < 2:
            return
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = lines[0]
        with contextlib.suppress(ValueError):
            self.procs.append(int(lines[1]))

    def start_server(self):
        """Starts the stand-in on a free port with a small seeded market of its own."""
        log_path = os.path.join(self.work, "server.log")
        with open(log_path, "wb") as out:
            self.server = subprocess.Popen(
                [os.path.join(self.bin, "server", "veltmoor-server"), "--port", "0",
                 "--db", os.path.join(self.work, "market.sqlite"), "--seed", "--seed-size", str(self.seed_size), "--fast-hash",
                 "--demo-password", self.password, "--admin-key-file", os.path.join(self.work, "admin-key")],
                stdout=out, stderr=subprocess.STDOUT)
        self.procs.append(self.server)
        for _ in range(int(self.server_start_s * 10)):
            with open(log_path, encoding="utf-8", errors="replace") as file:
                found = re.search(r"listening on (http:[^ \n]*)", file.read())
            if found:
                self.api = found.group(1)
                return
            if self.server.poll() is not None:
                break
            time.sleep(0.1)
        with open(log_path, encoding="utf-8", errors="replace") as file:
            sys.stderr.write(file.read())
        raise StepFailed("veltmoor-server did not start")

    def start_app(self, device, home="home"):
        # A fresh home for the app: no remembered user, search or prompt answer from another run.
        home_dir = os.path.join(self.work, home)
        env = dict(os.environ,
                   XDG_DATA_HOME=f"{home_dir}/data", XDG_CONFIG_HOME=f"{home_dir}/config",
                   XDG_CACHE_HOME=f"{home_dir}/cache", VELTMOOR_VIEW_DUMP=self.dump,
                   VELTMOOR_STATIC_MAP_BASE_ADDRESS=self.api, VELTMOOR_STATIC_MAP_API_KEY="stand-in-placeholder-key",
                   VELTMOOR_STATIC_MAP_MARKER_ICON_ADDRESS=f"{self.api}/maps/marker.png",
                   # The app's development lines (each request it makes, what it could not read) go to its log,
                   # which a failed step names.
                   VELTMOOR_DEBUG_LOG=os.environ.get("VELTMOOR_DEBUG_LOG", "1"))
        with open(os.path.join(self.work, "app.log"), "ab") as out:
            self.app = subprocess.Popen([os.path.join(self.bin, "Veltmoor", "veltmoor"), "--api", self.api,
                                         "--device", device], env=env, stdout=out, stderr=subprocess.STDOUT)
        self.procs.append(self.app)

    def restart_app(self, device, home):
        """Ends the app the walk started and starts it again in a home of its own, signed out."""
        old = self.app
        self.end_process(old)
        self.procs = [proc for proc in self.procs if proc is not old]
        self.start_app(device, home)
        # A start is no input of the user's: nothing is timed from the last click of the app that went.
        self.reset_input()
        self.window_geometry()

    def kill_and_restart_app(self, device, home):
        """Kills the app as a crash ends it (SIGKILL: no clean exit, nothing it could still write) and starts
        it again in the same home, with what the killed run kept."""
        old = self.app
        with contextlib.suppress(OSError):
            old.kill()
        old.wait()
        self.procs = [proc for proc in self.procs if proc is not old]
        self.start_app(device, home)
        self.reset_input()
        self.window_geometry()

    # ---- The stand-in's admin paths ---------------------------------------------------------------

    def _admin_request(self, method, path, body=None):
        # The run's admin key goes in a header, never on a command line.
        with open(os.path.join(self.work, "admin-key"), encoding="utf-8") as file:
            key = file.read().strip()
        headers = {"X-Veltmoor-Admin-Key": key}
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            headers["Content-Type"] = "application/json"
        request = urllib.request.Request(self.api + path, data=data, headers=headers, method=method)
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.read().decode("utf-8", errors="replace")

    def admin_get(self, path):
        """A GET of one of the stand-in's admin paths ("/__admin/..."), with the key this run's server wrote."""
        try:
            return self._admin_request("GET", path)
        except OSError as error:
            raise StepFailed(f"the stand-in's {path} did not answer: {error}") from None

    def stand_in_fault(self, path=None, **fault):
        """A fault of the stand-in on one path (delay_ms, status, ...); none lifts every fault."""
        try:
            if path is None:
                self._admin_request("DELETE", "/__admin/faults")
            else:
                self._admin_request("POST", "/__admin/faults", dict(path=path, **fault))
        except OSError:
            raise StepFailed(f"the stand-in took no fault for {path or 'every path'}") from None

    def api_call(self, path, body=None, token=None):
        headers = {}
        data = None
        if body is not None:
            data = json.dumps(body).encode()
            headers["content-type"] = "application/json"
        if token:
            headers["authorization"] = token
        request = urllib.request.Request(self.api + path, data=data, headers=headers)
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.read().decode("utf-8", errors="replace")

    # ---- What the user waits for ------------------------------------------------------------------
    # The time of the walk's last input (and of the one before) and whether a wait has been timed since;
    # the longest wait of the step on show and what it waited for.

    def reset_input(self):
        self.input_ms = 0
        self.input_before = 0
        self.input_timed = True

    @contextlib.contextmanager
    def untimed(self):
        """Waits the walk makes for its own sake (a view at rest, what no input asks for)."""
        self._untimed += 1
        try:
            yield
        finally:
            self._untimed -= 1

    def xdotool(self, *args):
        """Every input the walk gives goes through xdotool: an input starts the clock of the wait that
        follows."""
        status = subprocess.run(["xdotool", *[str(a) for a in args]], check=False).returncode
        if any(a in ("click", "mouseup", "key", "type") for a in args):
            self.input_before = self.input_ms
            self.input_ms = now_ms()
            self.input_timed = False
        if status != 0:
            raise StepFailed(f"xdotool {' '.join(str(a) for a in args)} failed with status {status}")

    def delivered_ms(self):
        """When the display delivered the walk's last input, as the app saw it: xdotool returns some 100 ms
        after its click has landed. An older input than the walk's last one (the app has not had it yet) or
        none leaves the walk's own time."""
        try:
            with open(self.dump + ".input", encoding="ascii") as file:
                delivered = int(file.readline().strip())
        except (OSError, ValueError):
            return self.input_ms
        if delivered <= self.input_ms and delivered > self.input_before and delivered >= self.input_ms - 1000:
            return delivered
        return self.input_ms

    def time_wait(self, first, what, asked, shown=None):
        """A wait just ended on the last dump (or on the one taken at `shown`), which its first look found or
        a later one: it counts when it measures the screen, not the walk. A later look brackets the moment
        what it waits for came; a first look counts only when it came at once after the input (not after a
        pause of the walk's own, which would time the pause)."""
        if self._untimed or self.input_ms <= 0:
            return
        if first and not (not self.input_timed and asked - self.input_ms <= 60):
            return
        self.input_timed = True
        if shown is None:
            shown = self.dump_ms
            if shown is None:
                return
        waited = max(0, shown - self.delivered_ms())
        if waited > self.step_wait_ms:
            self.step_wait_ms = waited
            self.step_wait_what = what

    def clock_after(self, ms):
        """What the last input leads to comes by design only after an animation `ms` long that runs first:
        what follows is timed from the end of that animation, as from an input of its own."""
        if self._untimed:
            return
        self.input_ms = self.delivered_ms() + ms
        # The app's delivery of the input is older than this: no input stands between.
        self.input_before = self.input_ms
        self.input_timed = False

    def poll_pause(self):
        """Between two looks at the dump: often while the screen still answers an input (to time it
        closely), seldom once it has had its time."""
        time.sleep(0.03 if now_ms() - self.input_ms < 3000 else 0.2)

    # ---- The dump ---------------------------------------------------------------------------------

    def dump_now(self, limit=None):
        """Asks the app for a fresh dump and reads it into `views`; fails when it does not answer within
        `limit` seconds (a quarter of a step's time-out unless told)."""
        limit = self.dump_timeout if limit is None else limit
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.dump)
        with open(self.dump + ".request", "w", encoding="ascii"):
            pass
        asked = (time.monotonic(), self.main_thread_sched())
        # The limit is the app's own time: a main thread that stands ready to run while a loaded machine gives
        # its processors to others has not had it (an app freshly started and opening a screen was seen to run
        # 0.5 s of its own in 3.7 s). What it ran or slept counts, so an app that spins or blocks still fails
        # within the limit; no account from the kernel leaves the limit as it is. The step's time-out bounds
        # the whole wait on a machine that gives the app nothing.
        deadline = asked[0] + limit
        last_chance = asked[0] + max(limit, self.base_timeout)
        while True:
            if os.path.exists(self.dump):
                if self.trace and time.monotonic() - asked[0] > 1 and asked[1]:
                    err(f"walk: trace: {time.strftime('%H:%M:%S')} a slow dump: " + main_thread_account(
                        asked, (time.monotonic(), self.main_thread_sched())))
                self.dump_ms = viewdump.mtime_ms(self.dump)
                self.views = viewdump.read(self.dump)
                return self.views
            if self.app is None or self.app.poll() is not None:
                self.views = []
                raise StepFailed("the app has ended")
            now = time.monotonic()
            if now >= deadline:
                starved = kept_from_running_s(asked[1], self.main_thread_sched())
                deadline = min(asked[0] + limit + starved, last_chance)
                if now >= deadline:
                    break
            time.sleep(0.01)
        self.views = []
        self.app_threads(limit, asked)
        raise StepFailed(f"the app wrote no view dump within {limit} s of its own "
                         f"(its threads then: {self.walk_dir}/app-threads.txt)")

    def activity(self):
        """What the app's views and clock had done when it wrote the last dump (its layouts, paints, timers
        and frames since it started, from the file beside the dump), {} when it wrote none."""
        counts = {}
        with contextlib.suppress(FileNotFoundError, ValueError):
            with open(self.dump + ".activity", encoding="ascii") as file:
                for line in file:
                    name, _, value = line.partition(" ")
                    counts[name] = int(value)
        return counts

    def main_thread_sched(self):
        """The kernel's account of the app's main thread (see main_thread_sched), None without one."""
        return main_thread_sched(getattr(self.app, "pid", None))

    def matches(self, *queries):
        """The views of the last dump that match all the queries, topmost last."""
        return viewdump.matching(self.views, *queries)

    def last(self, *queries):
        """The topmost view of the last dump that matches, or None."""
        found = self.matches(*queries)
        return found[-1] if found else None

    def shows(self, *queries):
        """Whether a view matches now (one fresh dump, no waiting)."""
        self.dump_now()
        return bool(self.matches(*queries))

    def prompt_shows(self):
        return any(self.matches(f"prefix={question}") for question in PROMPTS)

    def screens_shown(self):
        """The named views of the last dump that cover most of the window: the screens it shows (a push, a
        pop or a presentation changes them; a list that fills in or a label that changes does not)."""
        area = max((v.w * v.h for v in self.views), default=0)
        return frozenset((v.cls, v.id) for v in self.views if v.id and v.w * v.h * 5 >= area * 2)

    def app_threads(self, limit, asked=None):
        """What each of the app's threads is doing, for a dump it did not answer (app-threads.txt)."""
        pid = getattr(self.app, "pid", None)
        lines = [f"== {time.strftime('%H:%M:%S', time.gmtime())} step {self.step_number}: no dump from the app "
                 f"({pid or '?'}) within {limit} s of its own"]
        if asked and asked[1]:
            lines.append(main_thread_account(asked, (time.monotonic(), self.main_thread_sched())))
        if pid:
            lines += threads_of(pid)
        if self.xvfb is not None:
            # An app that waits in its display connection waits for the X server: what the server was doing,
            # whether a client holds it grabbed, and the connections queued at its socket.
            lines.append(f"-- the X server ({self.xvfb.pid})")
            lines += threads_of(self.xvfb.pid)
            if shutil.which("gdb"):
                script = ('printf "server grabbed by client %d of %d\\n", (int) GrabInProgress, '
                          '(int) currentMaxClients')
                out = _run_quiet(["gdb", "-batch", "-p", str(self.xvfb.pid), "-ex", script], 60)
                lines += [line for line in out.split("\n") if "server grabbed" in line]
            out = _run_quiet(["ss", "-xap"], 30)
            lines += [line for line in out.split("\n") if ".X11-unix" in line or f"pid={self.xvfb.pid}," in line]
        with open(os.path.join(self.walk_dir, "app-threads.txt"), "a", encoding="utf-8") as file:
            file.write("\n".join(lines) + "\n")

    # ---- Waits: each polls the dump for a condition until a deadline --------------------------------

    def _poll(self, test, timeout, dump_limit=None):
        """Looks at fresh dumps until `test(first)` returns something other than None (returned), or the
        deadline passes (None)."""
        deadline = time.monotonic() + (self.step_timeout if timeout is None else timeout)
        first = True
        while True:
            self.dump_now(dump_limit)
            result = test(first)
            if result is not None:
                return result
            if time.monotonic() >= deadline:
                return None
            first = False
            self.poll_pause()

    def wait_for(self, *queries, count=1, timeout=None, dump_limit=None, untimed=False):
        """Polls the dump until (at least `count`) views match the queries; the topmost one is returned."""
        timeout = self.step_timeout if timeout is None else timeout
        query = viewdump.Query(queries)
        if self.trace:
            err(f"walk: trace: {time.strftime('%H:%M:%S')} wait for [{query}] ({timeout} s)")
        asked = now_ms()
        what = f"{count} x {query}" if count != 1 else str(query)

        def found(first):
            views = self.matches(query)
            if views and len(views) >= count:
                self.time_wait(first, what, asked)
                return views[-1]
            return None

        with self.untimed() if untimed else contextlib.nullcontext():
            view = self._poll(found, timeout, dump_limit)
        if view is None:
            if count != 1:
                raise StepFailed(f"fewer than {count} views show [{query}] within {timeout} s")
            raise StepFailed(f"nothing shows [{query}] within {timeout} s")
        return view

    def wait_until(self, what, test, timeout=None, failure=None):
        """Polls the dump until `test()` (run after each look) is true; timed as wait_for is, told as `what`.
        A test that gives UNTIMED ends the wait untimed (what it waited for came and went unseen)."""
        timeout = self.step_timeout if timeout is None else timeout
        asked = now_ms()

        def holds(first):
            result = test()
            if result is UNTIMED:
                return True
            if result:
                self.time_wait(first, what, asked)
                return True
            return None

        if self._poll(holds, timeout) is None:
            raise StepFailed(failure or f"not within {timeout} s: {what}")

    def wait_gone(self, *queries, timeout=None, untimed=False):
        """Polls the dump until no view matches the queries. What an input sends away answers the input from
        the first frame of its slide or fade out: the wait is timed to the first dump on which every view
        that matches is gone or on its way out."""
        timeout = self.step_timeout if timeout is None else timeout
        query = viewdump.Query(queries)
        still = viewdump.Query((*queries, "noflag=sliding", "noflag=fading", "noflag=moving"))
        # A screen at rest is the walk's own wait (before a click), not what an input led to.
        at_rest = any(q in ("flag=sliding", "flag=fading", "flag=moving") for q in queries)
        asked = now_ms()
        leaving = {}

        def gone(first):
            if not self.matches(query):
                if not at_rest:
                    if leaving:
                        after = self.dump_ms if self.dump_ms is not None else leaving["at"]
                        self.time_wait(leaving["first"], f"gone: {query} (on its way out; gone "
                                       f"{after - leaving['at']} ms later)", asked, leaving["at"])
                    else:
                        self.time_wait(first, f"gone: {query}", asked)
                return True
            if not leaving and not self.matches(still) and self.dump_ms is not None:
                leaving.update(at=self.dump_ms, first=first)
            return None

        with self.untimed() if untimed else contextlib.nullcontext():
            if self._poll(gone, timeout) is None:
                raise StepFailed(f"[{query}] still shows after {timeout} s")

    def wait_dismissed(self, length_ms, *queries):
        """A choice in an alert or a sheet whose action runs only once the alert or sheet has left the screen,
        its dismissal `length_ms` long (an alert's fade, 404 ms; a sheet's slide down, 350 ms). The click is
        answered by the alert on its way out; what the action then shows is timed from the end of the
        dismissal."""
        self.wait_gone(*queries)
        self.clock_after(length_ms)

    def wait_at_rest(self):
        """Until no screen slides or fades anywhere, nor an animation moves or fades a view: what stands
        under a point then is not what will stand there, a sliding screen drops a press, and a control that
        animates may take no request until it stands."""
        self.wait_gone("flag=sliding")
        self.wait_gone("flag=fading")
        self.wait_gone("flag=moving")

    def poll(self, test, what=None, timeout=None, pause=0.2, fresh=True):
        """A step's own check, untimed: looks (at a fresh dump first, unless `fresh` is false for a test of
        the display's pixels) until test() gives a true value, which is returned, `pause` s between looks.
        At the deadline it fails with `what` (a text, or a function of test's last value), or, with no
        `what`, returns that last value."""
        deadline = time.monotonic() + (self.step_timeout if timeout is None else timeout)
        while True:
            if fresh:
                self.dump_now()
            value = test()
            if value:
                return value
            if time.monotonic() >= deadline:
                if what is None:
                    return value
                raise StepFailed(what(value) if callable(what) else what)
            time.sleep(pause)

    def until(self, read, holds, what, timeout=None, pause=0.2):
        """Reads a figure (read() takes its own look) until holds(figure); fails with what(figure) at the
        deadline; returns the figure."""
        last = []

        def test():
            last[:] = [read()]
            return (last[0],) if holds(last[0]) else None
        return self.poll(test, lambda _: what(last[0]), timeout, pause, fresh=False)[0]

    def settle(self, read, what=None, timeout=None, pause=0.5):
        """Reads a figure (read() takes its own look; None while there is none) until two reads in a row give
        the same one, which is returned; at the deadline fails with `what`, or with none returns the last."""
        before = [None]

        def same():
            value = read()
            if value is not None and value == before[0]:
                return (value,)
            before[0] = value
            return None
        found = self.poll(same, what, timeout, pause, fresh=False)
        return found[0] if found else before[0]

    def wait_still(self, *queries, timeout=None):
        """Waits until the view matching the queries stands still (the same frame on two looks 0.1 s apart)
        and nothing slides or fades; returns it. A drag begun while a list still moves its rows is taken for
        a scroll, not a swipe."""
        with self.untimed():
            found = self.wait_for(*queries, timeout=timeout)
            self.until_still(found, queries)
            self.wait_at_rest()
            return self.wait_for(*queries, timeout=timeout)

    def until_still(self, found, queries, pause=0.1):
        """From the view found, until the view matching the queries shows the same frame on two looks
        `pause` s apart (or the step's time-out has passed); returns it."""
        before = None
        deadline = time.monotonic() + self.step_timeout
        while found.frame != before and time.monotonic() < deadline:
            before = found.frame
            time.sleep(pause)
            found = self.wait_for(*queries)
        return found

    # ---- Input ------------------------------------------------------------------------------------

    def hints_shown(self):
        """The first-time hints of the last dump, each as (its overlay, the overlay's own views: its text and
        arrow), and their words."""
        hints = []
        for at, overlay in enumerate(self.views):
            if overlay.cls != HINT_OVERLAY:
                continue
            # The overlay's views follow it in the dump (parents before their children), each smaller than it.
            parts = []
            for view in self.views[at + 1:]:
                if view.w * view.h >= overlay.w * overlay.h or not view.inside(*overlay.frame):
                    break
                parts.append(view)
            hints.append((overlay, parts, " ".join(v.text for v in parts if v.text) or "(a hint with no words)"))
        return hints

    def hint_over(self, view):
        """The words of the first-time hint drawn over the view in the last dump, or None: a hint's overlay dims
        the whole window and takes every click on what lies under it, which moves the hint on. The hint's own
        views (its text and arrow), or what is drawn above it (a question in a window of its own), are not
        under it."""
        x, y = view.center()
        for overlay, parts, words in self.hints_shown():
            if overlay.line > view.line and view not in parts and overlay.x <= x < overlay.right \
                    and overlay.y <= y < overlay.bottom:
                return words
        return None

    def prompt_over(self, view=None):
        """The question of a permission prompt drawn over the view in the last dump (over anything, with no
        view), or None. A prompt comes by itself (the location one five seconds after the map first shows,
        over whatever the user has opened meanwhile), dims the window and takes every click under it; its own
        buttons, drawn after its question, are not under it."""
        for question in PROMPTS:
            if any(view is None or label.line > view.line for label in self.matches(f"prefix={question}")):
                return question
        return None

    def shown_as(self, view):
        """The view as the last dump has it (the same record when it is still there), or None."""
        now = [v for v in self.views if (v.cls, v.id, v.text, v.frame) == (view.cls, view.id, view.text, view.frame)]
        return now[-1] if now else None

    def at_rest_for_input(self, view=None):
        """Until nothing slides or fades, and no permission prompt stands over the view (or, with none, over
        the window): a prompt that came up during the waits before an input (a click() checks for one
        before it waits for the view to stand) would take the input, and what it was given for would never
        come. The prompt is answered, as a user answers it before going on, and the screen waited for at rest
        again; returns the view as the last look has it."""
        self.wait_at_rest()
        now = self.shown_as(view) if view is not None else None
        # The questions come in turn, the next as soon as the one before has gone: each is answered.
        for _ in PROMPTS:
            if self.prompt_over(now or view) is None:
                break
            self.answer_prompts()
            self.wait_at_rest()
            now = self.shown_as(view) if view is not None else None
        return now

    def click_at(self, x, y):
        """A click at a point of the display, once nothing slides or fades and no permission prompt stands over
        it. (No --sync: it waits for the pointer to move, forever when it stands there already.)"""
        self.at_rest_for_input()
        self.xdotool("mousemove", x, y, "click", 1)

    def click_in(self, queries, point):
        """A click at `point(view)` of the view matching the queries (a point other than its middle: a text
        area's last line), once the view stands still and nothing slides or fades. The view is looked up again
        after those waits: a point taken from the first look at a view still coming in (a sheet sliding up
        into place) lies where the view no longer stands. Returns the view clicked."""
        view = self.wait_still(*queries)
        self.click_at(*point(view))
        return view

    def click_view(self, view):
        """A click at the view's middle, once nothing slides or fades and no permission prompt stands over it
        (one that came meanwhile is answered first). A first-time hint over the view fails the step: the
        click would only move the hint on, and what the step clicked for would never come."""
        now = self.at_rest_for_input(view)
        if now is None:
            # The view stood elsewhere when it was found (on a sheet still sliding into place): it is clicked
            # where it stands now, when the last look shows it once.
            same = [v for v in self.views if (v.cls, v.id, v.text) == (view.cls, view.id, view.text)]
            now = same[0] if len(same) == 1 else None
        hint = self.hint_over(now or view)
        if hint is not None:
            raise StepFailed(f"a first-time hint stands over the point {view.center()} and would take the click: "
                             f'"{hint}" (a step that meets it waits for it and taps it away first)')
        self.xdotool("mousemove", *(now or view).center(), "click", 1)

    def answer_prompts(self):
        """The app's own permission prompts come when they like (the location one some seconds after the map
        first shows); the walk answers them "Not now" whenever they stand in the way."""
        with self.untimed():
            for question in PROMPTS:
                if self.matches(f"prefix={question}"):
                    # Both prompts have the button, but the dump that first shows the question may not hold
                    # it yet (on a loaded machine the walk then clicked nothing and waited out the step's
                    # time for the prompt to go): it is waited for, and clicked as any view is, once it
                    # stands and nothing slides or fades.
                    button = self.until_still(self.wait_for("text=Not now"), ("text=Not now",))
                    self.wait_at_rest()
                    self.click_view(self.wait_for("text=Not now") or button)
                    self.wait_gone(f"prefix={question}")

    def click(self, *queries):
        """Waits for the view, then clicks its middle once it stands still and nothing slides or fades;
        returns the view clicked."""
        found = self.wait_for(*queries)
        if self.prompt_shows():
            wanted = found
            self.answer_prompts()
            found = self.wait_for(*queries) or wanted
        # A view still moving (a list scrolling to rest) would take the click somewhere else. Then until no
        # screen slides or fades anywhere: a sliding one takes no press at all, however still it looks near
        # the end of its slide, and one fading in or out over the view takes the press meant for it.
        with self.untimed():
            self.until_still(found, queries)
            self.wait_at_rest()
            found = self.wait_for(*queries)
            self.click_view(found)
        return found

    def tap_until(self, *queries):
        """tap_until(CLICK-QUERIES..., "--", EXPECTED-QUERIES...): clicks the view once it can take the click
        and waits for what it leads to; returns what it led to."""
        split = queries.index("--")
        clicked, expected = queries[:split], queries[split + 1:]
        self.click(*clicked)
        # The screens as they stood when the click was made (the click's last look).
        before = self.screens_shown()
        # A permission question that comes up just as the click lands takes it (the screen under it is
        # dimmed and takes no touch): once it is answered, the click is made again, once, but only where the
        # screens are still those it was made on. A question that comes after the click took effect (a Back
        # that popped its screen) must not bring a second click, which would go a screen further.
        deadline = time.monotonic() + self.step_timeout
        answered = False
        hint = None
        while time.monotonic() < deadline:
            self.dump_now()
            if self.matches(*expected):
                break
            hint = hint or next((words for _, _, words in self.hints_shown()), None)
            if not answered and self.prompt_shows():
                self.answer_prompts()
                answered = True
                self.wait_at_rest()
                self.dump_now()
                if self.matches(*expected):
                    break
                if self.screens_shown() == before:
                    self.click(*clicked)
            self.poll_pause()
        try:
            return self.wait_for(*expected)
        except StepFailed:
            # A hint that came up by itself as the click landed took it, and went: the step must wait for it.
            came = f'; a first-time hint came up meanwhile: "{hint}"' if hint else ""
            raise StepFailed(f"clicking [{' '.join(clicked)}] never led to [{' '.join(expected)}]{came}") from None

    def drag_from_to(self, x1, y1, x2, y2, steps=12):
        """Drags with the mouse button held from one point to another, in steps, as a finger would; a
        permission prompt that came up meanwhile (it would take the drag) is answered first."""
        self.dump_now()
        if self.prompt_over() is not None:
            self.answer_prompts()
        self.xdotool("mousemove", x1, y1, "mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x1 + tdiv((x2 - x1) * i, steps), y1 + tdiv((y2 - y1) * i, steps))
            time.sleep(0.02)
        self.xdotool("mouseup", 1)

    def swipe_left(self, view):
        """A row dragged left from near the window's right edge, 200 pixels, as a finger uncovers its
        actions."""
        row_y = view.y + view.h // 2
        right = self.window_x + self.window_w - 30
        self.drag_from_to(right, row_y, right - 200, row_y)

    def type_text(self, text):
        self.xdotool("type", "--delay", 25, text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def wheel(self, x, y, clicks):
        """Turns the mouse wheel over a point: positive clicks scroll down."""
        button = 5
        if clicks < 0:
            button, clicks = 4, -clicks
        self.xdotool("mousemove", x, y)
        self.xdotool("click", "--repeat", clicks, "--delay", 30, button)

    def scroll_to(self, x, y, top, bottom, *queries):
        """Scrolls the view under (x, y) down until a view matching the queries shows whole between the
        heights `top` and `bottom` of the display; returns it."""
        for _ in range(30):
            self.dump_now()
            found = self.last(*queries)
            if found is not None and found.y >= top and found.bottom <= bottom:
                # The list may still be moving from the last turn of the wheel: a click then lands on another
                # row. It is in place once it stands still where it shows.
                self.wait_still(*queries)
                found = self.last(*queries)
                if found is not None and found.y >= top and found.bottom <= bottom:
                    return found
            if self.trace:
                err(f"walk: trace: {time.strftime('%H:%M:%S')} scroll for [{' '.join(queries)}]")
            self.wheel(x, y, 5)
            time.sleep(0.2)
        raise StepFailed(f"scrolling never brought [{' '.join(queries)}] between heights {top} and {bottom}")

    def scroll_window_to(self, top_margin, bottom_margin, *queries):
        """scroll_to over the middle of the app's window, between the window's top plus `top_margin` and its
        bottom less `bottom_margin`."""
        x, y = self.middle()
        return self.scroll_to(x, y, self.window_y + top_margin, self.window_y + self.window_h - bottom_margin,
                              *queries)

    def dismiss_prompt(self, question):
        """Answers a permission prompt when it shows within a few seconds."""
        if self.poll(lambda: self.matches(f"prefix={question}"), timeout=4):
            self.answer_prompts()

    def attempt(self, action, *args, **kwargs):
        """Runs a wait or an action; whether it went through (a failure leaves no reason behind)."""
        try:
            action(*args, **kwargs)
            return True
        except StepFailed:
            return False

    # ---- Pictures ---------------------------------------------------------------------------------

    def screenshot(self, path):
        x, y = 0, 0
        w, h = self.display_size
        # The app's screen, when the dump tells where it stands.
        if os.path.isfile(self.dump):
            for view in viewdump.read(self.dump):
                if view.cls == "platform::Screen":
                    x, y, w, h = view.frame
                    break
        if not write_screenshot(path, x, y, w, h):
            err(f"walk: no screenshot for {path}")

    def colour_at(self, x, y):
        """The display's pixel there, as "r g b"."""
        image = _root_image()
        rgb = _rgb(image, x, y) if image else None
        return " ".join(str(v) for v in rgb) if rgb else ""

    def colours_at(self, points):
        """The display's pixels at each (x, y) of one picture of it, as (r, g, b), None for one off the display."""
        image = _root_image()
        return [tuple(_rgb(image, x, y)) if image and _rgb(image, x, y) else None for x, y in points]

    def app_shown_windows(self):
        """The app's top-level windows the display shows."""
        out = _run_quiet(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)], 30)
        return len({line for line in out.split("\n") if line.strip()})

    # ---- Steps ------------------------------------------------------------------------------------

    def run_step(self, name, step):
        """Runs the step, keeps its screenshot and reports it; whether the device's road goes on. A failed
        step that is not pending ends the road (what follows needs its screen)."""
        began = time.monotonic()
        self.step_number += 1
        shot = os.path.join(self.walk_dir, f"{self.step_number:02d}-{name}.png")
        is_pending = name in self.pending
        # A permission prompt left from the step before stands in the way of this one.
        with contextlib.suppress(StepFailed):
            self.dump_now()
            self.answer_prompts()
        # A pending step is expected to fail: it waits less for what does not come.
        self.step_timeout = min(self.base_timeout, 6) if is_pending else self.base_timeout
        # A wait may begin in the step before (its last click, whose screen this step checks first).
        self.step_wait_ms = 0
        self.step_wait_what = ""
        try:
            step(self)
        except StepFailed as failure:
            self.step_timeout = self.base_timeout
            self.screenshot(shot)
            if is_pending:
                log(f"walk: {self.device}: {name} fails as expected (pending): {failure.reason} (screenshot: {shot})")
                return True
            self.failures += 1
            err(f"walk: {self.device}: step '{name}' FAILED: {failure.reason}")
            err("----- view dump (x y width height class text identifier flags) -----")
            text = ""
            with contextlib.suppress(OSError), open(self.dump, encoding="utf-8", errors="replace") as file:
                text = file.read()
            sys.stderr.write(text if text else "(the app wrote no views)\n")
            # What the step's clicks landed on, as the app received them: a click that did nothing says here
            # what took it (or that it never came).
            err("----- the last presses the app received (time, kind, point, the view under it) -----")
            presses = []
            with contextlib.suppress(OSError), open(self.dump + ".presses", encoding="utf-8", errors="replace") as file:
                presses = file.read().splitlines()[-8:]
            sys.stderr.write("".join(line + "\n" for line in presses) if presses else "(none)\n")
            err(f"----- screenshot: {shot}")
            err(f"----- app log: {self.walk_dir}/app.log")
            return False
        self.step_timeout = self.base_timeout
        # The screenshot shows what the dump checked.
        self.screenshot(shot)
        if is_pending:
            log(f"walk: {self.device}: {name} passes now: take it out of PENDING_STEPS in scripts/walk/__main__.py")
            return True
        budget = self.budgets_ms.get(name, self.default_budget_ms)
        # The times of a part of a road (--repeat's) go beside the whole road's, not into them.
        times = getattr(self, "times_name", "") or self.device
        with open(os.path.join(self.walk_root, f"times-{times}.txt"), "a", encoding="utf-8") as file:
            file.write(f"{self.device} {name} {self.step_wait_ms} {budget}\n")
        enforce = self.budgets == "enforce"
        verdict = ""
        if self.step_wait_ms > budget:
            verdict = f", over its budget of {budget} ms"
            if not enforce:
                verdict += f" (reported only for the {self.preset} build)"
            elif name in self.slow:
                verdict += " (a slow step being mended)"
        elif enforce and name in self.slow:
            verdict = ", within its budget now: take it out of SLOW_STEPS in scripts/walk/__main__.py"
        log(f"walk: {self.device}: {name} ok ({int(time.monotonic() - began)} s; waited {self.step_wait_ms} ms "
            f"for [{self.step_wait_what}]{verdict})")
        if enforce and self.step_wait_ms > budget and name not in self.slow:
            self.failures += 1
            err(f"walk: {self.device}: step '{name}' FAILED: the user waited {self.step_wait_ms} ms for "
                f"[{self.step_wait_what}], over the step's budget of {budget} ms ({self.preset} build)")
            err(f"----- screenshot: {shot}")
        # A slow step still showed what it should: the walk goes on to the next.
        return True


def _alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except PermissionError:
        return True
    except OSError:
        return False


def _run_quiet(command, timeout):
    try:
        return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              timeout=timeout, check=False).stdout
    except (OSError, subprocess.TimeoutExpired):
        return ""


def threads_of(pid):
    """What each of a process's threads is doing: its name, its state (R runs, S sleeps, D waits on the disk),
    its processor ticks, the kernel function it waits in and, where the kernel shows them, its system call
    and kernel stack; with a debugger at hand, where in the program each thread is."""
    lines = []
    task_root = f"/proc/{pid}/task"
    with contextlib.suppress(OSError):
        for task in sorted(os.listdir(task_root), key=lambda t: int(t) if t.isdigit() else 0):
            base = os.path.join(task_root, task)
            try:
                with open(os.path.join(base, "stat"), encoding="utf-8", errors="replace") as file:
                    stat = file.read()
            except OSError:
                continue
            # The name is in parentheses and may hold spaces: the fields after it are counted from its end.
            name = stat[stat.find("(") + 1:stat.rfind(")")]
            fields = stat[stat.rfind(")") + 2:].split()
            wchan = _read_text(os.path.join(base, "wchan")) or "?"
            lines.append(f"thread {task} {name}: state {fields[0] if fields else '?'}, user "
                         f"{fields[11] if len(fields) > 12 else '?'} sys {fields[12] if len(fields) > 12 else '?'} "
                         f"ticks, in {wchan}")
            syscall = _read_text(os.path.join(base, "syscall"))
            if syscall:
                lines.append(f"  syscall: {syscall.strip()}")
            stack = _read_text(os.path.join(base, "stack"))
            if stack:
                lines += ["  " + line for line in stack.rstrip("\n").split("\n")]
    if shutil.which("gdb"):
        out = _run_quiet(["gdb", "-batch", "-p", str(pid), "-ex", "thread apply all bt 25"], 60)
        lines += [line for line in out.split("\n") if re.match(r"^(Thread|#)", line)]
    return lines


def main_thread_sched(pid):
    """The kernel's account of a process's main thread: (ns it ran, ns it stood ready to run while others ran
    on its processors); None where the kernel keeps none."""
    if pid is None:
        return None
    fields = _read_text(f"/proc/{pid}/task/{pid}/schedstat").split()
    return (int(fields[0]), int(fields[1])) if len(fields) >= 2 else None


def kept_from_running_s(before, after):
    """Seconds a main thread stood ready to run between two main_thread_sched readings; 0 without them."""
    if not before or not after:
        return 0
    return max(0, after[1] - before[1]) / 1e9


def main_thread_account(before, after):
    """How the main thread spent a wall-clock span, from two (monotonic s, main_thread_sched) readings: ran,
    stood ready to run but got no processor (a loaded machine), or slept (in the event loop or a wait)."""
    wall_ms = int((after[0] - before[0]) * 1000)
    if not before[1] or not after[1]:
        return f"main thread over {wall_ms} ms: no account"
    ran = (after[1][0] - before[1][0]) // 1_000_000
    ready = (after[1][1] - before[1][1]) // 1_000_000
    return (f"main thread over {wall_ms} ms: ran {ran} ms, ready but given no processor {ready} ms, "
            f"slept {max(0, wall_ms - ran - ready)} ms")


def _read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return ""


def new_work_dir():
    return tempfile.mkdtemp(prefix="veltmoor-walk.", dir=os.environ.get("TMPDIR") or "/tmp")
