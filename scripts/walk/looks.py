"""The walk's looks and waits: the view dump read on request, queries asked of it, and every wait polling
a condition on a fresh dump until a deadline, with the time the user waited for it.
"""

import contextlib
import os
import shutil
import time

import views as viewdump
from basics import HINT_OVERLAY, PROMPTS, StepFailed, UNTIMED, err, now_ms
from processes import _run_quiet, kept_from_running_s, main_thread_account, main_thread_sched, threads_of


class Looks:
    """Walk's looks at the app (its view dump) and its waits on them."""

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

    def app_shown_windows(self):
        """The app's top-level windows the display shows."""
        out = _run_quiet(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)], 30)
        return len({line for line in out.split("\n") if line.strip()})
