"""The walk's driver: Walk, one device's walk, made of its launch (launch.py), its looks and waits
(looks.py) and its input (inputs.py); here what each step made the user wait, and each step's
screenshot and report.
"""

import contextlib
import os
import sys
import time

from basics import StepFailed, err, log
from inputs import Input
from launch import Launch
from looks import Looks


# ---- The driver --------------------------------------------------------------------------------


class Walk(Launch, Looks, Input):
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
        # Whether the part walks as a screen reader does (no click of the walk's own), the app's environment
        # for it, and its reader.
        self.reading = False
        self.app_env = {}
        self.reader = None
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


    # ---- The stand-in's admin paths ---------------------------------------------------------------


    # ---- What the user waits for ------------------------------------------------------------------
    # The time of the walk's last input (and of the one before) and whether a wait has been timed since;
    # the longest wait of the step on show and what it waited for.


    # ---- The dump ---------------------------------------------------------------------------------


    # ---- Waits: each polls the dump for a condition until a deadline --------------------------------


    # ---- Input ------------------------------------------------------------------------------------


    # ---- Pictures ---------------------------------------------------------------------------------


    # ---- Steps ------------------------------------------------------------------------------------

    def run_step(self, name, step):
        """Runs the step, keeps its screenshot and reports it; whether the device's road goes on. A failed
        step that is not pending ends the road (what follows needs its screen)."""
        began = time.monotonic()
        self.step_number += 1
        shot = os.path.join(self.walk_dir, f"{self.step_number:02d}-{name}.png")
        is_pending = name in self.pending
        # A permission prompt left from the step before stands in the way of this one (a screen reader's walk
        # answers its own, over the reader).
        with contextlib.suppress(StepFailed):
            self.dump_now()
            if not self.reading:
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
