#!/usr/bin/python3
"""Clicking into a comment and into a page's header in tarsin's window under
a real X server, and typing there, as a person does.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The sample document is given a running header and its
annotations pane is shown (both settings of its package). xdotool clicks on
the English page's header and types, then on the comment's bubble beside
that page and types, and saves with Ctrl+S; the package must hold the
typed letters inside the comment's text and inside the header's text, and
nowhere else.

The Edit menu's keys (Control+A, X, V, Z, C), pressed through the X server
in the header or in the comment's bubble before any menu was opened, act on
that text alone, a paste and its undo one step each.
"""
import os
import re
import shutil
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from PIL import ImageChops  # noqa: E402

HEADER = "Running header words"
COMMENT = "A comment on these words."
# The fill of a comment's bubble in the annotations pane, and of the pane.
COMMENT_BUBBLE = (248, 238, 191)
PANE = (234, 234, 234)


def make_document(path):
    """The sample with a running header on its pages and the pane shown."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    xml = xml.replace("<annotations-pane-visible value='no'/>", "<annotations-pane-visible value='yes'/>")
    xml = xml.replace("<header-visible value='no'/>", "<header-visible value='yes'/>")
    xml = xml.replace("<header-text><p style='ps-0' dir='ltr'><c style='cs-0'/></p></header-text>",
                      f"<header-text><p style='ps-0' dir='ltr'><c style='cs-0'>{HEADER}</c></p></header-text>")
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def plain(xml_fragment):
    return re.sub(r"<[^>]*>", "", xml_fragment)


def wait_until_still(timeout=window.PATIENCE):
    """The screen once it stops changing but for the blinking caret."""
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        time.sleep(0.3)
        shot = window.screenshot()
        if last is not None:
            changed = ImageChops.difference(shot, last).getbbox()
            if changed is None or window.is_caret_box(changed):
                return shot
        last = shot
    raise AssertionError("the window never settled")


# Rows of white a page's top margin has at least, above its header.
MARGIN_RUN = 24


def page_left_and_top(shot, run):
    """The left and top edges of the page in the pane: its page view begins
    where the background behind the pages ends, with the annotations pane
    (168 points, a pixel each at 100 %) at the page's left."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    row = y0 + h // 2
    background = px[x0 + 5, row]
    x = x0 + 5
    while x < x0 + w and px[x, row] not in (PANE, window.WHITE, COMMENT_BUBBLE):
        x += 1
    left = x + 168
    # The page's top margin is the first white run down the column as tall
    # as a margin: the bars above the pane, whatever their heights, have no
    # white that tall.
    top = y0
    while top < y0 + h - MARGIN_RUN and \
            any(px[left + 5, top + k] != window.WHITE for k in range(MARGIN_RUN)):
        top += 1
    if x >= x0 + w or top >= y0 + h or background in (PANE, window.WHITE):
        raise AssertionError("no page on the screen")
    return left, top


def bubble_box(shot, run, right_of):
    """The box of the comment bubble's fill left of the page."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    found = [(x, y) for y in range(y0, y0 + h) for x in range(x0, right_of)
             if px[x, y] == COMMENT_BUBBLE]
    if not found:
        return None
    xs = [p[0] for p in found]
    ys = [p[1] for p in found]
    return min(xs), min(ys), max(xs), max(ys)


def first_text_row(shot, left, top, bottom):
    """The first row under the page's top holding dark (text) pixels, and the
    leftmost such pixel in it."""
    px = shot.load()
    for y in range(top, bottom):
        for x in range(left, left + 595):
            if sum(px[x, y]) < 240:
                return x, y
    raise AssertionError("no text on the page")


class PartsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Parts.tarsin")
        make_document(self.document)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def click(self, point):
        """A click into a part's text, back once the window has redrawn for
        it (the caret moved there, a blink aside): keys sent before reach
        the text the caret was in."""
        window.xdotool("mousemove", str(point[0]), str(point[1]))
        before = window.screenshot()
        window.xdotool("click", "1")
        window.wait_for(lambda: (lambda b: b is not None and not window.is_caret_box(b))(
            ImageChops.difference(window.screenshot(), before).getbbox()), "the click to move the caret")
        wait_until_still()

    def type(self, text):
        """Types the text, back once the window shows it."""
        window.type_keys(self.run_.window, text, delay=60)
        wait_until_still()

    def test_typing_after_clicks_in_a_comment_and_a_header_is_saved_there(self):
        original = window.Tarsin.wait_until_still
        # The pane beside the pages is not the background the shared page
        # finder expects; this test waits by its own rule.
        window.Tarsin.wait_until_still = lambda self, timeout=60: wait_until_still(timeout)
        try:
            run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        finally:
            window.Tarsin.wait_until_still = original

        # Alt+Page Down: the English page at the pane's top, whatever the
        # pane's height (a plain Page Down scrolls a screen).
        wait_until_still()
        window.press_keys(run.window, "alt+Next")
        shot = wait_until_still()
        left, top = page_left_and_top(shot, run)

        # Its header: the first line of text under the page's top.
        x, y = first_text_row(shot, left, top, top + 200)
        self.click((x + 12, y + 5))
        self.type("Hq")

        # The comment's bubble in the pane beside the page; its last line is
        # the comment's text.
        shot = wait_until_still()
        box = bubble_box(shot, run, left)
        if box is None:
            shot.save(os.path.join(tempfile.gettempdir(), "tarsin-parts-screen.png"))
        self.assertIsNotNone(box, "no comment bubble beside the page")
        self.click((box[0] + 30, box[3] - 6))
        self.type("Zq")

        window.saved_by(self.document, lambda: window.press_keys(run.window, "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode()

        comment = re.search(r"<annotation [^>]*>(.*?)</annotation>", xml)
        self.assertIsNotNone(comment)
        comment_text = plain(comment.group(1))
        self.assertIn("Zq", comment_text)
        self.assertEqual(comment_text.replace("Zq", ""), COMMENT)
        # A page's header edited in place is kept as that page's override
        # (odd-header-text and the like) beside the page style's own.
        headers = [plain(h) for _, h in re.findall(r"<((?:[a-z]+-)?header-text)>(.*?)</\1>", xml)]
        self.assertTrue(any("Hq" in h for h in headers), headers)
        for h in headers:
            self.assertIn(h.replace("Hq", ""), (HEADER, ""))
        # Nothing typed went into the main text.
        main = re.search(r"<document-text.*?</document-text>", xml, re.S).group(0)
        self.assertNotIn("Hq", plain(main))
        self.assertNotIn("Zq", plain(main))

    def edit_keys(self, marker):
        """Types the marker, then runs the Edit menu's keys through the X
        server: everything selected and cut, pasted twice, the second paste
        undone, a second marker typed, everything copied and pasted after
        itself. The part ends as its text with the first marker, the second
        marker, and all of that once more; a key that did nothing leaves
        another text."""
        def press(*keys):
            # Each key is one step of the history: the next waits for the
            # window to show what it did.
            for key in keys:
                window.xdotool("key", "--clearmodifiers", key)
                wait_until_still()

        self.type(marker)
        press("ctrl+a", "ctrl+x", "ctrl+v", "ctrl+v", "ctrl+z")
        self.type("Zq")
        press("ctrl+a", "ctrl+c", "Right", "ctrl+v")

    def assert_edited(self, text, original, marker):
        found = re.fullmatch(r"(.*Zq)\1", text)
        self.assertIsNotNone(found, text)
        once = found.group(1)
        self.assertEqual(once.count(marker), 1, text)
        self.assertEqual(once.replace(marker, "").replace("Zq", ""), original)

    def english_page(self):
        """The program started on the document, no menu opened, Alt+Page
        Down to the English page: the screen, and the page's left and top."""
        original = window.Tarsin.wait_until_still
        window.Tarsin.wait_until_still = lambda self, timeout=60: wait_until_still(timeout)
        try:
            run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        finally:
            window.Tarsin.wait_until_still = original
        wait_until_still()
        window.press_keys(run.window, "alt+Next")
        shot = wait_until_still()
        return (shot, *page_left_and_top(shot, run))

    def saved_xml(self):
        window.saved_by(self.document,
                        lambda: window.press_keys(self.run_.window, "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            return package.read("main.xml").decode()

    def test_the_edit_keys_work_in_a_header_before_any_menu_opened(self):
        shot, left, top = self.english_page()
        x, y = first_text_row(shot, left, top, top + 200)
        self.click((x + 12, y + 5))
        self.edit_keys("Hq")

        xml = self.saved_xml()
        headers = [plain(h) for _, h in re.findall(r"<((?:[a-z]+-)?header-text)>(.*?)</\1>", xml)]
        edited = [h for h in headers if "Hq" in h]
        self.assertEqual(len(edited), 1, headers)
        self.assert_edited(edited[0], HEADER, "Hq")
        main = re.search(r"<document-text.*?</document-text>", xml, re.S).group(0)
        for marker in ("Hq", "Zq"):
            self.assertNotIn(marker, plain(main))

    # Each paste and its undo in the comment's bubble is one step, in the
    # bubble and in the comment the package keeps.
    def test_the_edit_keys_work_in_a_comment_before_any_menu_opened(self):
        shot, left, top = self.english_page()
        box = bubble_box(shot, self.run_, left)
        self.assertIsNotNone(box, "no comment bubble beside the page")
        self.click((box[0] + 30, box[3] - 6))
        self.edit_keys("Cq")

        xml = self.saved_xml()
        comments = [plain(c) for c in re.findall(r"<annotation [^>]*>(.*?)</annotation>", xml)]
        self.assertEqual(len(comments), 1, comments)
        self.assert_edited(comments[0], COMMENT, "Cq")
        main = re.search(r"<document-text.*?</document-text>", xml, re.S).group(0)
        for marker in ("Cq", "Zq"):
            self.assertNotIn(marker, re.sub(r"<annotation .*?</annotation>", "", main, flags=re.S))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
