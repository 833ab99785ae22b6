"""The walk's reader of the view dump and its waits, against a stand-in for the app that answers the
driver's dump requests from a script of frames (no display, no program)."""

import os
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import views  # noqa: E402
from basics import StepFailed, UNTIMED  # noqa: E402
from driver import Walk  # noqa: E402

DUMP = (
    "0\t0\t390\t844\tplatform::Screen\t\t\t\n"
    "10\t20\t100\t40\tplatform::Label\t1,234 Listings\tListing Results: main\t\n"
    "10\t80\t100\t40\tplatform::Button\tSHOW\tApply search\tselected disabled\n"
    "short\tline\n"
    "5\t90\t50\t30\tplatform::Button\tShow\tApply search\tsliding\n"
)


class ReaderTest(unittest.TestCase):
    def test_lines_become_records_in_drawing_order(self):
        screen, label, button, short, top = views.parse(DUMP)
        self.assertEqual((screen.cls, screen.frame), ("platform::Screen", (0, 0, 390, 844)))
        self.assertEqual((label.text, label.id, label.flags), ("1,234 Listings", "Listing Results: main", ()))
        self.assertEqual(button.flags, ("selected", "disabled"))
        # A line short of fields keeps what it has, and the rest empty.
        self.assertEqual((short.x, short.y, short.cls, short.text), (0, 0, "", ""))
        self.assertEqual([v.line for v in (screen, top)], [1, 5])
        self.assertEqual((top.right, top.bottom, top.center()), (55, 120, (30, 105)))

    def test_queries(self):
        records = views.parse(DUMP)
        cases = [
            (("text=show",), ["SHOW", "Show"]),
            (("text=sho",), []),
            (("prefix=1,234",), ["1,234 Listings"]),
            (("re=^[0-9,]+ listings$",), ["1,234 Listings"]),
            # A regex is matched on the lowered text, lowered itself too.
            (("re=^[0-9,]+ L[A-Z]+S$",), ["1,234 Listings"]),
            (("id=Apply search",), ["SHOW", "Show"]),
            (("id=apply search",), []),
            (("idprefix=Listing Results: ",), ["1,234 Listings"]),
            (("class=platform::Button", "flag=disabled"), ["SHOW"]),
            (("classre=Button$", "noflag=sliding"), ["SHOW"]),
            (("id=Apply search", "flag=select"), []),
        ]
        for queries, texts in cases:
            with self.subTest(queries=queries):
                self.assertEqual([v.text for v in views.matching(records, *queries)], texts)

    def test_a_query_without_its_key_is_refused(self):
        for query in ("text", "colour=red"):
            with self.subTest(query=query), self.assertRaises(ValueError):
                views.Query((query,))


class FakeApp:
    """Answers each dump request with the next frame of its script (the last one once the script is out),
    each frame (text, the dump's time in ms or None for now)."""

    def __init__(self, dump, frames, late=0.0):
        self.dump = dump
        self.frames = list(frames)
        # How long a request waits before it is answered (s).
        self.late = late
        self.answered = 0
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def poll(self):
        return None if self.running else 0

    def serve(self):
        request = self.dump + ".request"
        while self.running:
            if os.path.exists(request) and time.time() - os.path.getmtime(request) >= self.late:
                os.remove(request)
                text, shown = self.frames[min(self.answered, len(self.frames) - 1)]
                self.answered += 1
                scratch = self.dump + ".tmp"
                with open(scratch, "w", encoding="utf-8") as file:
                    file.write(text)
                if shown is not None:
                    os.utime(scratch, ns=(shown * 1_000_000, shown * 1_000_000))
                os.replace(scratch, self.dump)
            time.sleep(0.002)

    def stop(self):
        self.running = False
        self.thread.join()


def line(text, ident="", flags=""):
    return f"10\t10\t100\t40\tplatform::Label\t{text}\t{ident}\t{flags}\n"


class WaitTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.walk = Walk(self.folder.name, "debug", "report", ["phone"])
        self.walk.walk_dir = self.folder.name
        self.walk.dump = os.path.join(self.folder.name, "views.txt")
        self.walk.step_timeout = 2
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.stop()
        self.folder.cleanup()

    def serve(self, *frames, late=0.0):
        self.app = FakeApp(self.walk.dump, frames, late)
        self.walk.app = self.app

    def kernel_account(self, starved):
        """The app's main thread as the kernel would tell it: ran nothing, and stood ready to run the whole
        time when `starved` (a machine that gives its processors to others), else slept."""
        began = time.monotonic()

        def read():
            elapsed = int((time.monotonic() - began) * 1e9)
            return (0, elapsed if starved else 0)
        self.walk.main_thread_sched = read

    def test_an_app_kept_from_the_processor_has_its_own_time_to_answer(self):
        self.walk.dump_timeout = 0.3
        self.kernel_account(starved=True)
        self.serve((line("Done"), None), late=0.8)
        self.assertEqual(self.walk.wait_for("text=Done").text, "Done")

    def test_an_app_that_has_the_processor_and_does_not_answer_fails_within_its_limit(self):
        self.walk.dump_timeout = 0.3
        self.kernel_account(starved=False)
        self.serve((line("Done"), None), late=5)
        began = time.monotonic()
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_for("text=Done")
        self.assertIn("the app wrote no view dump within 0.3 s of its own", failure.exception.reason)
        self.assertLess(time.monotonic() - began, 1.5)
        with open(os.path.join(self.folder.name, "app-threads.txt"), encoding="utf-8") as file:
            self.assertIn("ready but given no processor 0 ms", file.read())

    def test_an_app_given_nothing_fails_within_the_step_s_time(self):
        self.walk.dump_timeout, self.walk.base_timeout = 0.3, 1
        self.kernel_account(starved=True)
        self.serve((line("Done"), None), late=5)
        began = time.monotonic()
        with self.assertRaises(StepFailed):
            self.walk.dump_now()
        self.assertLess(time.monotonic() - began, 2)

    def test_wait_for_polls_until_the_view_shows(self):
        self.serve((line("Loading"), None), (line("Loading"), None), (line("Done") + line("done"), None))
        found = self.walk.wait_for("text=Done")
        # The topmost of the views that match.
        self.assertEqual(found.line, 2)
        self.assertGreaterEqual(self.app.answered, 3)

    def test_wait_for_fails_at_its_deadline_with_what_it_waited_for(self):
        self.serve((line("Loading"), None))
        began = time.monotonic()
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_for("text=Done", timeout=0.3)
        self.assertEqual(failure.exception.reason, "nothing shows [text=Done] within 0.3 s")
        self.assertLess(time.monotonic() - began, 1.5)

    def test_count_of_views(self):
        self.serve((line("a", "row"), None), (line("a", "row") * 3, None))
        self.assertEqual(self.walk.wait_for("id=row", count=3).line, 3)
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_for("id=row", count=4, timeout=0.2)
        self.assertIn("fewer than 4 views show [id=row]", failure.exception.reason)

    def test_an_app_that_ends_fails_the_wait_at_once(self):
        self.serve((line("a"), None))
        self.app.stop()
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_for("text=b")
        self.assertEqual(failure.exception.reason, "the app has ended")

    def test_a_wait_is_timed_from_the_input_to_the_first_dump_that_shows_it(self):
        input_ms = int(time.time() * 1000)
        self.walk.input_ms, self.walk.input_before, self.walk.input_timed = input_ms, 0, False
        self.serve((line("Loading"), input_ms + 40), (line("Done"), input_ms + 250))
        self.walk.wait_for("text=Done")
        self.assertEqual((self.walk.step_wait_ms, self.walk.step_wait_what), (250, "text=Done"))
        # Timed once an input: a second wait after it adds nothing.
        self.walk.step_wait_ms = 0
        self.walk.wait_for("text=Done")
        self.assertEqual(self.walk.step_wait_ms, 0)

    def test_a_first_look_long_after_the_input_and_an_untimed_wait_are_not_timed(self):
        input_ms = int(time.time() * 1000) - 5000
        self.walk.input_ms, self.walk.input_timed = input_ms, False
        self.serve((line("Done"), input_ms + 4000))
        self.walk.wait_for("text=Done")
        self.assertEqual(self.walk.step_wait_ms, 0)
        self.walk.input_ms, self.walk.input_timed = int(time.time() * 1000), False
        self.walk.wait_for("text=Done", untimed=True)
        self.assertEqual(self.walk.step_wait_ms, 0)
        self.assertFalse(self.walk.input_timed)

    def test_what_goes_is_timed_from_the_first_frame_of_its_way_out(self):
        input_ms = int(time.time() * 1000)
        self.walk.input_ms, self.walk.input_timed = input_ms, False
        self.serve((line("Alert"), input_ms + 30), (line("Alert", flags="fading"), input_ms + 120),
                   ("", input_ms + 500))
        self.walk.wait_gone("text=Alert")
        self.assertEqual(self.walk.step_wait_ms, 120)
        self.assertIn("on its way out; gone 380 ms later", self.walk.step_wait_what)

    def test_waits_for_a_screen_at_rest_are_not_timed(self):
        input_ms = int(time.time() * 1000)
        self.walk.input_ms, self.walk.input_timed = input_ms, False
        self.serve((line("Menu", flags="sliding"), input_ms + 30), (line("Menu"), input_ms + 400))
        self.walk.wait_at_rest()
        self.assertEqual(self.walk.step_wait_ms, 0)
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_gone("text=Menu", timeout=0.2)
        self.assertEqual(failure.exception.reason, "[text=Menu] still shows after 0.2 s")

    def test_the_display_s_delivery_of_the_input_starts_the_clock(self):
        input_ms = int(time.time() * 1000)
        self.walk.input_ms, self.walk.input_before, self.walk.input_timed = input_ms, input_ms - 5000, False
        with open(self.walk.dump + ".input", "w", encoding="ascii") as file:
            file.write(f"{input_ms - 100}\n")
        self.serve((line("Done"), input_ms + 50))
        self.walk.wait_for("text=Done")
        self.assertEqual(self.walk.step_wait_ms, 150)

    def test_a_figure_settles_once_two_looks_agree(self):
        self.serve((line("1"), None), (line("12"), None), (line("120"), None))
        settled = self.walk.settle(lambda: self.walk.dump_now()[0].text, "no steady figure", pause=0.01)
        self.assertEqual(settled, "120")
        counter = iter(range(1000))
        with self.assertRaises(StepFailed) as failure:
            self.walk.settle(lambda: next(counter), "no steady figure", timeout=0.1, pause=0.01)
        self.assertEqual(failure.exception.reason, "no steady figure")

    def test_a_check_polls_to_its_deadline_and_says_what_it_saw(self):
        self.serve((line("a"), None), (line("a") + line("b"), None))
        self.assertTrue(self.walk.poll(lambda: len(self.walk.views) == 2, "never two", pause=0.01))
        with self.assertRaises(StepFailed) as failure:
            self.walk.poll(lambda: len(self.walk.views) == 3, lambda _: f"{len(self.walk.views)} views",
                           timeout=0.1, pause=0.01)
        self.assertEqual(failure.exception.reason, "2 views")
        # With nothing to say, the check's last answer comes back at the deadline.
        self.assertEqual(self.walk.poll(lambda: [], timeout=0.05, pause=0.01), [])

    def test_a_wait_that_ends_untimed(self):
        input_ms = int(time.time() * 1000)
        self.walk.input_ms, self.walk.input_timed = input_ms, False
        self.serve((line("Picker"), input_ms + 100), ("", input_ms + 200))
        self.walk.wait_until("the mark", lambda: None if self.walk.matches("text=Picker") else UNTIMED)
        self.assertEqual(self.walk.step_wait_ms, 0)
        with self.assertRaises(StepFailed) as failure:
            self.walk.wait_until("the mark", lambda: False, timeout=0.1, failure="no mark")
        self.assertEqual(failure.exception.reason, "no mark")

    def test_a_point_of_a_view_coming_in_is_clicked_where_the_view_comes_to_stand(self):
        # A sheet's message area, first seen as the sheet slides up into place, then standing 120 pixels higher:
        # the click below its first line goes where it stands, not where it was first seen.
        coming = "433\t706\t500\t32\tplatform::TextView\t[Write message here]\t\tsliding\n"
        standing = "433\t586\t500\t32\tplatform::TextView\t[Write message here]\t\t\n"
        self.serve((coming, None), (coming, None), (standing, None))
        sent = []
        self.walk.xdotool = lambda *args: sent.append(args)
        clicked = self.walk.click_in(("class=platform::TextView",), lambda text: (text.x + text.w // 2, text.bottom - 3))
        self.assertEqual(clicked.y, 586)
        self.assertEqual(sent, [("mousemove", 683, 615, "click", 1)])

    def test_a_view_found_as_it_came_in_is_clicked_where_it_stands(self):
        # The alert's OK found on the first look, while the sheet under it still moved; twice: which is meant
        # is not told, and the click goes where it was seen.
        coming = "533\t662\t300\t50\tActionCell\tOK\t\tsliding\n"
        standing = "533\t543\t300\t50\tActionCell\tOK\t\t\n"
        for name, last, point in (("once", standing, (683, 568)),
                                  ("twice", standing + standing.replace("533\t543", "533\t643"), (683, 687))):
            with self.subTest(name):
                if self.app:
                    self.app.stop()
                self.serve((coming, None), (last, None))
                sent = []
                self.walk.xdotool = lambda *args, sent=sent: sent.append(args)
                self.walk.click_view(self.walk.wait_for("text=OK"))
                self.assertEqual(sent, [("mousemove", *point, "click", 1)])


class TapUntilTest(unittest.TestCase):
    """A permission question that comes up around a click: the click is made again only when the question
    took it, never when the click had already taken the app a screen on (a second Back goes one further)."""

    @staticmethod
    def screen(ident, *labels):
        shown = [views.View(0, 0, 390, 844, "platform::View", "", ident, (), 1)]
        shown += [views.View(10, 10 + 40 * i, 100, 40, "platform::Label", text, "", (), 2 + i)
                  for i, text in enumerate(labels)]
        return shown

    def run_tap(self, looks):
        """Taps Back until a thread shows, the dumps after the click being `looks` (the last one repeated)."""
        walk = Walk(tempfile.gettempdir(), "debug", "report", ["phone"])
        walk.step_timeout = 1
        clicks = []
        script = list(looks)

        def dump_now(limit=None):
            walk.views = script.pop(0) if len(script) > 1 else script[0]
            return walk.views

        def click(*queries):
            clicks.append(queries)
            walk.views = self.screen("listing", "Back")

        walk.dump_now = dump_now
        walk.click = click
        walk.answer_prompts = lambda: None
        walk.wait_at_rest = lambda: None
        walk.poll_pause = lambda: None
        walk.wait_for = lambda *queries, **kw: walk.matches(*queries) or (_ for _ in ()).throw(StepFailed("none"))
        try:
            walk.tap_until("text=Back", "--", "id=chatTable")
        except StepFailed:
            pass
        return len(clicks)

    def test_the_click_is_made_again_only_where_the_question_took_it(self):
        question = views.View(40, 300, 310, 200, "platform::Label", "Would you like to receive notifications?",
                              "", (), 9)
        thread = self.screen("chat") + [views.View(0, 90, 390, 700, "platform::TableView", "", "chatTable", (), 9)]
        cases = (
            # The question came over the listing and took the click: the listing still stands once it is
            # answered, so Back is clicked again.
            ("taken by the question", [self.screen("listing", "Back") + [question], self.screen("listing", "Back"),
                                       thread], 2),
            # Back popped the listing and the question came as the thread slid in: once it is answered the
            # screens are others, so Back is not clicked a second time.
            ("after the click took effect", [self.screen("sliding", "Back") + [question], self.screen("sliding"),
                                             thread], 1),
            ("no question", [thread], 1),
        )
        for name, looks, clicks in cases:
            with self.subTest(name):
                self.assertEqual(self.run_tap(looks), clicks)


class ScrollToTest(unittest.TestCase):
    """scroll_to against a list whose one field stands at a height the wheel's turns move, each turn
    answered only after a number of looks (a loaded machine's late answer)."""

    def run_scroll(self, field_y, late_looks=0, end=None):
        walk = Walk(tempfile.gettempdir(), "debug", "report", ["phone"])
        walk.step_timeout = 5
        state = {"y": field_y, "pending": [], "turns": []}

        def shown():
            return [views.View(0, 0, 390, 844, "platform::Screen", "", "", (), 1),
                    views.View(10, state["y"], 300, 40, "platform::TextField", "", "filter", (), 2)]

        def dump_now(limit=None):
            for turn in state["pending"]:
                turn[0] -= 1
            for turn in [t for t in state["pending"] if t[0] < 0]:
                state["pending"].remove(turn)
                moved = state["y"] - 40 * turn[1]
                state["y"] = moved if end is None else max(moved, end)
            walk.views = shown()
            return walk.views

        def wheel(x, y, clicks):
            state["turns"].append(clicks)
            state["pending"].append([late_looks, clicks])

        walk.dump_now = dump_now
        walk.wheel = wheel
        walk.wait_still = lambda *queries, **kw: walk.last(*queries)
        found = walk.scroll_to(195, 400, 100, 600, "class=platform::TextField")
        return found, state["turns"]

    def test_the_wheel_turns_toward_the_view_until_it_shows_in_the_band(self):
        cases = (
            # (where the field stands, whether the wheel turns down)
            (900, True),  # below the band
            (-300, False),  # scrolled past it: a turn dropped or answered late
        )
        for field_y, down in cases:
            with self.subTest(field_y=field_y):
                for late in (0, 3):
                    found, turns = self.run_scroll(field_y, late_looks=late)
                    self.assertTrue(100 <= found.y and found.bottom <= 600)
                    self.assertTrue(all((t > 0) == down for t in turns), turns)

    def test_a_list_at_its_end_without_the_view_fails_after_turns_that_moved_nothing(self):
        with self.assertRaises(StepFailed):
            self.run_scroll(2000, end=1500)


class HintTest(unittest.TestCase):
    """A first-time hint that came by itself dims the window and takes every click (the listing's share tip, a
    second after the listing's record came): a click meant for what lies under it fails the step at once and
    names the hint, and only a click on the hint's own words goes to it."""

    LISTING = (
        "0\t0\t390\t844\tplatform::View\t\tlisting\t\n"
        "8\t47\t54\t44\tplatform::View\t\tNavigationBar.back\t\n"
        "310\t768\t60\t60\tCircleButton\t\tShare Button\t\n"
    )
    HINT = (
        "0\t0\t390\t844\tplatform::CoachMarksOverlayView\t\tCoachMarksOverlay\t\n"
        "20\t688\t350\t54\tHintTextView\t\tHintTextView\t\n"
        "32\t700\t326\t30\tplatform::Label\tDISCUSS THIS WITH YOUR CLIENT OR AGENT.\t\t\n"
    )
    # A window-wide layer drawn above everything, which takes no input: no part of the hint.
    LAYER = "0\t0\t390\t844\tplatform::View\t\t\t\n"
    # A question in a window of its own, above the hint.
    QUESTION = (
        "0\t0\t390\t844\tplatform::Window\t\t\t\n"
        "40\t300\t310\t200\tplatform::Label\tWould you like to receive notifications?\t\t\n"
        "60\t450\t120\t30\tplatform::Button\tNot now\t\t\n"
    )

    def clicks_on(self, dump, *queries):
        walk = Walk(tempfile.gettempdir(), "debug", "report", ["phone"])
        walk.views = views.parse(dump)
        sent = []
        walk.wait_at_rest = lambda: None
        walk.xdotool = lambda *args: sent.append(args)
        walk.click_view(walk.matches(*queries)[-1])
        return sent

    def test_a_click_under_a_hint_fails_and_one_on_the_hint_goes_to_it(self):
        with self.assertRaises(StepFailed) as failure:
            self.clicks_on(self.LISTING + self.HINT + self.LAYER, "id=NavigationBar.back")
        self.assertIn('a first-time hint stands over the point (35, 69) and would take the click: "DISCUSS THIS '
                      'WITH YOUR CLIENT OR AGENT."', failure.exception.reason)
        cases = (
            ("the hint's words", self.LISTING + self.HINT + self.LAYER, ("prefix=DISCUSS THIS",)),
            ("a question above the hint", self.LISTING + self.HINT + self.QUESTION + self.LAYER, ("text=Not now",)),
            ("no hint", self.LISTING + self.LAYER, ("id=NavigationBar.back",)),
        )
        for name, dump, queries in cases:
            with self.subTest(name):
                self.assertEqual(len(self.clicks_on(dump, *queries)), 1)


class PromptOverTest(unittest.TestCase):
    """A permission question comes by itself (the location one five seconds after the map first shows, over a
    share menu or sheet opened meanwhile) and takes every click under it. One that came up while a click
    waited for its view to stand, after click() had looked for one, is answered before the click, which then
    goes to its view; a click on the question's own button goes to it."""

    LISTING = HintTest.LISTING
    QUESTIONS = (HintTest.QUESTION, HintTest.QUESTION.replace("Would you like to receive notifications?",
                                                              "Want to see nearby homes?"))
    NOT_NOW = (120, 465)
    SHARE = (340, 798)

    def clicks(self, questions, *queries):
        walk = Walk(tempfile.gettempdir(), "debug", "report", ["phone"])
        walk.step_timeout = 1
        walk.poll_pause = lambda: None
        # How many questions are still to come, one after the other.
        shown = {"questions": questions}

        def dump_now(limit=None):
            asked = self.QUESTIONS[questions - shown["questions"]] if shown["questions"] else ""
            walk.views = views.parse(self.LISTING + asked)
            return walk.views
        sent = []

        def xdotool(*args):
            point = tuple(args[1:3])
            sent.append(point)
            if point == self.NOT_NOW:
                shown["questions"] -= 1
        walk.dump_now = dump_now
        walk.xdotool = xdotool
        walk.dump_now()
        walk.click_view(walk.matches(*queries)[-1])
        return sent

    def test_a_question_over_the_view_is_answered_before_the_click(self):
        cases = (
            ("a question over the view", 1, ("id=Share Button",), [self.NOT_NOW, self.SHARE]),
            # The location question comes as soon as the notifications one has gone.
            ("two questions in turn", 2, ("id=Share Button",), [self.NOT_NOW, self.NOT_NOW, self.SHARE]),
            ("no question", 0, ("id=Share Button",), [self.SHARE]),
            ("the question's own button", 1, ("text=Not now",), [self.NOT_NOW]),
        )
        for name, questions, queries, sent in cases:
            with self.subTest(name):
                self.assertEqual(self.clicks(questions, *queries), sent)


if __name__ == "__main__":
    unittest.main()
