"""What the walk reads of a running process: whether it lives, its threads and its main thread's
scheduling.
"""

import contextlib
import os
import re
import shutil
import subprocess

from basics import _read_text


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
