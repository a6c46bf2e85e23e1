#!/usr/bin/python3
"""Nothing leaves the machine by default: tarsin started on a fresh
configuration, a session of typing and saving, Help's update check and
support dialog used by keys, and a quit by Control+Q, with every proxy
pointed at a loopback recorder and every connect() of the program traced.
The recorder must see no connection and the program make no connection to
any network address.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Every key goes through the X server.
"""
import os
import re
import socket
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402


class Recorder:
    """A TCP listener on the loopback address that counts who connects."""

    def __init__(self):
        self.connections = 0
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(8)
        self.socket.settimeout(0.2)
        self.port = self.socket.getsockname()[1]
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while self.running:
            try:
                connection, _ = self.socket.accept()
            except socket.timeout:
                continue
            self.connections += 1
            connection.close()

    def stop(self):
        self.running = False
        self.thread.join()
        self.socket.close()


def wait_for(condition, what, timeout=window.PATIENCE):
    return window.wait_for(condition, what, timeout)


def network_connects(trace):
    """The connect() calls of the trace to an IPv4 or IPv6 address."""
    with open(trace, encoding="utf-8", errors="replace") as lines:
        return [line.strip() for line in lines if re.search(r"connect\(.*sa_family=AF_INET6?\b", line)]


class OutsideTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        window.remember_us_keycodes()
        self.recorder = Recorder()
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")
        self.home = os.path.join(self.dir, "home")
        self.trace = os.path.join(self.dir, "connects.txt")
        proxy = f"http://127.0.0.1:{self.recorder.port}"
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(self.home),
                   XDG_DATA_HOME=window.data_home(), no_proxy="", NO_PROXY="")
        for name in ("http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"):
            env[name] = proxy
        self.tracer = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=connect", "-o", self.trace,
                                        window.TARSIN, self.sample], env=env)
        self.pid = int(wait_for(lambda: subprocess.run(["pgrep", "-P", str(self.tracer.pid)], capture_output=True,
                                                       text=True).stdout.split(), "the traced program")[0])
        self.window = wait_for(lambda: window.program_windows(self.pid), "the document's window")[-1]

    def tearDown(self):
        if self.tracer.poll() is None:
            self.tracer.kill()
            self.tracer.wait()
        self.recorder.stop()
        super().tearDown()

    def keys(self, *names, into=None):
        xdotool("windowfocus", "--sync", into or self.window)
        # Each step after them waits for what they open or close.
        for name in names:
            xdotool("key", "--clearmodifiers", name)

    def others(self):
        return [w for w in window.program_windows(self.pid) if w != self.window]

    def menu(self, key, *then):
        """Opens a menu of the menu bar by its key and, once it shows, picks
        its item by the keys that follow."""
        shown = set(window.program_windows(self.pid))
        self.keys(key)
        wait_for(lambda: set(window.program_windows(self.pid)) - shown, f"the menu of {key}")
        self.keys(*then)

    def test_a_session_on_a_fresh_configuration_connects_to_nothing(self):
        before = set(self.others())
        window.press_keycodes(self, "ab")
        unsaved = os.stat(self.sample).st_mtime_ns
        self.keys("ctrl+s")
        wait_for(lambda: os.stat(self.sample).st_mtime_ns != unsaved, "the document saved")

        # Help ▸ Check for Updates… (the menu's last item but one): with no
        # update address it says so and asks nobody.
        self.menu("alt+h", "Up", "Up", "Return")
        alert = wait_for(lambda: [w for w in self.others() if w not in before], "the update check's answer")[0]
        self.keys("Return", into=alert)
        wait_for(lambda: alert not in self.others(), "the answer dismissed")

        # Help ▸ Feedback and Support…: the dialog, a subject typed, Escape.
        self.menu("alt+h", "Up", "Return")
        dialog = wait_for(lambda: [w for w in self.others() if w not in before
                                   and "Feedback" in xdotool("getwindowname", w)], "the support dialog")[0]
        self.keys("H", "i", "Escape", into=dialog)
        wait_for(lambda: dialog not in self.others(), "the support dialog closed")

        self.keys("ctrl+q")
        self.tracer.wait(timeout=window.PATIENCE)
        self.assertEqual(self.recorder.connections, 0)
        self.assertEqual(network_connects(self.trace), [])
        # No installation identifier was ever made.
        settings = subprocess.run(["grep", "-r", "analytics client id", self.home], capture_output=True, text=True)
        self.assertEqual(settings.stdout, "")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
