"""The walk's input through the display (xdotool): clicks where the last look at rest shows a view, keys,
typing, the wheel and drags, and the screenshots' colours.
"""

import contextlib
import os
import subprocess
import time

import views as viewdump
from basics import PROMPTS, StepFailed, err, now_ms, tdiv
from screenshots import _rgb, _root_image, write_screenshot


# The classes of the views that take typed text: a field's line and a text view's page.
TEXT_INPUTS = ("QLineEdit", "QPlainTextEdit")


class Input:
    """Walk's input to the app through the display, and the screenshots."""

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

    def double_click(self, *queries):
        """Waits for the view as click() does, then clicks its middle twice, 0.1 s apart (a quick hand's double
        click: the second lands whatever the first brought meanwhile); returns the view clicked."""
        found = self.wait_for(*queries)
        if self.prompt_shows():
            self.answer_prompts()
        with self.untimed():
            self.until_still(found, queries)
            self.wait_at_rest()
            found = self.wait_for(*queries)
            now = self.at_rest_for_input(found) or found
        self.xdotool("mousemove", *now.center(), "click", "--repeat", 2, "--delay", 100, 1)
        return now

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

    def focused_input(self):
        """The text input that holds the keyboard's focus in the last look, or None."""
        return next((v for v in self.views if v.has_flag("focused") and v.cls in TEXT_INPUTS), None)

    def click_field(self, *queries):
        """Clicks a text field as click() does, then waits until the keyboard's focus is in it: a click that
        something standing over the field took (a list of suggestions) fails here, and not later as text
        that went into no field. Returns the field clicked."""
        field = self.click(*queries)

        def focus_inside():
            now = self.last(*queries) or field
            focused = self.focused_input()
            return focused if focused is not None and focused.inside(*now.frame) else None

        def what(_):
            focused = self.focused_input()
            where = f"the focus is in {focused.cls} at {focused.center()}" if focused else "no field has the focus"
            return f"clicking [{' '.join(queries)}] left the keyboard's focus outside it ({where})"

        with self.untimed():
            self.poll(focus_inside, what)
        return field

    def type_text(self, text, into_field=True):
        """Types into the text input that holds the focus, once one does: keys typed with no input focused
        would be lost without a word, so the step fails instead. A step that types where no field should
        take the keys, to see that none does, says `into_field=False`."""
        if into_field:
            with self.untimed():
                self.poll(self.focused_input, f'typing "{text}": no text input holds the keyboard\'s focus')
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
        """Scrolls the view under (x, y) until a view matching the queries shows whole between the heights
        `top` and `bottom` of the display; returns it. The wheel turns toward the view where it shows beyond
        the band (a list a dropped or late turn left scrolled past it), down where it shows nowhere; after
        each turn the walk looks until the screen stands still, however long a loaded machine takes to
        answer the wheel, and it gives up only once turns in a row moved nothing (the list's end, or a view
        that can never come) or the step's time has passed."""
        deadline = time.monotonic() + 3 * self.step_timeout
        unmoved = 0
        while True:
            self.dump_now()
            found = self.last(*queries)
            if found is not None and found.y >= top and found.bottom <= bottom:
                # The list may still be moving from the last turn of the wheel: a click then lands on another
                # row. It is in place once it stands still where it shows.
                self.wait_still(*queries)
                found = self.last(*queries)
                if found is not None and found.y >= top and found.bottom <= bottom:
                    return found
            if unmoved >= 4 or time.monotonic() >= deadline:
                raise StepFailed(f"scrolling never brought [{' '.join(queries)}] between heights {top} and {bottom}")
            if self.trace:
                err(f"walk: trace: {time.strftime('%H:%M:%S')} scroll for [{' '.join(queries)}]")
            before = self.frames_shown()
            self.wheel(x, y, -5 if found is not None and found.y < top else 5)
            after = self.until_screen_still()
            unmoved = unmoved + 1 if after == before else 0

    def frames_shown(self):
        """What the last dump shows, view by view: two equal ones show the same screen."""
        return [(view.cls, view.id, view.text, view.frame) for view in self.views]

    def until_screen_still(self, pause=0.1):
        """Looks until two dumps `pause` s apart show the same screen with nothing sliding, fading or moving
        (or the step's time has passed); returns what it shows."""
        shown = None
        deadline = time.monotonic() + self.step_timeout
        while time.monotonic() < deadline:
            time.sleep(pause)
            self.dump_now()
            now = self.frames_shown()
            moving = any(view.has_flag(flag) for view in self.views for flag in ("sliding", "fading", "moving"))
            if now == shown and not moving:
                break
            shown = now
        return self.frames_shown()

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
