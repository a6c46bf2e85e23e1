#!/usr/bin/python3
"""Page Up and Page Down move the caret, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The sample's text is
replaced by 150 short lines of the same width ("L001" to "L150"), pasted
from another program. One session, each step judged by the package
Control+S saves (and the clipboard, the preview's PDF):
  - Control+Home, Page Down, a letter: it lands at the start of a line a
    screen further down (line k); Home, Page Up, a letter: it lands at the
    start of the first line again;
  - End on the first line, Page Down, a letter: it lands at the end of line
    k, the caret's horizontal place kept;
  - Control+Home, Shift+Page Down, Control+C: the lines before line k are
    selected and copied;
  - Control+Home, Control+Page Down, a letter: it starts the second page's
    first line in the preview's PDF; Control+Page Up, a letter: the first
    page's.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402

LINES = [f"L{n:03d}" for n in range(1, 151)]


class PageKeysTest(window.ManagedWindowTest, window.SampleWindowTest):

    def press(self, *keys):
        window.press_keys(self.run_.window, *keys, delay=80)

    def lines(self):
        """The saved text's paragraphs."""
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        return ["".join(p.itertext()) for p in root.find(".//document-text").iter("p")]

    def first_words(self, page):
        """The words the preview's PDF of the saved package has on the page."""
        window.save_by_key(self.run_, self.document)
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([paragraph.PREVIEW, self.document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return [w[0] for w in paragraph.words_on_page(pdf, page)]

    def test_page_keys_move_the_caret_a_screen_and_to_a_page(self):
        window.put_on_clipboard("\n".join(LINES))
        self.press("ctrl+a", "BackSpace", "ctrl+v")
        window.wait_for(lambda: self.lines()[-1].endswith(LINES[-1]), "the pasted lines")
        before = self.lines()
        self.assertEqual(before[:len(LINES)], LINES, before[:3])

        # Zoomed in twice, a screen is shorter than the first page's text, whatever
        # height the bars leave the pane: a screen down from the first line
        # stays in that page's lines, and a screen up comes back to it.
        self.press("ctrl+equal", "ctrl+equal")
        # A screen down: the letter starts line k, some lines down.
        self.press("ctrl+Home", "Next", "Q")
        after = self.lines()
        marked = [i for i, line in enumerate(after) if "Q" in line]
        self.assertEqual(len(marked), 1, after[:5])
        k = marked[0]
        self.assertEqual(after[k], "Q" + LINES[k], "at the start of the line")
        self.assertGreater(k, 10, "a screen holds more than ten lines")
        self.assertLess(k, 100, "a screen holds fewer than a hundred lines")

        # Back up a screen, from the line's start: the first line's start.
        self.press("Home", "Prior", "R")
        after = self.lines()
        self.assertEqual(after[0], "R" + LINES[0])
        self.assertEqual(after[k], "Q" + LINES[k])

        # From the first line's end: line k's end.
        self.press("ctrl+Home", "End", "Next", "E")
        after = self.lines()
        self.assertEqual(after[k], "Q" + LINES[k] + "E", "the caret kept its place across the line")

        # Shift extends the selection over the lines above line k.
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.press("ctrl+Home", "shift+Next", "ctrl+c")
        copied = window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("UTF8_STRING").decode(errors="replace")), "the copy")
        self.assertEqual(copied.replace("\r", ""), "\n".join(after[:k]) + "\n")
        self.assertEqual(self.lines(), after, "a selection and a copy change nothing")

        # Control+Page Down: the second page's top; Control+Page Up from
        # there: the first page's.
        self.press("ctrl+Home", "ctrl+Next", "P")
        second = self.first_words(2)
        self.assertTrue(second and second[0].startswith("P"), second[:3])
        self.press("ctrl+Prior", "F")
        first = self.first_words(1)
        self.assertTrue(first and first[0].startswith("FR"), first[:3])
        self.assertTrue(self.first_words(2)[0].startswith("P"))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
