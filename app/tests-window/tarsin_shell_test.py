#!/usr/bin/python3
"""The program as a whole, under a real X server: its start-up, one process
for a person's documents, and what a crash leaves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder. Every test has settings, a data folder and a runtime folder
of its own.
"""
import glob
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text  # noqa: E402

BUNDLE = "com.vindar.tarsin"

# The start-up states in their order, as the log names them.
STATES = ["kTSSS_Start", "kTSSS_BetaPrompt", "kTSSS_UpgradeAssets", "kTSSS_InstallFactoryAssets",
          "kTSSS_ImportOldSettings", "kTSSS_ShowWelcomeWindow", "kTSSS_ShowCampaign", "kTSSS_Done"]
MANAGERS = ["VXCloudManager", "VXMarkersManager", "VXTextLanguageManager", "VXTemplateManager",
            "VXHyphenationManager", "VXTPaletteManager", "VXRTFFontManager"]


def wait_for(condition, timeout=window.PATIENCE, what="the condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def visible_windows(pid):
    """The program's windows a person works in: neither its palettes nor a
    menu or tooltip shown for a moment (a menu opened by its key may still
    stand while the window it opens is looked for)."""
    return [w for w in window.program_windows(pid) if not is_passing_window(w)]


def is_passing_window(wid):
    kind = subprocess.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
    return any(name in kind for name in ("_MENU", "_TOOLTIP", "_COMBO", "_NOTIFICATION"))


def window_origin(window_id):
    """The window's top left corner on the screen."""
    values = dict(line.split("=") for line in window.xdotool("getwindowgeometry", "--shell", window_id).split())
    return int(values["X"]), int(values["Y"])


def window_name(wid):
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()


def geometry(wid):
    out = window.xdotool("getwindowgeometry", "--shell", wid)
    values = dict(line.split("=") for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def find_picture(shot, picture, area):
    """Where the picture stands pixel for pixel inside the area of the
    screen (left, top, right, bottom), or None."""
    left, top, right, bottom = area
    w, h = picture.size
    for y in range(top, bottom - h + 1):
        for x in range(left, right - w + 1):
            if ImageChops.difference(shot.crop((x, y, x + w, y + h)), picture).getbbox() is None:
                return x, y
    return None


def mean_difference(one, other):
    """The mean difference of two pictures of a size, from 0 to 255."""
    pixels = list(ImageChops.difference(one, other).getdata())
    return sum(sum(p) for p in pixels) / (3 * len(pixels))


class Runs(unittest.TestCase):
    """Runs of tarsin with settings, data and a runtime folder of the test's own."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.config = os.path.join(self.dir, "config")
        self.data = os.path.join(self.dir, "data")
        self.runtime = os.path.join(self.dir, "runtime")
        for folder in (self.config, self.data, self.runtime):
            os.makedirs(folder)
        os.chmod(self.runtime, 0o700)
        self.processes = []
        self.documents = []
        for name in ("One", "Two"):
            path = os.path.join(self.dir, f"{name}.tarsin")
            shutil.copy(window.sample_path(), path)
            self.documents.append(path)

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(self.dir, True)

    def env(self, pin_spelling=True, **extra):
        config = window.pin_settings(self.config) if pin_spelling else self.config
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=self.data, XDG_RUNTIME_DIR=self.runtime)
        env.update(extra)
        return env

    def start(self, *arguments, pin_spelling=True, **extra):
        process = subprocess.Popen([window.TARSIN, *arguments], env=self.env(pin_spelling, **extra))
        self.processes.append(process)
        return process

    def running(self):
        """The tarsin processes of this test's runtime folder (other tests
        may run the program meanwhile)."""
        found = []
        mine = f"XDG_RUNTIME_DIR={self.runtime}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.path.realpath(f"/proc/{entry}/exe") != os.path.realpath(window.TARSIN):
                    continue
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if mine in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return sorted(found)

    def settings(self, text):
        folder = os.path.join(self.config, BUNDLE)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, BUNDLE + ".ini"), "w", encoding="utf-8") as f:
            f.write("[General]\n" + text)

    def logs(self):
        return os.path.join(self.data, BUNDLE, "Logs")

    def log(self):
        with open(os.path.join(self.logs(), "Log.txt"), encoding="utf-8") as f:
            return f.read()


class ShellTest(Runs):
    def test_start_up_runs_its_states_in_order_after_the_managers(self):
        self.settings("diagnostic-logging=true\n")
        process = self.start(self.documents[0])
        wait_for(lambda: visible_windows(process.pid), what="the document window")
        wait_for(lambda: "kTSSS_Done" in self.log(), what="the end of the start-up")
        lines = self.log().splitlines()

        def index(text):
            found = [i for i, line in enumerate(lines) if line.endswith(text)]
            self.assertEqual(len(found), 1, f"{text!r} once in the log")
            return found[0]
        states = [index(f"startupSequenceStep state = {state}") for state in STATES]
        managers = [index(f"initManagersAndWarmupCaches {manager}") for manager in MANAGERS]
        self.assertEqual(states, sorted(states))
        self.assertEqual(managers, sorted(managers))
        self.assertLess(index("Error Logging On"), managers[0])
        self.assertLess(managers[-1], states[0])

    def test_settings_that_cannot_be_read_give_the_defaults_and_a_log_line(self):
        for kind in ("missing", "a folder"):
            with self.subTest(kind=kind):
                ini = os.path.join(self.config, BUNDLE, BUNDLE + ".ini")
                shutil.rmtree(os.path.join(self.config, BUNDLE), True)
                if kind == "a folder":
                    os.makedirs(ini)
                # The settings stay as the case made them.
                process = self.start(self.documents[0], pin_spelling=False)
                try:
                    wait_for(lambda: visible_windows(process.pid), what="the document window")
                    wait = "cannot be read" if kind == "a folder" else "No settings file"
                    wait_for(lambda: wait in self.log(), what=f"the log line of {kind} settings")
                finally:
                    # A run left open would be handed the next case's document.
                    process.kill()
                    process.wait()

    def test_a_second_tarsin_hands_its_document_to_the_first(self):
        first = self.start(self.documents[0])
        wait_for(lambda: len(visible_windows(first.pid)) == 1, what="the first window")
        second = self.start(self.documents[1])
        self.assertEqual(second.wait(timeout=30), 0)
        names = wait_for(lambda: sorted(window_name(w) for w in visible_windows(first.pid))
                         if len(visible_windows(first.pid)) == 2 else None, what="the second window")
        self.assertTrue(any("Two" in name for name in names), names)
        self.assertEqual(self.running(), [first.pid], "one process")
        # Given again, the open document comes forward: no new window.
        again = self.start(self.documents[1])
        self.assertEqual(again.wait(timeout=30), 0)
        time.sleep(1)
        self.assertEqual(len(visible_windows(first.pid)), 2)
        # A path that names no file is told of in the first process.
        missing = self.start(os.path.join(self.dir, "Missing.tarsin"))
        self.assertEqual(missing.wait(timeout=30), 0)
        alert = wait_for(lambda: [w for w in visible_windows(first.pid) if window_name(w) not in names],
                         what="the alert of the missing document")[0]
        window.xdotool("windowfocus", "--sync", alert)
        window.xdotool("key", "Return")
        wait_for(lambda: len(visible_windows(first.pid)) == 2, what="the alert to go")
        # The socket is the owner's alone.
        sockets = glob.glob(os.path.join(self.runtime, "tarsin-*.socket"))
        self.assertEqual(len(sockets), 1)
        self.assertEqual(stat.S_IMODE(os.stat(sockets[0]).st_mode) & 0o077, 0)

    def test_a_socket_a_crashed_process_left_is_taken_over(self):
        first = self.start(self.documents[0])
        wait_for(lambda: visible_windows(first.pid), what="the first window")
        first.kill()
        first.wait()
        self.assertEqual(len(glob.glob(os.path.join(self.runtime, "tarsin-*.socket"))), 1)
        second = self.start(self.documents[1])
        wait_for(lambda: visible_windows(second.pid), what="the window of the next process")
        third = self.start(self.documents[0])
        self.assertEqual(third.wait(timeout=30), 0)
        wait_for(lambda: len(visible_windows(second.pid)) == 2, what="the document handed over")

    def test_a_run_ended_after_its_lasting_panels_were_shown_ends_cleanly(self):
        # The About panel and the import panel last the whole run; a run that
        # ends after showing them must not crash on its way out.
        for way in ("import", "about"):
            with self.subTest(way):
                run = self.start(self.documents[0])
                shown = wait_for(lambda: visible_windows(run.pid), what="the document window")
                window.xdotool("windowfocus", "--sync", shown[0])
                window.open_menu("alt+h" if way == "about" else "alt+f")
                window.xdotool("key", "Return" if way == "about" else "r")
                panel = wait_for(lambda: [w for w in visible_windows(run.pid) if w != shown[0]], what="the panel")
                if way == "import":
                    window.xdotool("windowfocus", "--sync", panel[0])
                    window.xdotool("key", "Escape")
                    wait_for(lambda: len(visible_windows(run.pid)) == 1, what="the panel gone")
                run.send_signal(signal.SIGTERM)
                self.assertEqual(run.wait(timeout=30), 0)
                self.assertNotIn("crashed with signal", self.log())

    def test_a_crash_keeps_its_log_and_the_next_start_offers_the_folder(self):
        opened = os.path.join(self.dir, "opened")
        tools = os.path.join(self.dir, "bin")
        os.makedirs(tools)
        # The desktop's opener, recording what it was given.
        with open(os.path.join(tools, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\necho "$1" >> "{opened}"\n')
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        first = self.start(self.documents[0])
        wait_for(lambda: visible_windows(first.pid), what="the document window")
        wait_for(lambda: "Error Logging On" in self.log(), what="the first log line")
        first.send_signal(signal.SIGSEGV)
        self.assertEqual(first.wait(timeout=30), -signal.SIGSEGV)
        self.assertIn("The program crashed with signal 11", self.log())
        again = self.start(self.documents[0], PATH=tools + os.pathsep + os.environ["PATH"])
        alert = wait_for(lambda: visible_windows(again.pid), what="the offer")[-1]
        kept = glob.glob(os.path.join(self.logs(), "Crash Log *.txt"))
        self.assertEqual(len(kept), 1)
        with open(kept[0], encoding="utf-8") as f:
            self.assertIn("The program crashed with signal 11", f.read())
        self.assertNotIn("crashed with signal", self.log())
        window.xdotool("windowfocus", "--sync", alert)
        window.xdotool("key", "Return")
        wait_for(lambda: os.path.exists(opened), what="the log folder opened")
        with open(opened) as f:
            self.assertEqual(f.read().strip(), "file://" + self.logs())
        # A start after a clean end (or a kill) offers nothing.
        wait_for(lambda: len(visible_windows(again.pid)) == 1 and visible_windows(again.pid)[0] != alert,
                 what="the document window")
        again.kill()
        again.wait()
        third = self.start(self.documents[0])
        wait_for(lambda: visible_windows(third.pid), what="the document window")
        time.sleep(1)
        self.assertEqual(len(visible_windows(third.pid)), 1)
        self.assertEqual(len(glob.glob(os.path.join(self.logs(), "Crash Log *.txt"))), 1)


def network_socket_inodes():
    """The inodes of every IP socket of this network namespace."""
    inodes = set()
    for table in ("tcp", "tcp6", "udp", "udp6", "raw", "raw6"):
        try:
            with open(f"/proc/net/{table}") as f:
                for line in f.readlines()[1:]:
                    inodes.add(line.split()[9])
        except OSError:
            pass
    return inodes


def socket_inodes(pid):
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    return inodes


class NetworkTest(Runs):
    """Nothing of a run leaves the machine."""

    def session(self, process):
        """Start-up, a second document handed over, the welcome window
        through a second tarsin without documents, then a quit."""
        wait_for(lambda: visible_windows(process.pid), what="the document window")
        wait_for(lambda: "kTSSS_Done" in self.log(), what="the end of the start-up")
        self.assertEqual(subprocess.run([window.TARSIN, self.documents[1]], env=self.env(), timeout=60).returncode, 0)
        wait_for(lambda: len(visible_windows(process.pid)) == 2, what="the second document")
        self.assertEqual(subprocess.run([window.TARSIN], env=self.env(), timeout=60).returncode, 0)
        wait_for(lambda: len(visible_windows(process.pid)) == 3, what="the welcome window")

    def test_a_session_opens_no_network_socket(self):
        self.settings("diagnostic-logging=true\n")
        process = self.start(self.documents[0])
        self.session(process)
        opened = socket_inodes(process.pid) & network_socket_inodes()
        self.assertEqual(opened, set(), "IP sockets of tarsin")
        process.terminate()
        self.assertEqual(process.wait(timeout=30), 0)

    def test_a_session_without_network_behaves_alike(self):
        if subprocess.run(["unshare", "-n", "true"]).returncode != 0:
            self.skipTest("no network namespace may be made here")
        self.settings("diagnostic-logging=true\n")
        process = subprocess.Popen(["unshare", "-n", window.TARSIN, self.documents[0]], env=self.env())
        self.processes.append(process)
        # unshare runs the program in its own process.
        self.session(process)
        process.terminate()
        self.assertEqual(process.wait(timeout=30), 0)


# The row of the person's first group in the browser's folder list, from the
# window's top: below "Default", "All", the three groups of the shipped
# templates and "Custom Templates".
MY_TEMPLATES_ROW = 176


class TemplateTest(Runs):
    """Save As Template into the library, then New from Template."""

    def keys(self, wid, *keys):
        """The keys to the window, in their order (the delay is a typist's)."""
        window.xdotool("windowfocus", "--sync", wid)
        window.xdotool("key", "--clearmodifiers", "--delay", "200", *keys)

    def menu_item(self, wid, menu_key, letter):
        """The item by its letter in the window's menu that the key opens,
        once the menu shows."""
        window.xdotool("windowfocus", "--sync", wid)
        window.open_menu(menu_key)
        window.xdotool("key", letter)

    def copied_text(self, wid):
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input="", text=True, check=True)
        self.keys(wid, "ctrl+a", "ctrl+c")
        return wait_for(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                               text=True).stdout, what="the copied text")

    def test_a_document_saved_as_template_makes_new_documents_with_its_text(self):
        process = self.start(self.documents[0])
        document = wait_for(lambda: visible_windows(process.pid), what="the document window")[0]
        self.menu_item(document, "alt+f", "m")
        sheet = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the sheet")[0]
        self.assertEqual(window_name(sheet), "Save As Template")
        self.keys(sheet, "ctrl+a")
        window.xdotool("type", "--delay", "50", "Letter")
        self.keys(sheet, "Return")
        template = os.path.join(self.data, "tarsin", "Library", "Templates", "My Templates", "Letter.tartem")
        wait_for(lambda: os.path.exists(template) and visible_windows(process.pid) == [document],
                 what="the template in the library")
        self.assertEqual(main_text(template), main_text(self.documents[0]))
        original = self.copied_text(document)

        # Browse Templates (Control+Shift+N) now offers the browser; the
        # library's group and its template clicked, Return makes the
        # document.
        self.keys(document, "ctrl+shift+n")
        browser = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the browser")[0]
        self.assertEqual(window_name(browser), "New from Template")
        window.xdotool("windowfocus", "--sync", browser)
        window.wait_for_keyboard(browser, "the keyboard in the browser")
        x, y, w, h = geometry(browser)
        for at in ((x + 40, y + MY_TEMPLATES_ROW), (x + 250 + 9 + 10 + 98, y + 8 + 98)):
            window.xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
            window.xdotool("click", "1")
        self.keys(browser, "Return")
        made = wait_for(lambda: [w for w in visible_windows(process.pid) if w not in (document, browser)],
                        what="the new document")[0]
        self.assertIn("Untitled", window_name(made))
        self.assertEqual(self.copied_text(made), original)
        # The template itself is untouched.
        self.assertEqual(main_text(template), main_text(self.documents[0]))

    def test_a_saved_template_shows_its_first_page_in_the_browser_and_opens_on_a_double_click(self):
        # With New skipping the browser, Control+Shift+N browses.
        self.settings("skip-template-browser=true\n")
        process = self.start(self.documents[0])
        document = wait_for(lambda: visible_windows(process.pid), what="the document window")[0]
        self.menu_item(document, "alt+f", "m")
        sheet = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the sheet")[0]
        self.keys(sheet, "ctrl+a")
        window.xdotool("type", "--delay", "50", "Letter")
        self.keys(sheet, "Return")
        template = os.path.join(self.data, "tarsin", "Library", "Templates", "My Templates", "Letter.tartem")
        picture = os.path.join(template, "Template info", "template-image.png")
        wait_for(lambda: os.path.exists(picture) and visible_windows(process.pid) == [document],
                 what="the template with its picture")
        with Image.open(picture) as saved:
            # The first page, taller than wide, at the size asked for.
            self.assertEqual(saved.size[1], 320)
            self.assertLess(saved.size[0], 320)

        self.keys(document, "ctrl+shift+n")
        browser = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the browser")[0]
        self.assertEqual(window_name(browser), "New from Template")
        x, y, w, h = geometry(browser)
        # The library's group, below the shipped templates' groups: its
        # only template's picture stands in the 160-point square of the
        # first cell, right of the folder list (250 points and the divider).
        window.xdotool("mousemove", "--sync", str(x + 40), str(y + MY_TEMPLATES_ROW))
        window.xdotool("click", "1")
        centre = (x + 250 + 9 + 10 + 98, y + 8 + 98)
        # The square shows the package's picture (fitted to 160 points
        # high, centred), not the generic icon, nor nothing, once the
        # browser has drawn it.
        with Image.open(picture) as saved:
            width = saved.size[0] * 160 // saved.size[1]
            expected = saved.convert("RGB").resize((width, 160), Image.LANCZOS)
        left = 80 - width // 2

        def drawn():
            square = window.screenshot().crop((centre[0] - 80, centre[1] - 80, centre[0] + 80, centre[1] + 80))
            difference = min(mean_difference(square.crop((left + dx, 0, left + dx + width, 160)), expected)
                             for dx in (-1, 0, 1))
            return square if difference < 12 else None
        square = wait_for(drawn, what="the template's picture in the browser's first cell")
        self.assertGreater(len([p for p in square.getdata() if p != window.WHITE]), 800)

        window.xdotool("mousemove", "--sync", str(centre[0]), str(centre[1]))
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        made = wait_for(lambda: [w for w in visible_windows(process.pid) if w not in (document, browser)],
                        what="the new document")[0]
        self.assertIn("Untitled", window_name(made))
        wait_for(lambda: browser not in visible_windows(process.pid), what="the browser to go")
        self.assertEqual(self.copied_text(made), self.copied_text(document))

    def test_a_template_saved_with_no_picture_has_none(self):
        process = self.start(self.documents[0])
        document = wait_for(lambda: visible_windows(process.pid), what="the document window")[0]
        self.menu_item(document, "alt+f", "m")
        sheet = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the sheet")[0]
        self.keys(sheet, "ctrl+a")
        window.xdotool("type", "--delay", "50", "Plain")
        # The sheet is 440 by 330 points: the row "None" of the picture
        # stands 105 points from the top, Save at the bottom right.
        x, y, w, h = geometry(sheet)
        for at in ((x + 135, y + 105), (x + 370, y + 301)):
            window.xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
            window.xdotool("click", "1")
        template = os.path.join(self.data, "tarsin", "Library", "Templates", "My Templates", "Plain.tartem")
        wait_for(lambda: os.path.exists(template) and visible_windows(process.pid) == [document],
                 what="the template in the library")
        time.sleep(1)
        info = os.path.join(template, "Template info")
        pictures = [n for n in os.listdir(info) if n.startswith("template-image")] if os.path.isdir(info) else []
        self.assertEqual(pictures, [])
        self.assertEqual(main_text(template), main_text(self.documents[0]))

    def test_saving_over_the_default_template_is_refused_unless_it_becomes_the_default(self):
        template_folder = os.path.join(self.data, "tarsin", "Library", "Templates", "My Templates")
        os.makedirs(template_folder)
        shutil.copy(self.documents[0], os.path.join(template_folder, "Letter.tartem"))
        self.settings('VXTarsinDocumentControllerDefaultTemplateID%3A51="user:My Templates/Letter.tartem"\n')
        process = self.start(self.documents[1])
        document = wait_for(lambda: visible_windows(process.pid), what="the document window")[0]
        self.menu_item(document, "alt+f", "m")
        sheet = wait_for(lambda: [w for w in visible_windows(process.pid) if w != document], what="the sheet")[0]
        self.keys(sheet, "ctrl+a")
        window.xdotool("type", "--delay", "50", "Letter")
        self.keys(sheet, "Return")
        alert = wait_for(lambda: [w for w in visible_windows(process.pid) if w not in (document, sheet)],
                         what="the refusal")[0]
        self.keys(alert, "Return")
        wait_for(lambda: alert not in visible_windows(process.pid), what="the refusal to go")
        self.keys(sheet, "Escape")
        wait_for(lambda: visible_windows(process.pid) == [document], what="the sheet to go")
        self.assertEqual(main_text(os.path.join(template_folder, "Letter.tartem")), main_text(self.documents[0]))


class NewFromTextTest(Runs):
    """`tarsin --new-from-text` makes a new document of what it reads."""

    keys = TemplateTest.keys
    copied_text = TemplateTest.copied_text

    def new_from_text(self, data):
        process = subprocess.Popen([window.TARSIN, "--new-from-text"], env=self.env(), stdin=subprocess.PIPE)
        self.processes.append(process)
        process.stdin.write(data)
        process.stdin.close()
        return process

    def test_text_read_opens_a_new_document_in_the_running_process(self):
        text = "Hello \u05e9\u05dc\u05d5\u05dd"
        first = self.new_from_text(text.encode())
        made = wait_for(lambda: visible_windows(first.pid), what="the new document")[0]
        self.assertIn("Untitled", window_name(made))
        self.assertEqual(self.copied_text(made), text)
        # A second lands in the first process, in a window of its own.
        second = self.new_from_text("Second\n".encode())
        self.assertEqual(second.wait(timeout=30), 0)
        other = wait_for(lambda: [w for w in visible_windows(first.pid) if w != made], what="the second document")[0]
        # Numbered, so that the windows can be told apart.
        self.assertIn("Untitled 2", window_name(other))
        self.assertNotIn("Untitled 2", window_name(made))
        # Cascaded: below and right of the first, not over it.
        first_at, second_at = window_origin(made), window_origin(other)
        self.assertGreater(second_at[0], first_at[0], f"{first_at} then {second_at}")
        self.assertGreater(second_at[1], first_at[1], f"{first_at} then {second_at}")
        self.assertEqual(self.copied_text(other).rstrip("\n"), "Second")
        self.assertEqual(self.running(), [first.pid], "one process")

    def test_input_that_is_not_text_is_refused_with_a_message(self):
        first = self.new_from_text(b"Kept")
        made = wait_for(lambda: visible_windows(first.pid), what="the new document")[0]
        for data, said in ((b"bad \xff\xfe bytes", "not UTF-8"), (b"nul\0inside", "not UTF-8"),
                           (b"x" * 2_000_001, "too long")):
            with self.subTest(said=said):
                refused = subprocess.run([window.TARSIN, "--new-from-text"], env=self.env(), input=data,
                                         capture_output=True, timeout=60)
                self.assertEqual(refused.returncode, 1)
                self.assertIn(said, refused.stderr.decode())
        # Nothing reached the running process.
        time.sleep(1)
        self.assertEqual(visible_windows(first.pid), [made])
        self.assertEqual(self.running(), [first.pid])


class WelcomeTest(Runs):
    """tarsin without a document: the welcome window."""

    def welcome(self, process):
        found = wait_for(lambda: [w for w in visible_windows(process.pid) if geometry(w)[2:] == (720, 440)],
                         what="the welcome window")
        return found[0]

    def click(self, wid, x, y, double=False):
        left, top, _, _ = geometry(wid)
        window.xdotool("mousemove", "--sync", str(left + x), str(top + y))
        window.xdotool("click", *(["--repeat", "2", "--delay", "80"] if double else []), "1")

    def open_and_quit(self, *documents):
        """Runs tarsin on the documents, so that they become recent."""
        process = self.start(*documents)
        wait_for(lambda: len(visible_windows(process.pid)) == len(documents), what="the documents' windows")
        process.terminate()
        process.wait(timeout=30)

    def test_without_documents_the_person_is_welcomed_and_escape_ends_the_run(self):
        process = self.start()
        wid = self.welcome(process)
        self.assertEqual(len(visible_windows(process.pid)), 1)
        window.xdotool("windowfocus", "--sync", wid)
        window.xdotool("key", "Escape")
        self.assertEqual(process.wait(timeout=30), 0)

    def test_recent_documents_show_the_thumbnailers_pictures_and_open_by_double_click(self):
        self.open_and_quit(self.documents[1])
        self.open_and_quit(self.documents[0])
        process = self.start()
        wid = self.welcome(process)
        pictures = []
        for path in self.documents:
            png = os.path.join(self.dir, os.path.basename(path) + ".png")
            subprocess.run([THUMBNAILER, "-s", "32", path, png], check=True, env=self.env())
            pictures.append(Image.open(png).convert("RGB"))
        left, top, _, _ = geometry(wid)
        # Newest first: One, then Two, each in its row of 44 points.
        def shown():
            shot = window.screenshot().convert("RGB")
            return [find_picture(shot, picture, (left + 400, top + row * 44, left + 470, top + row * 44 + 46))
                    for row, picture in enumerate(pictures)]
        places = wait_for(lambda: (lambda found: found if all(found) else None)(shown()),
                          what="both thumbnails in their rows")
        self.assertLess(places[0][1], places[1][1])
        # A double click on the second row opens Two; the welcome window goes.
        self.click(wid, 560, 44 + 22, double=True)
        wait_for(lambda: wid not in visible_windows(process.pid), what="the welcome window to go")
        names = wait_for(lambda: [window_name(w) for w in visible_windows(process.pid)], what="the document")
        self.assertEqual(len(names), 1)
        self.assertIn("Two", names[0])

    def test_new_document_opens_an_untitled_window_and_the_welcome_goes(self):
        process = self.start()
        wid = self.welcome(process)
        # The New Document button: 200 × 30 at 100 points from the left,
        # its bottom 200 points above the window's.
        self.click(wid, 200, 440 - 215)
        wait_for(lambda: wid not in visible_windows(process.pid), what="the welcome window to go")
        names = wait_for(lambda: [window_name(w) for w in visible_windows(process.pid)], what="the new window")
        self.assertEqual(len(names), 1)
        self.assertIn("Untitled", names[0])

    def test_return_presses_the_marked_new_document_button(self):
        process = self.start()
        wid = self.welcome(process)
        window.xdotool("windowfocus", "--sync", wid)
        window.xdotool("key", "Return")
        wait_for(lambda: wid not in visible_windows(process.pid), what="the welcome window to go")
        names = wait_for(lambda: [window_name(w) for w in visible_windows(process.pid)], what="the new window")
        self.assertEqual(len(names), 1)
        self.assertIn("Untitled", names[0])

    def test_a_second_tarsin_without_documents_welcomes_in_the_first(self):
        first = self.start(self.documents[0])
        wait_for(lambda: visible_windows(first.pid), what="the document window")
        second = self.start()
        self.assertEqual(second.wait(timeout=30), 0)
        self.welcome(first)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE, THUMBNAILER = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
