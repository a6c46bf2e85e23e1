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

The grip on the line under the header being edited, dragged down 40
pixels (points at 100 %), moves the line as far, and the saved first
header is as tall as the line then shows, its height no longer automatic.

With tracking turned on by View ▸ Track Changes (Alt+V, T), a word typed
in that header is saved as a tracked insertion; tracking turned off the
same way asks what to do with the changes, and its Accept All Changes
(Alt+A) keeps the word as plain text, its Reject All Changes (Alt+R)
gives the header back as it was.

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
TRACKED = "tracked"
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


def saved_header_texts(path):
    """Each page type's header text element of a zipped package: the page
    range's own header where the document keeps one (an edit of a page's
    header is kept so), else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    style = root.find(".//page-style")
    overrides = root.find(".//page-overrides")
    texts = {}
    for kind in HEADERS:
        own = None
        if overrides is not None:
            own = overrides.find(f"{kind}-page-header-text")
            if own is None:
                own = overrides.find(f"{kind}-header-text")
        texts[kind] = own if own is not None else style.find(f"{kind}-attributes/header-text")
    return texts


def saved_headers(path):
    """Each page type's header text, as plain text, of a zipped package."""
    return {kind: "".join(text.itertext()) for kind, text in saved_header_texts(path).items()}


def saved_first_header_height(path):
    """The first page's header height and whether it is automatic, as the
    package keeps them: the page range's own where the document keeps one,
    else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    overrides = root.find(".//page-overrides")
    height = automatic = None
    if overrides is not None:
        for element in overrides:
            if element.tag.startswith("first") and element.tag.endswith("header-height"):
                if "auto" in element.tag:
                    automatic = element.get("value")
                else:
                    height = element.get("value")
    style = root.find(".//page-style/first-attributes")
    if height is None:
        height = style.find("header-height").get("value")
    if automatic is None:
        automatic = style.find("auto-header-height").get("value")
    return float(height), automatic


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
    # The server sends the program the new map ahead of the keys pressed
    # after, so those keys need no wait; the caller waits for the keys
    # pressed before to be drawn (the program reads the map the server has
    # when it handles the change, and a second change would come first).
    subprocess.run(["setxkbmap", name], check=True)




def blue_buttons(shot, left, top, width, height):
    """The pixels of the overlay's button discs in the page's top part."""
    px = shot.load()
    found = 0
    for y in range(top, top + height):
        for x in range(left, left + width):
            if all(abs(a - b) <= 12 for a, b in zip(px[x, y], BUTTON_BLUE)):
                found += 1
    return found


def overlay_grip(shot, left, top, width):
    """The centre of the grip on the line under the header being edited:
    two dark strokes of 7 pixels, one row apart, with light between."""
    px = shot.load()

    def stroke(x, y):
        return all(sum(px[x + i, y]) < 150 for i in range(7))
    for y in range(top, top + 250):
        for x in range(left, left + width - 7):
            if stroke(x, y) and stroke(x, y + 2) and sum(px[x + 3, y + 1]) > 600 \
                    and sum(px[x - 1, y]) > 600 and sum(px[x + 7, y]) > 600:
                return x + 3, y + 1
    return None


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
        # The delay is a typist's, between two keys.
        window.press_keys(self.run_.window, *keys, delay=100)

    def save(self):
        window.saved_by(self.document, lambda: self.key("ctrl+s"))

    def first_header(self):
        """The first page on the screen (left, top, width) and a point of
        its header's text: the first dark pixel below the page's top."""
        shot = window.screenshot()
        pages = window.find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        left, top, width, _ = pages[0]
        px = shot.load()
        at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                   if sum(px[x, y]) < 300), None)
        if at is None:
            shot.save(os.path.join(tempfile.gettempdir(), "tarsin-header-screen.png"))
        self.assertIsNotNone(at, f"no header text at the first page's top of {pages[0]}")
        return shot, (left, top, width), at

    def double_click(self, at, left, top, width):
        """A double click on the header's text, which opens its overlay:
        the screen then."""
        window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        window.wait_for(lambda: blue_buttons(window.screenshot(), left, top, width, 200) > 20,
                        "the overlay the double click opens")
        return window.still_region((0, 0) + window.screenshot().size)

    def leave_header(self, left, top, width):
        """Escape, back once the overlay has gone."""
        self.key("Escape")
        window.wait_for(lambda: blue_buttons(window.screenshot(), left, top, width, 200) == 0,
                        "Escape to close the overlay")

    def test_text_typed_in_the_first_pages_header_is_that_headers_in_the_package_and_the_pdf(self):
        set_layout("us")
        window.remember_us_keycodes()
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        shot, (left, top, width), at = self.first_header()
        self.assertEqual(blue_buttons(shot, left, top, width, 200), 0, "an overlay before any editing")

        shot = self.double_click(at, left, top, width)

        header = (left, top, left + width, top + 200)
        self.key("End", "space")
        window.type_keys(run.window, ENGLISH, delay=80)
        self.key("space")
        set_layout("il")
        window.drawn_after(header, lambda: window.press_keycodes(run, HEBREW_KEYS, pause=0.08), "the Hebrew")
        set_layout("us")
        self.key("space")
        set_layout("ara")
        window.drawn_after(header, lambda: window.press_keycodes(run, ARABIC_KEYS, pause=0.08), "the Arabic")
        set_layout("us")

        self.leave_header(left, top, width)

        self.save()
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


    def test_the_grip_dragged_down_in_the_overlay_saves_a_taller_fixed_first_header(self):
        set_layout("us")
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        # The header hangs from the top margin: the line under it stands
        # the header's height below.
        margin = float(root.find(".//page-style/margins-and-orientation/top-margin").get("value"))
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        _, (left, top, width), at = self.first_header()
        shot = self.double_click(at, left, top, width)
        grip = overlay_grip(shot, left, top, width)
        if grip is None:
            shot.save(os.path.join(tempfile.gettempdir(), "tarsin-header-grip.png"))
        self.assertIsNotNone(grip, "no grip under the header being edited")
        # The page is drawn at 100 %: a pixel is a point.
        # The pauses are the hand's: a drag is judged by its moves over time.
        window.xdotool("mousemove", str(grip[0]), str(grip[1]))
        time.sleep(0.3)
        window.xdotool("mousedown", "1")
        for k in range(1, 11):
            window.xdotool("mousemove", str(grip[0]), str(grip[1] + 4 * k))
            time.sleep(0.05)
        time.sleep(0.3)
        window.xdotool("mouseup", "1")
        # Off the grip, whose strokes the pointer would hide; then the
        # screen once the grip stands elsewhere and the window is still.
        window.xdotool("mousemove", str(left + width // 2), str(top + 500))
        window.wait_for(lambda: overlay_grip(window.screenshot(), left, top, width) != grip, "the grip to move")
        shot = window.still_region((0, 0) + window.screenshot().size)
        self.assertGreater(blue_buttons(shot, left, top, width, 250), 20, "the drag left the header")
        moved = overlay_grip(shot, left, top, width)
        self.assertIsNotNone(moved, "no grip after the drag")
        self.assertAlmostEqual(moved[1] - grip[1], 40, delta=2, msg=f"the grip went from {grip} to {moved}")
        # The height the line now shows: what the drag chose.
        shown = moved[1] - (top + margin)

        self.leave_header(left, top, width)
        self.save()
        saved, automatic = saved_first_header_height(self.document)
        self.assertAlmostEqual(saved, shown, delta=1.5, msg=f"the line stood {grip[1] - (top + margin)} under the margin")
        self.assertEqual(automatic, "no")
        self.assertEqual(saved_headers(self.document)["first"], HEADERS["first"], "the drag changed the text")


    def view_menu_track_changes(self):
        """View, then Track Changes by its letter (the menu's title says
        Activate or Turn Off)."""
        window.xdotool("windowfocus", "--sync", self.run_.window)
        menu = window.open_menu("alt+v")
        window.xdotool("key", "t")
        # A click while the menu still shows only closes it.
        window.windows_gone(menu, "the View menu to close")

    def tracked_word_in_the_first_header(self):
        """Tracking turned on, a word typed at the end of the first page's
        header and the header left: the saved package holds it as a
        tracked insertion there."""
        set_layout("us")
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        window.xdotool("windowfocus", "--sync", self.run_.window)
        page = window.find_pages(window.screenshot(), self.run_)[0]
        self.view_menu_track_changes()
        # Tracking shows its strip over the pages, which moves them down: the
        # header is clicked where it then stands.
        window.wait_for(lambda: window.find_pages(window.screenshot(), self.run_)[:1] not in ([], [page]),
                        "the track changes strip to move the page")
        self.run_.wait_until_still()
        _, (left, top, width), at = self.first_header()
        self.double_click(at, left, top, width)
        self.key("End", "space")
        window.type_keys(self.run_.window, TRACKED, delay=80)
        self.leave_header(left, top, width)
        self.save()
        text = saved_header_texts(self.document)["first"]
        self.assertEqual("".join(text.itertext()), f"{HEADERS['first']} {TRACKED}")
        inserted = "".join("".join(c.itertext()) for c in text.iter("c") if c.get("insertion"))
        self.assertEqual(inserted.strip(), TRACKED, "the typed word is no tracked insertion")

    def settle_all_changes(self, mnemonic):
        """Tracking turned off from the View menu: the question it asks,
        answered by the button's letter."""
        before = set(window.program_windows(self.run_.process.pid))
        self.view_menu_track_changes()
        asked = window.wait_for(lambda: [w for w in window.program_windows(self.run_.process.pid) if w not in before],
                                "the question turning tracking off asks")
        window.xdotool("windowfocus", "--sync", asked[0])
        window.xdotool("key", "--clearmodifiers", mnemonic)
        window.windows_gone(asked[:1], f"{mnemonic} to close the question")
        self.save()
        text = saved_header_texts(self.document)["first"]
        self.assertEqual([c.get("insertion") for c in text.iter("c") if c.get("insertion")], [],
                         "a tracked insertion left in the header")
        return "".join(text.itertext())

    def test_a_tracked_word_typed_in_the_header_and_accepted_stays_as_plain_text(self):
        self.tracked_word_in_the_first_header()
        self.assertEqual(self.settle_all_changes("alt+a"), f"{HEADERS['first']} {TRACKED}")
        self.assertEqual(saved_headers(self.document)["odd"], HEADERS["odd"])

    def test_a_tracked_word_typed_in_the_header_and_rejected_leaves_the_header_as_before(self):
        self.tracked_word_in_the_first_header()
        self.assertEqual(self.settle_all_changes("alt+r"), HEADERS["first"])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
