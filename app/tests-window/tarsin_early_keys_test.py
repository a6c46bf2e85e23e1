#!/usr/bin/python3
"""Keys typed the moment tarsin's window appears reach the text, as a
person types them who starts at once, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-make-book. Each run starts the program on
a document and watches for its window: as soon as the window is mapped and
the X server gives it the keyboard (the moment a person sees it come up and
starts to type), the keys go in through XTEST, one every few milliseconds,
without waiting for the page to draw. Keys pressed while the server's focus
is still elsewhere go to another window and are none of the program's
business, so the test waits for the focus and no longer. Saved with
Control+S, the package must hold every key in the order typed, at the caret
where the document opened: its text's start for the sample and for a
book whose later pages are still being laid out, the caret a package
remembers (a selection mark in its text) for one that does.
"""
import os
import subprocess
import sys
import time
import unittest
import zipfile

from Xlib import X, XK, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_long_book_test import book_json  # noqa: E402

MAKE_BOOK = None

FIRST = "early words "
# The sample's first line, and where the package with a remembered caret
# has its mark.
TITLE = "Tarsin sample document"
REMEMBERED_AT = len("Tarsin ")


def with_remembered_caret(source, path):
    """A copy of the package whose text remembers a caret after the title's
    first word, as a package whose first pane left it there does."""
    with zipfile.ZipFile(source) as original, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as copy:
        for item in original.infolist():
            data = original.read(item)
            if item.filename == "main.xml":
                title = TITLE.encode()
                assert data.count(title) == 1, "the sample's title is not where the fixture expects it"
                data = data.replace(title, title[:REMEMBERED_AT] + b"<selection-insertion-point/>" + title[REMEMBERED_AT:])
            copy.writestr(item, data)
    return path


def document_window(process, timeout=window.PATIENCE):
    """The document's window, polled from the program's start until it is
    mapped (its palettes' windows may map first)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if process.poll() is not None:
            raise AssertionError(f"tarsin ended ({process.returncode}) before showing its window")
        found = window.program_windows(process.pid)
        if found:
            return int(found[-1])
        time.sleep(0.01)
    raise AssertionError("tarsin showed no window")


def focus_of(x):
    focus = x.get_input_focus().focus
    return focus if isinstance(focus, int) else focus.id


def wait_for_focus(x, window_id, timeout=window.PATIENCE):
    """Back the moment the X server's input focus is on the window."""
    deadline = time.time() + timeout
    while focus_of(x) != window_id:
        if time.time() > deadline:
            raise AssertionError(f"the window manager never gave window {window_id:#x} the keyboard")
        time.sleep(0.002)


def type_through_xtest(x, text, window_id, pause=0.03):
    """Presses the keys of the text (small letters and spaces) as a fast
    typist does; each must go to the window, or the test says where it went."""
    for character in text:
        code = x.keysym_to_keycode(XK.string_to_keysym("space" if character == " " else character))
        focused = focus_of(x)
        if focused != window_id:
            raise AssertionError(f"the focus left the window ({focused:#x}) before {character!r} was typed")
        xtest.fake_input(x, X.KeyPress, code)
        xtest.fake_input(x, X.KeyRelease, code)
        x.sync()
        time.sleep(pause)


class EarlyKeysTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.x = display.Display()
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            process.kill()
            process.wait()
        self.x.close()
        super().tearDown()

    def type_at_once_and_save(self, document, home, text):
        """Opens the document, types the text as soon as the window has the
        keyboard, saves by the key and quits; the saved main text."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(home),
                   XDG_DATA_HOME=window.data_home())
        process = subprocess.Popen([window.TARSIN, document], env=env)
        self.processes.append(process)
        window_id = document_window(process)
        wait_for_focus(self.x, window_id)
        type_through_xtest(self.x, text, window_id)
        window.saved_by(document, lambda: window.xdotool("key", "--clearmodifiers", "ctrl+s"))
        process.kill()
        process.wait()
        self.processes.remove(process)
        return window.main_text(document)

    def test_keys_typed_as_the_window_appears_reach_the_text_start(self):
        # With the palettes hidden, and with a palette window that maps
        # beside the document's and must not take its keys.
        for palettes_shown in (False, True):
            with self.subTest(palettes_shown=palettes_shown):
                folder = os.path.join(self.dir, f"palettes-{palettes_shown}")
                os.makedirs(folder)
                home = os.path.join(folder, "home")
                window.palette_settings(home, visible=palettes_shown)
                document = window.sample_copy(folder)
                original = window.main_text(document)
                self.assertEqual(self.type_at_once_and_save(document, home, FIRST), FIRST + original)

    def test_keys_typed_while_a_book_is_still_laid_out_reach_its_start(self):
        # The window shows with the first pages laid out; the keys arrive
        # while the rest is laid out between events.
        source = os.path.join(self.dir, "book.json")
        with open(source, "w", encoding="utf-8") as f:
            f.write(book_json(120))
        document = os.path.join(self.dir, "Book.tarsin")
        subprocess.run([MAKE_BOOK, source, document], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        original = window.main_text(document)
        self.assertEqual(self.type_at_once_and_save(document, home, FIRST), FIRST + original)

    def test_keys_typed_at_once_go_to_the_caret_the_package_remembers(self):
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        document = with_remembered_caret(window.sample_path(), os.path.join(self.dir, "Remembered.tarsin"))
        original = window.main_text(document)
        self.assertTrue(original.startswith(TITLE), "the mark is not read as a caret")
        saved = self.type_at_once_and_save(document, home, FIRST)
        self.assertEqual(saved, original[:REMEMBERED_AT] + FIRST + original[REMEMBERED_AT:])

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, MAKE_BOOK = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
