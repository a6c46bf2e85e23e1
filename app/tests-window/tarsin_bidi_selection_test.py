#!/usr/bin/python3
"""Shift with the arrows over Arabic and Hebrew in tarsin's window, as a
person selects and copies, under a real X server with openbox.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The document holds Arabic in a left-to-right and in a
right-to-left paragraph, Latin with Arabic inside it, and Hebrew with
digits. Each row of the table goes to its paragraph, presses Home or End,
Shift and an arrow k times, then Control+C: the clipboard must hold the
characters drawn between where the caret started and where it stands, from
the first to the last in logical order (the row's text). Where a run of the
other direction is only entered, that is the whole run up to the far side
of the characters crossed. A session then types an Arabic line at the end of
the document, selects in it with Shift and the arrows, types over the
selection and saves: the package holds what was typed where it was
selected.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

ARABIC = "سلام مرحبا"
MIXED = "abc سلام def"
HEBREW = "שלום 123 עולם"
# (direction, text) of each paragraph.
PARAGRAPHS = [("ltr", ARABIC), ("rtl", ARABIC), ("ltr", MIXED), ("rtl", HEBREW), ("ltr", "end")]

# (paragraph, the key that starts, the keys pressed after it, the text then
# selected). Visual order of each line, left to right:
#   0  ltr: ا ب ح ر م ␠ م ا ل س           (the caret at End stands right of س)
#   1  rtl: ا ب ح ر م ␠ م ا ل س           (Home right of س, End left of ا)
#   2  ltr: a b c ␠ م ا ل س ␠ d e f
#   3  rtl: ם ל ו ע ␠ 1 2 3 ␠ ם ו ל ש      (Home right of ש, End left of ם)
CASES = [
    (0, "End", ["shift+Left"], "س"),
    (0, "End", ["shift+Left"] * 3, "سلا"),
    (0, "End", ["shift+Left"] * 5, "سلام "),
    (0, "End", ["shift+Left"] * 10, ARABIC),
    (0, "End", ["shift+Left"] * 3 + ["shift+Right"], "سل"),
    (0, "Home", ["shift+Left"] * 2, "سل"),
    (1, "Home", ["shift+Left"] * 3, "سلا"),
    (1, "End", ["shift+Right"] * 3, "حبا"),
    (1, "End", ["shift+Right"] * 6 + ["shift+Left"] * 2, "رحبا"),
    (2, "End", ["shift+Left"] * 3, "def"),
    (2, "End", ["shift+Left"] * 5, "سلام def"),
    (2, "End", ["shift+Left"] * 9, " سلام def"),
    (2, "End", ["shift+Left"] * 9 + ["shift+Right"], "سلام def"),
    (2, "Home", ["shift+Right"] * 4, "abc "),
    (2, "Home", ["shift+Right"] * 6, "abc سلام"),
    (2, "Home", ["shift+Right"] * 9, "abc سلام "),
    (3, "Home", ["shift+Left"] * 5, "שלום "),
    (3, "Home", ["shift+Left"] * 6, "שלום 123"),
    (3, "Home", ["shift+Left"] * 9, "שלום 123 "),
    (3, "End", ["shift+Right"] * 4, "עולם"),
    (3, "End", ["shift+Right"] * 6, "123 עולם"),
    (3, "End", ["shift+Right"] * 9, " 123 עולם"),
]


def make_document(path):
    """The sample's package with its text replaced by the paragraphs."""
    with zipfile.ZipFile(window.sample_path()) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    main = entries["main.xml"].decode()
    opening = "<section style='ss-0' column-order='ltr'>"
    start = main.index(opening) + len(opening)
    end = main.index("</section>", start)
    body = "".join(f"<p style='ps-0' dir='{d}'><c style='cs-0' lang='tl-0'>{t}</c></p>" for d, t in PARAGRAPHS)
    entries["main.xml"] = (main[:start] + body + main[end:]).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def paragraphs_of_package(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(p.itertext()) for p in root.find(".//document-text").iter("p")]


class BidiSelectionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manager = window.start_window_manager("--sm-disable")
        subprocess.run(["setxkbmap", "us"], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.manager.terminate()
        cls.manager.wait()

    def setUp(self):
        self.dir = window.tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.document = os.path.join(self.dir, "Bidi.tarsin")
        make_document(self.document)
        window.hide_palettes(self.home)
        self.run_ = window.Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        shutil.rmtree(self.dir)

    def copy(self):
        """The selection as Control+C gives it to another program."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.run_.key("ctrl+c")
        deadline = time.monotonic() + window.PATIENCE
        text = window.NOT_YET_COPIED
        while time.monotonic() < deadline:
            text = window.clipboard("text/plain;charset=utf-8").decode(errors="replace")
            if text != window.NOT_YET_COPIED:
                break
            time.sleep(0.2)
        return text

    def go_to(self, paragraph, start):
        self.run_.key("ctrl+Home", *(["Down"] * paragraph), start)

    def test_shift_and_the_arrows_select_what_the_caret_crossed(self):
        for paragraph, start, keys, expected in CASES:
            note = f"paragraph {paragraph}: {start}, {' '.join(keys)}"
            self.go_to(paragraph, start)
            for key in keys:
                self.run_.key(key)
            self.assertEqual(self.copy(), expected, note)

    def test_an_arabic_line_typed_then_selected_and_typed_over_saves_that_text(self):
        self.run_.key("ctrl+End", "End", "Return")
        window.type_keys(self.run_.window, ARABIC, delay=80)
        self.run_.wait_until_still()
        # The line as typed, read back through the clipboard.
        self.run_.key("End", *(["shift+Left"] * len(ARABIC)))
        self.assertEqual(self.copy(), ARABIC, "the typed line selected whole")
        # End, then three letters crossed from the line's right end: the first three typed.
        self.run_.key("End", *(["shift+Left"] * 3))
        self.assertEqual(self.copy(), "سلا")
        window.type_keys(self.run_.window, "Q", delay=80)
        self.run_.wait_until_still()
        window.saved_by(self.document, lambda: self.run_.key("ctrl+s"))
        self.assertEqual(paragraphs_of_package(self.document)[-1], "Qم مرحبا")
        self.assertEqual(paragraphs_of_package(self.document)[:4], [t for _, t in PARAGRAPHS[:4]])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
