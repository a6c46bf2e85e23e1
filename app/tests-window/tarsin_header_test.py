#!/usr/bin/python3
"""Editing the first page's header where it stands, in tarsin's window under
a real X server, as a person does.

The sample is given different headers on its first, even and odd pages. A
double click in the first page's header region opens the editing overlay
(its accept and reject buttons, blue discs, show under the header); End,
then English typed with xdotool and Hebrew and Arabic typed by their key
codes on the "il" and "ara" layouts (setxkbmap: xdotool's keysyms do not
type Hebrew); Escape leaves the header and the overlay goes; Control+S
saves. The package's first-page header must hold the typed words and the
odd and even headers none of them; tarsin-preview's PDF must show them in
the first page's header and the other headers on the other pages.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

PREVIEW = None
HEADERS = {"odd": "Odd running header", "even": "Even running header", "first": "First page header"}
# Hebrew layout: a ש, k ל, u ו, o ם.  Arabic layout: s س, g ل, h ا, l م.
HEBREW_KEYS, HEBREW = "akuo", "שלום"
ARABIC_KEYS, ARABIC = "sghl", "سلام"
ENGLISH = "typed"
# The accept and reject buttons' disc.
BUTTON_BLUE = (72, 123, 225)


def make_document(path):
    """The sample with a different first page and different odd and even
    pages, each with a header of its own."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    xml = xml.replace("<different-first-page value='no'/>", "<different-first-page value='yes'/>")
    xml = xml.replace("<different-odd-and_even value='no'/>", "<different-odd-and_even value='yes'/>")
    empty = "<header-text><p style='ps-0' dir='ltr'><c style='cs-0'/></p></header-text>"
    for kind in ("odd", "even", "first"):
        start = xml.index(f"<{kind}-attributes")
        end = xml.index(f"</{kind}-attributes>")
        block = xml[start:end]
        block = block.replace("<header-visible value='no'/>", "<header-visible value='yes'/>")
        assert empty in block, kind
        block = block.replace(empty, f"<header-text><p style='ps-0' dir='ltr'><c style='cs-0'>{HEADERS[kind]}</c></p></header-text>")
        xml = xml[:start] + block + xml[end:]
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def saved_headers(path):
    """Each page type's header text, as plain text, of a zipped package: the
    page range's own header where the document keeps one (an edit of a
    page's header is kept so), else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    style = root.find(".//page-style")
    overrides = root.find(".//page-overrides")
    headers = {}
    for kind in HEADERS:
        own = None
        if overrides is not None:
            own = overrides.find(f"{kind}-page-header-text")
            if own is None:
                own = overrides.find(f"{kind}-header-text")
        text = own if own is not None else style.find(f"{kind}-attributes/header-text")
        headers[kind] = "".join(text.itertext())
    return headers


def pdf_header_words(pdf, page):
    """The words of the page's top, above its text area (the 90-point
    margin and the header's lines), as pdftotext reads them."""
    text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-x", "0", "-y", "0", "-W", "600",
                           "-H", "125", "-layout", pdf, "-"],
                          check=True, capture_output=True, text=True).stdout
    return window.words(text)


def has_word(words, word):
    # A right-to-left word may come out in the order its glyphs stand.
    return word in words or word[::-1] in words


def set_layout(name):
    subprocess.run(["setxkbmap", name], check=True)
    time.sleep(0.5)




def blue_buttons(shot, left, top, width, height):
    """The pixels of the overlay's button discs in the page's top part."""
    px = shot.load()
    found = 0
    for y in range(top, top + height):
        for x in range(left, left + width):
            if all(abs(a - b) <= 12 for a, b in zip(px[x, y], BUTTON_BLUE)):
                found += 1
    return found


class HeaderTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Headed.tarsin")
        make_document(self.document)
        self.run_ = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def key(self, *keys):
        window.xdotool("windowfocus", "--sync", self.run_.window)
        for k in keys:
            window.xdotool("key", "--window", self.run_.window, "--clearmodifiers", k)
            time.sleep(0.1)

    def test_text_typed_in_the_first_pages_header_is_that_headers_in_the_package_and_the_pdf(self):
        set_layout("us")
        window.remember_us_keycodes()
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        shot = window.screenshot()
        pages = window.find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        left, top, width, _ = pages[0]
        # The header's text: the first dark row below the page's top.
        px = shot.load()
        at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                   if sum(px[x, y]) < 300), None)
        if at is None:
            shot.save(os.path.join(tempfile.gettempdir(), "tarsin-header-screen.png"))
        self.assertIsNotNone(at, f"no header text at the first page's top of {pages[0]}")
        self.assertEqual(blue_buttons(shot, left, top, width, 200), 0, "an overlay before any editing")

        window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
        time.sleep(0.2)
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.0)
        shot = window.screenshot()
        self.assertGreater(blue_buttons(shot, left, top, width, 200), 20, "the double click opened no overlay")

        self.key("End", "space")
        window.xdotool("type", "--window", run.window, "--delay", "80", ENGLISH)
        time.sleep(0.3)
        self.key("space")
        set_layout("il")
        window.press_keycodes(run, HEBREW_KEYS, pause=0.08)
        set_layout("us")
        self.key("space")
        set_layout("ara")
        window.press_keycodes(run, ARABIC_KEYS, pause=0.08)
        set_layout("us")
        time.sleep(0.3)

        self.key("Escape")
        time.sleep(0.8)
        shot = window.screenshot()
        self.assertEqual(blue_buttons(shot, left, top, width, 200), 0, "Escape left the overlay open")

        before = os.path.getmtime(self.document)
        self.key("ctrl+s")
        deadline = time.time() + 20
        while time.time() < deadline and os.path.getmtime(self.document) == before:
            time.sleep(0.2)
        time.sleep(0.5)
        headers = saved_headers(self.document)
        self.assertEqual(headers["first"], f"{HEADERS['first']} {ENGLISH} {HEBREW} {ARABIC}")
        self.assertEqual(headers["odd"], HEADERS["odd"])
        self.assertEqual(headers["even"], HEADERS["even"])

        pdf = os.path.join(self.dir, "Headed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        first = pdf_header_words(pdf, 1)
        for word in ("First", "page", "header", ENGLISH, HEBREW, ARABIC):
            self.assertTrue(has_word(first, word), f"{word} not on the first page: {first[:20]}")
        for page, kind in ((2, "Even"), (3, "Odd")):
            found = pdf_header_words(pdf, page)
            self.assertIn(kind, found, f"page {page}")
            for word in (ENGLISH, HEBREW, ARABIC):
                self.assertFalse(has_word(found, word), f"{word} on page {page}")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
