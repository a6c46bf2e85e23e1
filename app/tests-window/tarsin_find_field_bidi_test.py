#!/usr/bin/python3
"""Hebrew and Arabic typed into the find strip's field read as they do
everywhere else, in tarsin's window under a real X server and openbox.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares (and those of tarsin_find_test.py for the strip). A first
paragraph holding a Hebrew and an Arabic word is typed into a copy of the
sample on the keyboard layouts of those languages (keys pressed by their
codes). Control+F opens the strip; the Hebrew word is typed into its find
field on the Hebrew layout. Once Tab has taken the keyboard (and its caret)
to the replace field, the find field's letters must look as pango-view
draws the word, right to left, and not as its letters drawn left to right
in the order they were typed. Back in the find field, Return finds the
word in the page: Escape and a letter typed replace it there. The same for
the Arabic word, whose letters must also be joined: the wrong picture is
its letters in their isolated forms, left to right.
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_find_test as find  # noqa: E402
import tarsin_window_test as window  # noqa: E402

HEBREW = "שלום"     # a k u o on the Hebrew layout
ARABIC = "سلام"     # s g h l on the Arabic layout
# Left-to-right override: the letters as typed, from left to right.
LRO = "\u202d"
ZWNJ = "\u200c"
# The field sets its text in this font at 12 points, a point a pixel.
FIELD_FONT = "DejaVu Sans 12"
INK = 128


def ink_mask(picture):
    """The dark pixels of a picture, cropped to where they are: a set of
    (x, y) from the top left of their box, with the box's size."""
    grey = picture.convert("L")
    box = grey.point(lambda v: 255 if v < INK else 0).getbbox()
    if box is None:
        return set(), (0, 0)
    px = grey.load()
    dots = {(x - box[0], y - box[1]) for x in range(box[0], box[2]) for y in range(box[1], box[3])
            if px[x, y] < INK}
    return dots, (box[2] - box[0], box[3] - box[1])


def pango_view(text, folder, name):
    path = os.path.join(folder, name + ".png")
    subprocess.run(["pango-view", "--no-display", "--output", path, "--font", FIELD_FONT, "--dpi", "72",
                    "--margin", "4", "--text", text], check=True, capture_output=True)
    return window.Image.open(path)


def distance(shown, reference):
    """Pixels of ink in one and not the other, the two set from their left
    and top ink."""
    return len(shown[0] ^ reference[0])


class FindFieldBidiTest(window.ManagedWindowTest, window.SampleWindowTest):
    sample_name = "Scripts.tarsin"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        find.set_layout("us")
        window.remember_us_keycodes()

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        super().tearDown()

    def press(self, *keys):
        window.press_keys(self.run_.window, *keys, delay=150)

    def type_on(self, layout, keys, what):
        """The keys pressed by code on the layout; the window's picture once
        they are drawn."""
        find.set_layout(layout)
        try:
            return window.drawn_after(find.window_box(self.run_), lambda: window.press_keycodes(self.run_, keys),
                                      what)
        finally:
            find.set_layout("us")

    def saved_text(self):
        window.save_by_key(self.run_, self.document)
        return window.main_text(self.document)

    def find_field_change(self, before, after):
        """The box of what changed in the find field, the first row of
        changes below the strip's band of buttons (which grow dark once
        there is something to find)."""
        x0, y0, _, _ = self.run_.geometry()
        below = self.top + find.BAND_HEIGHT - y0
        mask = window.ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > 40 else 0)
        px = mask.load()
        rows = [y for y in range(below, mask.height) if any(px[x, y] for x in range(mask.width))]
        self.assertTrue(rows, "nothing changed in the find field")
        end = rows[0]
        while end + 1 in rows:
            end += 1
        box = mask.crop((0, rows[0], mask.width, end + 1)).getbbox()
        return box[0], rows[0] + box[1], box[2], rows[0] + box[3]

    def field_word(self, layout, keys, name):
        """Types the keys into the find field, which is empty and has the
        keyboard; answers the ink the field then shows for them, with the
        keyboard in the replace field (so that no caret blinks beside the
        word), and gives the keyboard back to the find field."""
        box = find.window_box(self.run_)
        empty = window.still_region(box)
        typed = self.type_on(layout, keys, f"the {name} word in the find field")
        changed = self.find_field_change(empty, typed)
        self.press("Tab")
        left = window.wait_for(lambda: window.ImageChops.difference(window.still_region(box), typed).getbbox(),
                               "the keyboard to leave the find field")
        self.assertTrue(left)
        shown = window.still_region(box).crop(changed)
        self.press("shift+Tab")
        return ink_mask(shown), shown

    def assert_drawn_as(self, shown, right, wrong, name):
        folder = self.dir
        correct = ink_mask(pango_view(right, folder, name + "-right"))
        mistaken = ink_mask(pango_view(wrong, folder, name + "-wrong"))
        ink, picture = shown
        message = (f"the {name} word in the find field is not drawn as pango-view draws it "
                   f"(field {ink[1]}, right {correct[1]}, wrong {mistaken[1]}, "
                   f"distances {distance(ink, correct)} and {distance(ink, mistaken)})")
        if distance(ink, correct) >= distance(ink, mistaken):
            picture.save(os.path.join(tempfile.gettempdir(), f"tarsin-find-field-{name}.png"))
        self.assertLess(distance(ink, correct), distance(ink, mistaken), message)
        self.assertLessEqual(abs(ink[1][0] - correct[1][0]), 2, message)

    def test_hebrew_and_arabic_in_the_find_field_read_right_to_left_and_find_their_words(self):
        # A first paragraph of its own: the Hebrew word, the Arabic word.
        self.press("Return", "Left")
        self.type_on("il", "akuo", "the Hebrew word in the page")
        self.press("space")
        self.type_on("ara", "sghl", "the Arabic word in the page")
        self.press("period")
        self.assertTrue(self.saved_text().startswith(f"{HEBREW} {ARABIC}."))

        self.press("ctrl+Home")
        hidden = self.run_.wait_until_still()
        self.press("ctrl+f")
        self.top = window.wait_for(lambda: find.strip_top(self.run_.geometry(), window.screenshot(), hidden),
                                   "the find strip")
        hebrew = self.field_word("il", "akuo", "Hebrew")
        self.assert_drawn_as(hebrew, HEBREW, LRO + HEBREW, "Hebrew")
        self.press("Return", "Escape")
        window.type_keys(self.run_.window, "X", delay=60)
        self.assertTrue(self.saved_text().startswith(f"X {ARABIC}."), "Return did not find the Hebrew word")

        self.press("ctrl+f")
        window.drawn_after(find.window_box(self.run_), lambda: self.press("ctrl+a", "BackSpace"),
                           "the find field emptied")
        arabic = self.field_word("ara", "sghl", "Arabic")
        self.assert_drawn_as(arabic, ARABIC, LRO + ZWNJ.join(ARABIC), "Arabic")
        self.press("Return", "Escape")
        window.type_keys(self.run_.window, "Y", delay=60)
        self.assertTrue(self.saved_text().startswith("X Y."), "Return did not find the Arabic word")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
