#!/usr/bin/python3
"""The toolbar's paragraph buttons in tarsin's window under a window
manager, as a person uses them: the alignment button's centre segment
clicked with the caret in the first paragraph centres that paragraph alone
(the saved package), and the buttons' look follows the caret into a
right-to-left paragraph and back.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The alignment button: four segments in 105 points, the selected one
# filled with the accent colour; the direction button 8 points after it.
SEGMENT = 105 / 4
BUTTONS_WIDTH = 105 + 8 + 30


def selected_segment(shot, run):
    """The box of the accent-coloured segment in the window's top rows (the
    menu bar's row, where the toolbar stands at the end)."""
    x0, y0, w, _ = run.geometry()
    px = shot.convert("RGB").load()
    found = [(x, y) for y in range(max(0, y0 - 60), y0 + 60) for x in range(x0 + w // 2, x0 + w)
             if px[x, y][2] > 200 and px[x, y][2] - px[x, y][0] > 90]
    if not found:
        return None
    return (min(x for x, _ in found), min(y for _, y in found), max(x for x, _ in found), max(y for _, y in found))


def paragraph_alignments(path):
    """The main text's paragraphs as (first words, own alignment or None)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    overrides = {}
    for element in root.iter("paragraph-overrides"):
        found = element.find("alignment")
        overrides[element.get("ref")] = found.get("value") if found is not None else None
    text = root.find(".//document-text")
    return [("".join(p.itertext())[:20], overrides.get(p.get("over"))) for p in text.iter("p")]


class ToolbarTest(window.SampleWindowTest, window.ManagedWindowTest):
    def toolbar_picture(self):
        return window.screenshot().crop(self.buttons)

    def test_the_alignment_button_centres_the_carets_paragraph_and_the_buttons_follow_the_caret(self):
        before = paragraph_alignments(self.document)
        shot = self.run_.key("ctrl+Home")
        start = selected_segment(shot, self.run_)
        self.assertIsNotNone(start, "no toolbar with the alignment button")
        # The first segment (start) is the selected one.
        self.buttons = (start[0] - 4, start[1] - 2, start[0] + BUTTONS_WIDTH + 4, start[3] + 3)
        left_to_right = self.toolbar_picture()
        xdotool("mousemove", str(int((start[0] + start[2]) / 2 + SEGMENT)), str((start[1] + start[3]) // 2))
        time.sleep(0.2)
        xdotool("click", "1")
        time.sleep(0.8)
        centred = self.toolbar_picture()
        moved = selected_segment(window.screenshot(), self.run_)
        self.assertAlmostEqual(moved[0] - start[0], SEGMENT, delta=2, msg="the centre segment is not the selected one")
        window.save_by_key(self.run_, self.document)
        after = paragraph_alignments(self.document)
        self.assertEqual(after[0][1], "center", after[:3])
        self.assertEqual(after[1:], before[1:])

        # The last paragraph is right to left: the buttons mirror, and come
        # back as the caret returns.
        self.run_.key("ctrl+End")
        self.assertIsNotNone(ImageChops.difference(self.toolbar_picture().convert("RGB"),
                                                   left_to_right.convert("RGB")).getbbox(),
                             "the buttons did not follow the right-to-left paragraph")
        self.run_.key("ctrl+Home")
        self.assertIsNone(ImageChops.difference(self.toolbar_picture().convert("RGB"),
                                                centred.convert("RGB")).getbbox())


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
