#!/usr/bin/python3
"""The edit popover of a picture under a real X server, as a person uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview. The sample's
picture (under its heading on page 2) is clicked, and the edit button of the
bar below it opens the popover; its wrap checkbox and its opacity slider are
clicked with the pointer and its width field typed into, also right after
typing in the text. What that did is read from the package tarsin saves; a
save forgets what it could undo, so Control+Z is pressed before saving.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_drag_test as drags  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PREVIEW = None

# The popover's window: its 320 by 470 content inside a margin of 10.
POPOVER_SIZE = (340, 490)
MARGIN = 10
# Centres of controls in the content, from its top left: the width field
# (row 1) and the wrap checkbox's box (row 10); rows are 26 apart from 12.
WIDTH_FIELD = (82 + 30, 12 + 26 + 10)
WRAP_CHECKBOX = (12 + 7, 12 + 10 * 26 + 10)
# A point near the left end of the opacity slider (row 5, from 156).
OPACITY_SLIDER = (156 + 12, 12 + 5 * 26 + 10)


def main_picture(package):
    """The main text's picture element."""
    main = package["main.xml"].decode()
    found = re.search(r"<image>.*?</image>", main)
    return found.group(0) if found else ""


def outside_the_image(package):
    """main.xml without the picture's element and without the panes'
    selection marks (where the caret stood when each save was made)."""
    xml = re.sub(r"<image>.*?</image>", "", package["main.xml"].decode())
    xml = re.sub(r"<(secondary-)?selection-[a-z-]+( aspect-index='[0-9]+')?/>", "", xml)
    # An empty run is the same written whole or closed at once (typing
    # there and undoing it leaves the first).
    return re.sub(r"<c( [^<>]*)?></c>", lambda m: "<c%s/>" % (m.group(1) or ""), xml)


# Typed into the text before the popover is opened: no word of the sample.
TYPED = "Quokka"


def main_text(package):
    """main.xml without the picture's element."""
    return re.sub(r"<image>.*?</image>", "", package["main.xml"].decode())


def value(package, name):
    found = re.search(r"<%s value='([^']*)'/>" % name, main_picture(package))
    return found.group(1) if found else None


class ImagePopoverTest(unittest.TestCase):
    setUp = drags.DragTest.setUp
    tearDown = drags.DragTest.tearDown
    show_page_two = drags.DragTest.show_page_two
    word = drags.DragTest.word
    on_page = drags.DragTest.on_page
    at_word = drags.DragTest.at_word
    click = drags.DragTest.click
    save = drags.DragTest.save

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.sample = window.sample_path()
        pdf = os.path.join(cls.dir, "sample.pdf")
        subprocess.run([PREVIEW, cls.sample, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.words = words_on_page(pdf, 2)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def key(self, keys):
        xdotool("key", "--clearmodifiers", keys)
        return self.run_.wait_until_still()

    def picture_frame(self, shot, scale=1):
        """The picture's frame on the screen: its coloured bars stand 10
        points (at its scale) inside the frame, under its heading."""
        _, _, _, _, heading_bottom = self.word("picture")
        _, margin, *_ = self.word("This")
        band = self.on_page(margin + 2, heading_bottom + 2) + self.on_page(margin + 200, heading_bottom + 100)
        region = shot.crop(band)
        bars = ImageChops.difference(region, Image.new("RGB", region.size, (255, 255, 255))).getbbox()
        self.assertIsNotNone(bars, "no picture under its heading")
        # (The bars' edges may fall between pixels, the more so when scaled.)
        self.assertLessEqual(abs(bars[2] - bars[0] - 100 * scale) + abs(bars[3] - bars[1] - 40 * scale),
                             2 if scale == 1 else 4, "the picture's bars")
        inset = 10 * scale
        return (band[0] + bars[0] - inset, band[1] + bars[1] - inset, band[0] + bars[2] + inset,
                band[1] + bars[3] + inset)

    def open_popover(self, scale=1):
        """Selects the picture, presses the edit button of the bar below it
        (the second of two, centred under the picture) and answers the
        popover's content corner on the screen."""
        left, top, right, bottom = self.picture_frame(self.run_.wait_until_still(), scale)
        self.click(((left + right) // 2, (top + bottom) // 2))
        bar_left, bar_top = (left + right) / 2 - 31, bottom + 5
        self.click((int(round(bar_left + 32 + 13)), int(round(bar_top + 1 + 13))))
        return self.popover_corner(None)

    def popover_corner(self, other):
        """The content corner of the popover shown now, which is not the
        window other."""
        popover, _ = window.window_and_corner_of_size(self.run_, POPOVER_SIZE, timeout=10)
        self.assertIsNotNone(popover, "no popover came up")
        self.assertNotEqual(popover, other, "the old popover stayed")
        self.popover = popover
        # The popover's window has no frame of the window manager: xdotool's
        # corner is where it shows (xwininfo's is not, for this kind).
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", popover).split())
        return int(geometry["X"]) + MARGIN, int(geometry["Y"]) + MARGIN

    def popover_shown(self):
        return self.popover in window.program_windows(self.run_.process.pid)

    def type_width(self, corner, text):
        """Clicks into the width field, selects its text, types and presses
        Return, which leaves the popover open."""
        x, y = corner
        self.click((x + WIDTH_FIELD[0], y + WIDTH_FIELD[1]))
        self.key("ctrl+a")
        xdotool("type", "--delay", "60", text)
        self.key("Return")
        self.assertTrue(self.popover_shown(), "Return closed the popover")

    def close_popover(self):
        self.key("Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, POPOVER_SIZE),
                        "Escape left the popover open")

    def test_a_typed_width_and_a_clicked_wrap_are_saved_and_each_undoes_in_one_step(self):
        untouched = self.save()
        self.assertEqual(value(untouched, "frame-width"), "120")
        self.assertEqual(value(untouched, "wrap-around-type"), "none")
        constrained = value(untouched, "constrain-proportions") == "yes"

        # The width typed, Return, Escape: the package has the new width,
        # the height in proportion, and nothing else changed.
        self.type_width(self.open_popover(), "90")
        self.close_popover()
        sized = self.save()
        self.assertEqual(value(sized, "frame-width"), "90")
        self.assertEqual(value(sized, "frame-height"), "45" if constrained else "60")
        self.assertEqual(outside_the_image(sized), outside_the_image(untouched))

        # Opened again on the smaller picture, the wrap checkbox clicked: the
        # picture is wrapped, and a popover of the wrapped picture takes the
        # old one's place. A width typed there, Escape, and Control+Z takes
        # back the width alone.
        # (A click in the text first: the selected picture draws its handles.)
        self.click(self.at_word("written"))
        self.show_page_two()
        corner = self.open_popover(scale=0.75)
        self.click((corner[0] + WRAP_CHECKBOX[0], corner[1] + WRAP_CHECKBOX[1]))
        self.type_width(self.popover_corner(self.popover), "60")
        self.close_popover()
        self.run_.key("ctrl+z")
        saved = self.save()
        self.assertEqual(value(saved, "wrap-around-type"), "left-and-right")
        self.assertEqual(value(saved, "frame-width"), "90", "one undo took back more or less than the width")

    def test_a_click_on_the_opacity_slider_is_a_step_of_its_own_in_the_saved_package(self):
        untouched = self.save()
        self.assertEqual(float(value(untouched, "alpha") or 1), 1.0)

        # The knob stands at the right end: a click near the left end moves
        # it down and the popover stays open. Then a width typed, Escape and
        # Control+Z: the width is taken back, the opacity stays.
        corner = self.open_popover()
        self.click((corner[0] + OPACITY_SLIDER[0], corner[1] + OPACITY_SLIDER[1]))
        self.run_.wait_until_still()
        self.assertTrue(self.popover_shown(), "the click closed the popover")
        self.type_width(corner, "90")
        self.close_popover()
        self.run_.key("ctrl+z")
        saved = self.save()
        self.assertEqual(value(saved, "frame-width"), "120", "one undo took back more or less than the width")
        alpha = float(value(saved, "alpha") or 1)
        self.assertLess(alpha, 1.0, "the click changed no opacity")
        self.assertGreaterEqual(alpha, 0.0)
        self.assertEqual(outside_the_image(saved), outside_the_image(untouched))

    def type_then_change_the_width(self):
        """Types a word at the end of the page's first paragraph, then opens
        the picture's popover, types a width there, Return and Escape: the
        typing's step is still open when the popover's change comes."""
        self.click(self.at_word("tracked.", fraction=1.0))
        self.key("End")
        xdotool("type", "--delay", "60", " " + TYPED)
        self.run_.wait_until_still()
        self.type_width(self.open_popover(), "90")
        self.close_popover()

    def test_after_typing_one_undo_takes_back_the_popovers_change_and_leaves_the_typing(self):
        untouched = self.save()
        self.assertNotIn(TYPED, main_text(untouched))
        self.type_then_change_the_width()
        self.run_.key("ctrl+z")
        saved = self.save()
        self.assertEqual(value(saved, "frame-width"), "120", "one undo left the popover's change")
        self.assertIn(TYPED, main_text(saved), "one undo took back the typing before the popover's change too")

    def test_after_typing_and_a_popover_change_a_second_undo_takes_back_the_typing(self):
        untouched = self.save()
        self.type_then_change_the_width()
        self.run_.key("ctrl+z")
        self.run_.key("ctrl+z")
        saved = self.save()
        self.assertEqual(value(saved, "frame-width"), "120")
        self.assertNotIn(TYPED, main_text(saved), "the second undo left the typing")
        self.assertEqual(outside_the_image(saved), outside_the_image(untouched))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
