"""Starting and ending what the walk runs (the display, the session bus, the stand-in and the app) and
the walk's own requests to the stand-in.
"""

import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import urllib.request

from basics import StepFailed, err
from processes import _alive


class Launch:
    """Walk's starting and ending of the display, the bus, the stand-in and the app, and its requests."""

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

    def start_accessibility_bus(self):
        """The desktop's accessibility bus (at-spi2-core's bus launcher on the session bus), which Qt's bridge
        carries the app's accessible tree to when the app is told a reader listens."""
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise StepFailed(f"{launcher} is missing (the at-spi2-core package): scripts/install-deps.sh adds it")
        log_path = os.path.join(self.work, "at-spi.log")
        with open(log_path, "wb") as out:
            bus = subprocess.Popen([launcher, "--launch-immediately"], stdout=out, stderr=subprocess.STDOUT)
        self.procs.append(bus)
        self.app_env = {"QT_ACCESSIBILITY": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        # Ready once the session bus knows its address.
        for _ in range(100):
            if subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              check=False).returncode == 0:
                return
            if bus.poll() is not None:
                break
            time.sleep(0.1)
        with contextlib.suppress(OSError), open(log_path, encoding="utf-8", errors="replace") as file:
            sys.stderr.write(file.read())
        raise StepFailed("the accessibility bus did not start")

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
                   VELTMOOR_DEBUG_LOG=os.environ.get("VELTMOOR_DEBUG_LOG", "1"), **getattr(self, "app_env", {}))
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
