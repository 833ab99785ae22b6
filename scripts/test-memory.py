#!/usr/bin/env python3
"""The memory a test run holds, sampled from /proc: the figures behind TEST_WEIGHTS' megabytes.

    scripts/test-memory.py OUT command...      e.g. scripts/test-memory.py build/asan/memory scripts/test.sh --asan

Runs the command and, every second until it ends, adds up the proportional set sizes (PSS: a page shared by
several processes counts its share in each) of all its descendant processes, and for each test process (a
tst_ program run with --gtest_filter, as ctest runs each test) that of the test and its children (its stand-in
server). OUT gets one line a second: seconds since the start, the megabytes all of them held (resident, then
proportional), the tests running and the machine's MemAvailable; OUT.peaks each test's largest megabytes, the
largest first. At the end it prints the worst moment. A test over within a second may never be sampled.
"""
import os
import subprocess
import sys
import time

PAGE = os.sysconf("SC_PAGE_SIZE")


def parents():
    found = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    text = stat.read()
                found[int(entry)] = int(text[text.rfind(")") + 2:].split()[1])
            except (OSError, ValueError, IndexError):
                pass
    return found


def resident(pid):
    try:
        with open(f"/proc/{pid}/statm") as statm:
            return int(statm.read().split()[1]) * PAGE
    except (OSError, ValueError, IndexError):
        return 0


def proportional(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Pss:"):
                    return int(line.split()[1]) * 1024
    except (OSError, ValueError):
        pass
    return resident(pid)


def test_name(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            args = cmdline.read().split(b"\0")
    except OSError:
        return None
    program = os.path.basename(args[0].decode(errors="replace")) if args else ""
    filters = [a.decode(errors="replace")[len("--gtest_filter="):] for a in args if a.startswith(b"--gtest_filter=")]
    return f"{program} {filters[0]}" if program.startswith("tst_") and filters else None


def available():
    with open("/proc/meminfo") as meminfo:
        for line in meminfo:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1]) * 1024
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = sys.argv[1]
    command = subprocess.Popen(sys.argv[2:])
    names, peaks = {}, {}
    worst = (-1, 0.0, 0)
    start = time.time()
    with open(out, "w") as log:
        while command.poll() is None:
            children = {}
            for pid, parent in parents().items():
                children.setdefault(parent, []).append(pid)
            descendants, todo = [], [command.pid]
            while todo:
                for child in children.get(todo.pop(), []):
                    descendants.append(child)
                    todo.append(child)
            # The proportional size costs a walk of the process's mappings: only for the large ones.
            held = {}
            for pid in descendants:
                size = resident(pid)
                held[pid] = (size, proportional(pid) if size > 50 << 20 else size)
            tests = 0
            for pid in descendants:
                if pid not in names:
                    names[pid] = test_name(pid)
                if names[pid]:
                    tests += 1
                    own = held[pid][1] + sum(held.get(child, (0, 0))[1] for child in children.get(pid, []))
                    peaks[names[pid]] = max(peaks.get(names[pid], 0), own)
            total = sum(size for size, _ in held.values())
            shared = sum(share for _, share in held.values())
            free = available()
            seconds = time.time() - start
            if shared > worst[0]:
                worst = (shared, seconds, free)
            log.write(f"{seconds:.1f} {total >> 20} {shared >> 20} {tests} {free >> 20}\n")
            log.flush()
            time.sleep(1.0)
    with open(out + ".peaks", "w") as table:
        for name, size in sorted(peaks.items(), key=lambda item: -item[1]):
            table.write(f"{size >> 20} {name}\n")
    print(f"test-memory: at worst {worst[0] >> 20} MB held (PSS) after {worst[1]:.0f} s, {worst[2] >> 20} MB available;"
          f" {len(peaks)} tests sampled, their peaks in {out}.peaks")
    return command.returncode


if __name__ == "__main__":
    sys.exit(main())
