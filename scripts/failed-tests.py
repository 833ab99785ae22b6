#!/usr/bin/env python3
"""Prints, for each test that did not pass in a ctest run, the lines of its output that say why.

ctest prints a failed test's whole output where the test ended, among thousands of lines; a reader of
the run's last lines sees only the summary's names. This repeats the telling lines (a failed assertion
with its values, a sanitizer's report, a time-out) after the summary, a few tests and lines at most.

Usage: scripts/failed-tests.py BUILD_DIR
"""
import re
import sys
from pathlib import Path

# Where the telling part of a test's output begins: a failed assertion, a sanitizer's report, a crash.
TELLING = re.compile(
    r"Failure|ERROR: |SUMMARY:|runtime error|LeakSanitizer|Tracer caught|Abort|Segmentation|\[  FAILED  \]"
)
# What every test prints, which says nothing of why one failed.
NOISE = re.compile(
    r"does not support|^Note: Google Test filter|^\[==========\]|^\[----------\]|^\[ RUN      \]|"
    r"^\[  PASSED  \]|^\s*$"
)
MOST_TESTS = 6
MOST_LINES = 40


def sections(log):
    """(name, output lines, passed) for every test in ctest's LastTest.log."""
    name, lines, inside = None, [], False
    for line in log:
        start = re.match(r"^\d+/\d+ Testing: (.*)$", line)
        if start:
            name, lines, inside = start.group(1), [], False
        elif name is None:
            continue
        elif line == "Output:":
            inside = True
        elif line == "<end of output>":
            inside = False
        elif line.startswith("Test Passed.") or line.startswith("Test Failed") or line.startswith("Test time"):
            if not line.startswith("Test time"):
                yield name, lines, line.startswith("Test Passed.")
                name = None
        elif inside and line.strip("-"):
            lines.append(line)


def main():
    log_path = Path(sys.argv[1]) / "Testing" / "Temporary" / "LastTest.log"
    if not log_path.is_file():
        return 0
    failed = [(name, lines) for name, lines, passed in
              sections(log_path.read_text(errors="replace").splitlines()) if not passed]
    for name, lines in failed[:MOST_TESTS]:
        lines = [line for line in lines if not NOISE.search(line)]
        start = next((index for index, line in enumerate(lines) if TELLING.search(line)), max(0, len(lines) - MOST_LINES))
        print(f"--- {name}: why it failed")
        for line in lines[start:start + MOST_LINES]:
            print("    " + line[:300])
    if len(failed) > MOST_TESTS:
        print(f"--- and {len(failed) - MOST_TESTS} more failed tests (their output above, where each ended)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
