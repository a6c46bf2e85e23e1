#!/usr/bin/python3
"""Closing and quitting tarsin with and without unsaved work, under a real X
server with a window manager (openbox), as a person does it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Each session opens a document (a package, or an RTF,
DOCX or text file, which opens untitled), types a word or nothing, and ends
the window one way: Control+W, Control+Q, the window manager's close button
(wmctrl asks the window manager, which sends WM_DELETE_WINDOW) or SIGTERM.
With unsaved work the program must ask (Save, Don't Save, Cancel) and do
what the answer says: Save writes the package (an untitled import goes
through the save panel, which proposes the import's name in its folder);
Don't Save writes nothing; Cancel leaves the window with its text and its
caret, which the session proves by typing on and saving. SIGTERM asks
nothing and keeps the work, also while the question is open: a package in
its own file, an import in the folder of kept copies. Without unsaved work nothing is asked. Last, a kill -9 after
the autosave interval (made a second through the environment) leaves the
edit in the package's file or, for an import, in the backup copy; and
after such an autosave, Don't Save, Revert to Saved and Save As to another
name still give back the package as the person last saved it; the copy a
kill left behind goes at the next start.
"""
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import main_text  # noqa: E402

BUNDLE = "com.vindar.tarsin"
TYPED = "Closing"


def paragraphs(path):
    """The main text's paragraphs of a zipped package, as plain strings."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(p.itertext()) for section in root.find(".//document-text").iter("section")
            for p in section.findall("p")]


def wait_for(condition, timeout=window.PATIENCE, what="the condition"):
    """Polls until the condition holds, at most the timeout."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            if condition():
                return
        except (OSError, KeyError, zipfile.BadZipFile, ElementTree.ParseError):
            pass  # a file being replaced
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def visible_windows(process):
    """The program's visible windows, its floating palettes' left out."""
    return window.program_windows(process.pid)


class WindowManager:
    """openbox on the test's display, for the close button's message."""

    def __init__(self):
        self.process = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_for(lambda: subprocess.run(["wmctrl", "-m"], capture_output=True).returncode == 0,
                 what="the window manager")

    def close(self):
        self.process.terminate()
        self.process.wait()


class ClosingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wm = WindowManager()

    @classmethod
    def tearDownClass(cls):
        cls.wm.close()

    def setUp(self):
        self.dir = window.tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.data = os.path.join(self.dir, "data")
        self.runs = []
        self.saved_environment = dict(os.environ)
        # The backup folder in the test's own place; the timers far away
        # unless a test wants them.
        os.environ["XDG_DATA_HOME"] = self.data
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "3600"

    def tearDown(self):
        for run in self.runs:
            run.close()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.dir)

    # ---- fixtures ----

    def fixture(self, kind):
        """A copy of a document of the kind in the test's folder."""
        sources = {
            "package": "extensions/sample/tests/PlainSample.tarsin",
            "rtf": "exchange-programs/tests/fixtures/notes.rtf",
            "docx": "fuzz/corpus/docx_package/python-docx-features.docx",
        }
        if kind in self.TEXTS:
            path = os.path.join(self.dir, "Notes.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(self.TEXTS[kind])
            return path
        path = os.path.join(self.dir, kind.capitalize() + os.path.splitext(sources[kind])[1])
        shutil.copy(os.path.join(window.SOURCE, sources[kind]), path)
        return path

    def backup(self):
        """The copy kept of unsaved changes (the newest), or a path of none."""
        folder = os.path.join(self.data, BUNDLE, "Recovery")
        copies = sorted((os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".tarsin")),
                        key=os.path.getmtime) if os.path.isdir(folder) else []
        return copies[-1] if copies else os.path.join(folder, "none.tarsin")

    def forget_kept_copies(self):
        """The next start offers no copy (tarsin_recovery_test.py answers the offer)."""
        shutil.rmtree(os.path.join(self.data, BUNDLE, "Recovery"), ignore_errors=True)

    # ---- a person's steps ----

    def start(self, path):
        run = window.Tarsin(path, self.home)
        self.runs.append(run)
        return run

    def type(self, run, text):
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("type", "--delay", "40", text)
        run.wait_until_still()

    def end(self, run, way):
        if way == "term":
            run.process.send_signal(signal.SIGTERM)
            return
        if way == "wm":
            subprocess.run(["wmctrl", "-i", "-c", run.window], check=True)
            return
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", way)

    def other_window(self, run, what):
        """The window (an alert, a panel) the program shows over its own:
        one still shown half a second after it came, so that the menu the
        question was asked from, closing on a loaded machine, is not it."""
        deadline = time.time() + window.PATIENCE
        while True:
            wait_for(lambda: self.windows_over(run), what=what)
            time.sleep(0.5)
            found = self.windows_over(run)
            try:
                if found:
                    window.xdotool("windowfocus", "--sync", found[0])
                    return found[0]
            except subprocess.CalledProcessError:
                pass  # gone as it was focused
            if time.time() > deadline:
                raise AssertionError(f"{what} did not stay shown")

    @staticmethod
    def windows_over(run):
        return [w for w in visible_windows(run.process) if w != run.window]

    def answer(self, run, answer):
        self.other_window(run, "the question about unsaved changes")
        if answer == "term":
            # The session ends while the question waits for the person.
            run.process.send_signal(signal.SIGTERM)
            return
        window.xdotool("key", {"save": "Return", "dontsave": "alt+d", "cancel": "Escape"}[answer])

    def accept_save_panel(self, run):
        """The save panel's proposal, taken as it stands."""
        self.other_window(run, "the save panel")
        window.xdotool("key", "Return")

    def assert_ended(self, run):
        self.assertEqual(run.process.wait(timeout=window.PATIENCE), 0, "the program did not end cleanly")

    # ---- sessions ----

    # Text files with and without a line break at their end.
    TEXTS = {"text": "First line of plain text.\nSecond line.\n", "text-unended": "First line.\nLast line"}

    # kind, typed, way, answer; what each leaves follows from them.
    SESSIONS = [
        ("package", True, "ctrl+w", "save"),
        ("package", True, "ctrl+w", "dontsave"),
        ("package", True, "ctrl+w", "cancel"),
        ("package", True, "ctrl+q", "save"),
        ("package", True, "ctrl+q", "cancel"),
        ("package", True, "wm", "dontsave"),
        ("package", True, "wm", "cancel"),
        ("package", True, "term", None),
        ("package", True, "ctrl+q", "term"),
        ("package", False, "ctrl+w", None),
        ("package", False, "ctrl+q", None),
        ("package", False, "wm", None),
        ("package", False, "term", None),
        ("rtf", True, "ctrl+w", "save"),
        ("rtf", True, "ctrl+q", "dontsave"),
        ("rtf", True, "wm", "cancel"),
        ("rtf", True, "term", None),
        ("rtf", True, "ctrl+w", "term"),
        ("docx", True, "ctrl+q", "save"),
        ("docx", True, "wm", "dontsave"),
        ("text", True, "wm", "save"),
        ("text-unended", True, "ctrl+w", "save"),
        ("text", True, "term", None),
        ("text", False, "ctrl+w", None),
    ]

    def test_each_way_of_closing_asks_about_unsaved_work_and_does_what_the_answer_says(self):
        for kind, typed, way, answer in self.SESSIONS:
            with self.subTest(kind=kind, typed=typed, way=way, answer=answer):
                self.session(kind, typed, way, answer)
                for run in self.runs:
                    run.close()
                self.runs = []
                shutil.rmtree(self.data, ignore_errors=True)

    def session(self, kind, typed, way, answer):
        path = self.fixture(kind)
        imported = kind != "package"
        # Where Save puts an import: its own name and folder, as a package.
        saved = os.path.splitext(path)[0] + ".tarsin" if imported else path
        if imported and os.path.exists(saved):
            os.remove(saved)
        with open(path, "rb") as f:
            original_bytes = f.read()
        original = None if imported else main_text(path)
        run = self.start(path)
        if typed:
            self.type(run, TYPED)
        self.end(run, way)
        if typed and way != "term":
            self.answer(run, answer)
            if answer == "save" and imported:
                self.accept_save_panel(run)

        if answer == "cancel":
            # The window stays with its text; the caret where it was.
            wait_for(lambda: not self.windows_over(run) or run.process.poll() is not None,
                     what="the question to go")
            self.assertIsNone(run.process.poll(), "Cancel ended the program")
            self.assertIn(run.window, visible_windows(run.process), "Cancel closed the window")
            self.type(run, "Z")
            window.xdotool("key", "--clearmodifiers", "ctrl+s")
            if imported:
                self.accept_save_panel(run)
            wait_for(lambda: main_text(saved).startswith(TYPED + "Z"), what="the save after Cancel")
            return

        self.assert_ended(run)
        if imported:
            with open(path, "rb") as f:
                self.assertEqual(f.read(), original_bytes, "the imported file changed")
        if (way == "term" or answer == "term") and typed:
            # Nobody to ask: the work is kept where autosave keeps it.
            kept = self.backup() if imported else path
            self.assertTrue(main_text(kept).startswith(TYPED), f"SIGTERM lost the edit ({kept})")
            return
        if answer == "save":
            self.assertTrue(main_text(saved).startswith(TYPED), "Save did not save the edit")
            if kind in self.TEXTS:
                # Every line of the file is a paragraph, the empty one after
                # a last line break too; the typing took none of them.
                self.assertEqual(paragraphs(saved), (TYPED + self.TEXTS[kind]).split("\n"),
                                 "the saved text lost or gained a line")
            return
        # Don't Save, or nothing to save: nothing written.
        if imported:
            self.assertFalse(os.path.exists(saved), "an import was saved unasked")
        else:
            self.assertEqual(main_text(path), original, "the package changed")
        self.assertFalse(os.path.exists(self.backup()))

    def test_a_kill_after_the_autosave_interval_leaves_the_edit_recoverable(self):
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "1"
        for kind in ("package", "rtf"):
            with self.subTest(kind=kind):
                path = self.fixture(kind)
                run = self.start(path)
                self.type(run, TYPED)
                # A package autosaves in its own file; an untitled import is
                # backed up.
                kept = self.backup if kind == "rtf" else lambda: path
                wait_for(lambda: main_text(kept()).startswith(TYPED), what=f"the autosaved edit in {kept()}")
                run.process.send_signal(signal.SIGKILL)
                self.assertEqual(run.process.wait(timeout=window.PATIENCE), -signal.SIGKILL)
                self.assertTrue(main_text(kept()).startswith(TYPED))
                run.close()
                self.runs.remove(run)
                self.forget_kept_copies()
                if kind == "package":
                    # The copy of the package as opened outlived the kill;
                    # the next start removes it, the autosaved file stands.
                    self.assertEqual(len([c for c in self.kept_copies() if not c.endswith(".owner")]), 1)
                    again = self.start(path)
                    wait_for(lambda: self.kept_copies() == [], what="the copy left behind to go")
                    self.assertTrue(main_text(path).startswith(TYPED))
                    again.close()
                    self.runs.remove(again)

    def kept_copies(self):
        folder = os.path.join(self.data, BUNDLE, "Saved Versions")
        return os.listdir(folder) if os.path.isdir(folder) else []

    def wait_for_autosave(self, path, text):
        wait_for(lambda: main_text(path).startswith(text), what=f"the autosave of {text!r}")

    def revert_to_saved(self, run):
        """File > Revert to Saved by keys (the item above Quit), then Revert."""
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "alt+f")
        wait_for(lambda: self.windows_over(run), what="the File menu")
        window.xdotool("key", "Up", "Up", "Return")
        self.other_window(run, "the question before reverting")
        window.xdotool("key", "Return")
        wait_for(lambda: visible_windows(run.process) == [run.window], what="the question to go")
        run.wait_until_still()

    def test_dont_save_and_revert_give_back_what_was_saved_after_an_autosave_in_place(self):
        """Autosave writes edits into the package's file; Don't Save,
        Revert to Saved and Save As to another name still give back the
        package as the person last saved it (or as it opened), also when
        nothing was typed since the autosave."""
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "1"
        for ending in ("dontsave", "dontsave-after-autosave", "revert", "dontsave-after-ctrl+s", "saveas"):
            with self.subTest(ending=ending):
                path = self.fixture("package")
                original = main_text(path)
                saved = original
                run = self.start(path)
                if ending == "dontsave-after-ctrl+s":
                    self.type(run, "Saved")
                    window.xdotool("key", "--clearmodifiers", "ctrl+s")
                    saved = "Saved" + original
                    wait_for(lambda: main_text(path) == saved, what="the save by Control+S")
                self.type(run, TYPED)
                self.wait_for_autosave(path, saved[:len(saved) - len(original)] + TYPED)
                if ending != "dontsave-after-autosave":
                    self.type(run, "More")
                if ending == "saveas":
                    # Save As by its shortcut, to a new name in the panel:
                    # the new file holds the edits, the old one goes back.
                    renamed = os.path.join(self.dir, "Renamed.tarsin")
                    window.xdotool("key", "--clearmodifiers", "ctrl+shift+s")
                    self.other_window(run, "the save panel")
                    window.xdotool("key", "ctrl+a")
                    window.xdotool("type", "--delay", "40", "Renamed.tarsin")
                    window.xdotool("key", "Return")
                    wait_for(lambda: main_text(renamed).startswith(TYPED + "More"), what="the package saved as")
                    # The old package is put back after the new one is written.
                    wait_for(lambda: main_text(path) == saved, what="the old package as it was saved")
                    self.assertEqual(main_text(path), saved, "Save As left the old package autosaved")
                    # The window is the new file's now, and says so.
                    wait_for(lambda: window.xdotool("getwindowname", run.window).strip() == "Renamed.tarsin",
                             what="the window's title naming the new file")
                    window.xdotool("windowfocus", "--sync", run.window)
                    window.xdotool("key", "--clearmodifiers", "ctrl+w")
                elif ending == "revert":
                    self.revert_to_saved(run)
                    self.assertEqual(main_text(path), saved, "Revert left the autosaved package")
                    # The window holds the saved text: typed at the start
                    # (Revert puts the caret back where the save left it),
                    # and saved, it leads it.
                    window.xdotool("key", "--clearmodifiers", "ctrl+Home")
                    self.type(run, "Z")
                    window.xdotool("key", "--clearmodifiers", "ctrl+s")
                    wait_for(lambda: main_text(path) == "Z" + saved, what="the save after Revert")
                    window.xdotool("key", "--clearmodifiers", "ctrl+w")
                else:
                    self.end(run, "ctrl+w")
                    self.answer(run, "dontsave")
                self.assert_ended(run)
                if ending not in ("revert", "saveas"):
                    self.assertEqual(main_text(path), saved, "Don't Save left the autosaved package")
                self.assertEqual(self.kept_copies(), [], "the kept copy stayed")
                run.close()
                self.runs.remove(run)
                shutil.rmtree(self.data, ignore_errors=True)

    def test_a_link_of_another_kind_asks_before_it_opens(self):
        """A followed link that is no web or mail address brings a question;
        Escape answers it, and the window stays as it was."""
        path = os.path.join(self.dir, "Link.rtf")
        with open(path, "w", encoding="ascii") as f:
            f.write('{\\rtf1\\ansi{\\fonttbl{\\f0 Noto Sans;}}\\f0\\fs48 '
                    '{\\field{\\*\\fldinst HYPERLINK "ssh://example.invalid/"}{\\fldrslt WWWWWWWW}}\\par}')
        run = self.start(path)
        shot = run.wait_until_still()
        page = window.find_pages(shot, run)[0]
        # The link is the page's first ink (blue, darker than the guides).
        pixels = shot.load()
        ink = next((x, y) for y in range(page[1], page[1] + page[3]) for x in range(page[0], page[0] + page[2])
                   if sum(pixels[x, y]) < 450)
        window.xdotool("mousemove", str(ink[0] + 12), str(ink[1] + 8), "click", "1")
        question = self.other_window(run, "the question before the link opens")
        name = window.xdotool("getwindowname", question)
        window.xdotool("key", "Escape")
        wait_for(lambda: visible_windows(run.process) == [run.window], what="the question to go")
        self.assertIsNone(run.process.poll())
        self.assertEqual(visible_windows(run.process), [run.window], name)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
