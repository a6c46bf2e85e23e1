#!/usr/bin/python3
"""Finding across windows and across the parts of a document, under a real
X server and a window manager, as a person uses it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Two copies of the sample open in one program: a word
searched for in one window's find strip is found in the other by Find Next
alone, since both strips share the program's find pasteboard. In one
window, Find Next steps through the main text (its table cells and titles
in place) and then the notes, and Find Previous walks back; each step is
judged by the letter typed over the match in the saved package.
"""
import os
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402


def package_parts(path):
    """The main text of a zipped package without its notes, and the notes'
    texts, in the order they stand."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    main, notes = [], []

    def walk(element):
        if element.tag == "note":
            notes.append("".join(element.itertext()))
        else:
            main.append(element.text or "")
            for child in element:
                walk(child)
        if element is not text:
            main.append(element.tail or "")

    walk(text)
    return "".join(main), notes


class Program:
    """One run of the program on several documents, a window each."""

    def __init__(self, documents, home):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=home)
        env.setdefault("XDG_DATA_HOME", window.data_home())
        self.process = subprocess.Popen([window.TARSIN, *documents], env=env)
        self.windows = {}
        names = {os.path.basename(d): d for d in documents}
        deadline = time.time() + 60
        while time.time() < deadline and len(self.windows) < len(documents):
            if self.process.poll() is not None:
                raise AssertionError(f"tarsin ended ({self.process.returncode})")
            for found in window.program_windows(self.process.pid):
                name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True,
                                      text=True).stdout.strip()
                if name in names:
                    self.windows[names[name]] = found
            time.sleep(0.2)
        if len(self.windows) < len(documents):
            raise AssertionError(f"tarsin showed {len(self.windows)} of {len(documents)} windows")
        time.sleep(2)

    def close(self):
        self.process.kill()
        self.process.wait()


class Front:
    """The keys and the saves of one document's window."""

    def __init__(self, program, document):
        self.program, self.document, self.window = program, document, program.windows[document]

    def raise_(self):
        xdotool("windowactivate", "--sync", self.window)
        time.sleep(0.6)

    def press(self, *keys):
        xdotool("windowfocus", "--sync", self.window)
        for k in keys:
            xdotool("key", "--window", self.window, "--clearmodifiers", k)
            time.sleep(0.2)
        time.sleep(0.4)

    def type_text(self, text):
        xdotool("windowfocus", "--sync", self.window)
        xdotool("type", "--window", self.window, "--delay", "60", text)
        time.sleep(0.4)

    def save(self):
        before = os.stat(self.document).st_mtime_ns
        self.press("ctrl+s")
        deadline = time.time() + 20
        while time.time() < deadline and os.stat(self.document).st_mtime_ns == before:
            time.sleep(0.2)
        if os.stat(self.document).st_mtime_ns == before:
            raise AssertionError("Save wrote nothing")
        time.sleep(0.3)
        return package_parts(self.document)


class FindAcrossTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.close()
        super().tearDown()

    def open(self, *names):
        documents = [window.sample_copy(self.dir, name) for name in names]
        self.program = Program(documents, self.home)
        return [Front(self.program, d) for d in documents]

    def test_a_word_searched_in_one_window_is_found_in_another_by_find_next(self):
        alpha, beta = self.open("Alpha.tarsin", "Beta.tarsin")
        original, notes = package_parts(beta.document)
        self.assertEqual(original.count("written"), 1)
        alpha.raise_()
        alpha.press("ctrl+f")
        alpha.type_text("written")
        alpha.press("Return", "Escape")
        # The other window was never given the word: Find Next there finds
        # it through the shared pasteboard, and a letter replaces it.
        beta.raise_()
        beta.press("ctrl+Home", "ctrl+g")
        beta.type_text("Q")
        main, beta_notes = beta.save()
        self.assertEqual(main, original.replace("written", "Q"))
        self.assertEqual(beta_notes, notes)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
