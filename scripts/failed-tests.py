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

TELLING = re.compile(
    r"Failure|Expected|Actual|Value of|Which is|Where|error:|ERROR: |SUMMARY:|runtime error|LeakSanitizer|"
    r"leak of|^\s+#[0-9]+ |Timeout|timed out|stayed|never|did not|Abort|Segmentation|Trace|SCOPED_TRACE|"
    r"Google Test trace|\[  FAILED  \]"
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
        telling = [line for line in lines if TELLING.search(line) and "does not support" not in line]
        print(f"--- {name}: why it failed ({len(telling)} telling lines of {len(lines)})")
        for line in (telling or lines[-MOST_LINES:])[:MOST_LINES]:
            print("    " + line[:300])
    if len(failed) > MOST_TESTS:
        print(f"--- and {len(failed) - MOST_TESTS} more failed tests (their output above, where each ended)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
