#!/usr/bin/python3
"""The Edit menu's keys, Control+C, X, V, Z and A, in a fresh window where no
menu was ever opened, in each part of the page a person types in: the main
text, a header, a footnote and a table cell.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview, under openbox.
The sample is given a running header; its second page then holds all four
parts. A click at the end of a word of the part (found by the word boxes
pdftotext reads from tarsin-preview's PDF, the window showing the pages at
100 %, a point a pixel) puts the caret there, and every key goes through
the X server (XTEST) to whatever has the keyboard. One sequence of keys in
every part: a word typed, selected with Shift and the arrows and copied,
pasted at the paragraph's start, cut again, everything selected with Control+A
and copied, the cut undone. After each step the package saved with
Control+S or the clipboard (read as another program reads it) must hold
what the person made; the other parts stay as they were.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile
from html import unescape
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

PREVIEW = None
HEADER = "Running header words"
TITLE = "Tarsin sample document"
WORD = "Kq"
# Shown in place of anything the program copied, until it copies.
NOTHING_COPIED = "nothing copied yet"

# Each part: where its text is kept ("main" or "header"), the line the
# caret is put at the end of (unique in that text), and the word clicked
# there: its text and which of its boxes on the page, counted from the top.
PLACES = [
    ("text", "main", "This page is written", "written", 0),
    ("header", "header", HEADER, "words", 0),
    ("note", "main", "A footnote in English.", "English.", -1),
    ("cell", "main", "Hello", "Hello", 0),
]


def make_document(path):
    """The sample with a running header on its pages."""
    with zipfile.ZipFile(window.sample_path()) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    empty = "<header-text><p style='ps-0' dir='ltr'><c style='cs-0'/></p></header-text>"
    assert empty in xml, "the sample's header is not where the fixture expects it"
    xml = xml.replace("<header-visible value='no'/>", "<header-visible value='yes'/>")
    xml = xml.replace(empty, f"<header-text><p style='ps-0' dir='ltr'><c style='cs-0'>{HEADER}</c></p></header-text>")
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def saved_parts(path):
    """The package's main text (its notes and cells within it) and its
    header texts that hold anything, as plain strings."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    main = "".join(root.find(".//document-text").itertext())
    headers = sorted(t for t in ("".join(h.itertext()) for h in root.iter() if h.tag.endswith("header-text")) if t)
    return main, headers


def words_on_page(pdf, page):
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(unescape(t), float(a), float(b), float(c), float(d)) for a, b, c, d, t in found]


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                          timeout=window.PATIENCE).stdout.replace("\r", "")


def clear_clipboard():
    """Another program takes the clipboard, so that what the program copies
    next shows as a change."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=NOTHING_COPIED, text=True, check=True)
    window.wait_for(lambda: clipboard() == NOTHING_COPIED, "the clipboard taken by xclip")


class EditKeysTest(window.ManagedWindowTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.fixture_dir = window.tempfile.mkdtemp()
        cls.fixture = os.path.join(cls.fixture_dir, "Headed.tarsin")
        make_document(cls.fixture)
        pdf = os.path.join(cls.fixture_dir, "Headed.pdf")
        subprocess.run([PREVIEW, cls.fixture, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.page_words = words_on_page(pdf, 2)
        cls.original_main, cls.original_headers = saved_parts(cls.fixture)

    @classmethod
    def tearDownClass(cls):
        window.shutil.rmtree(cls.fixture_dir)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        super().tearDown()

    # ---- a person's steps ----

    def keys(self, *names):
        """Each key through the X server, the next once the window shows
        what the last did."""
        for name in names:
            window.xdotool("key", "--clearmodifiers", name)
            self.run_.wait_until_still()

    def click_after(self, text, nth):
        """A click in the right part of the word's last glyph on page 2, at
        the pane's top: the caret goes after the word."""
        matches = sorted((w for w in self.page_words if w[0] == text), key=lambda w: w[2])
        self.assertTrue(matches, f"no word {text!r} on page 2")
        _, x_min, y_min, x_max, y_max = matches[nth]
        page = window.find_pages(window.screenshot(), self.run_)[0]
        window.xdotool("mousemove", str(int(page[0] + x_max - 1)), str(int(page[1] + (y_min + y_max) / 2)))
        self.run_.wait_until_still()
        window.xdotool("click", "1")
        self.run_.wait_until_still()

    def copied(self, *keys):
        """What the keys put on the clipboard."""
        clear_clipboard()
        self.keys(*keys)
        return window.wait_for(lambda: (lambda t: t if t != NOTHING_COPIED else None)(clipboard()),
                               "the copy on the clipboard")

    # ---- judging ----

    def assert_saved(self, kept, line, made, what):
        """Saves by the key: the part's line is now made, all else as it was."""
        window.saved_by(self.document, lambda: window.xdotool("key", "--clearmodifiers", "ctrl+s"))
        main, headers = saved_parts(self.document)
        if kept == "main":
            self.assertEqual(main, self.original_main.replace(line, made, 1), what)
            self.assertEqual(headers, self.original_headers, f"{what}: the headers")
        else:
            self.assertEqual(main, self.original_main, f"{what}: the main text")
            # A page's header edited in place is kept as that page's own
            # beside the page style's.
            self.assertEqual(set(headers) - {HEADER}, {made}, f"{what}: the headers {headers}")

    def test_the_edit_keys_act_in_each_part_before_any_menu_opened(self):
        for name, kept, line, word, nth in PLACES:
            with self.subTest(place=name):
                self.session(name, kept, line, word, nth)

    def session(self, name, kept, line, word, nth):
        if self.run_:
            self.run_.close()
        self.document = os.path.join(self.dir, f"{name}.tarsin")
        window.shutil.copy(self.fixture, self.document)
        home = os.path.join(self.dir, f"home-{name}")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)
        self.keys("Next")
        self.click_after(word, nth)

        window.xdotool("type", "--delay", "60", WORD)
        self.run_.wait_until_still()
        self.assert_saved(kept, line, line + WORD, f"{name}: typed")

        selected = self.copied(*["shift+Left"] * len(WORD), "ctrl+c")
        self.assertEqual(selected, WORD, f"{name}: the word selected by Shift+Left and copied")

        # To the paragraph's start, pasted there.
        self.keys("ctrl+Up", "ctrl+v")
        self.assert_saved(kept, line, WORD + line + WORD, f"{name}: pasted at the paragraph's start")

        cut = self.copied("ctrl+shift+Up", "ctrl+x")
        self.assertEqual(cut, WORD, f"{name}: the pasted word cut")

        # Control+A takes the whole of the part the caret is in: a header,
        # a note, a cell alone; in the main text, all of it.
        everything = self.copied("ctrl+a", "ctrl+c")
        if name == "text":
            self.assertTrue(everything.startswith(TITLE), f"{name}: all copied starts {everything[:40]!r}")
            self.assertIn(line + WORD, everything, f"{name}: all copied")
            self.assertNotIn(WORD + line, everything, f"{name}: all copied after the cut")
        else:
            self.assertEqual(everything, line + WORD, f"{name}: the part's text copied after the cut")

        self.keys("ctrl+z")
        self.assert_saved(kept, line, WORD + line + WORD, f"{name}: the cut undone")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
