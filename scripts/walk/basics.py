"""What every part of the walk's driver uses: the failure of a step, the log, the clock and the walk's
work folder.
"""

import os
import sys
import tempfile
import time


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


def checkout_for_the_display(script):
    """The walk's programs run from the checkout's root (`script` lies in scripts/walk/), and the app they
    start runs on the virtual display's X server, whatever platform the caller's tests used: the checkout's
    root, made the working folder."""
    root_dir = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(script))))
    os.chdir(root_dir)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        os.environ.pop(name, None)
    return root_dir


def _read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()
    except OSError:
        return ""


def new_work_dir():
    return tempfile.mkdtemp(prefix="veltmoor-walk.", dir=os.environ.get("TMPDIR") or "/tmp")
