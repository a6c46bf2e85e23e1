#!/usr/bin/python3
"""Values refused in the sort dialog, in Add Tab Stops and in the page
palette say why, under the field, and change nothing, under openbox.

One session on the sample, checked after every step. The sort dialog,
opened from the Sort menu by its key, is given an empty custom delimiter;
Add Tab Stops, opened from the ruler's context menu by keys, a length that
is no measure and a negative distance; the page palette, shown from the
Palettes menu by keys, a header height that is no measure and one past its
most, and a page number that is no number and a negative one. Each is typed
and ended with Return: a tip stands under the field (its strip of the
screen changes), the field shows its old value again, a dialog stays open
until Escape, and the package saved afterwards is the one saved before.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from PIL import ImageChops  # noqa: E402
from tarsin_ruler_test import Ruler  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The dialogs' sizes, and their fields' rectangles from the bottom left
# (y upwards).
SORT_SIZE = (440, 420)
SORT_DELIMITER_POPUP = (90, 345, 170, 24)
SORT_DELIMITER_FIELD = (270, 345, 100, 24)
TABS_SIZE = (400, 290)
TABS_FIRST_FIELD = (200, 214, 180, 24)
TABS_DISTANCE_FIELD = (200, 182, 180, 24)

# The page palette's fields from the surface's top left (y downwards):
# the header's height in the shown tab, and the page number counting
# restarts at; the switches that wake them.
HEADER_SWITCH = (8 + 1 + 8 + 20, 8 + 2 * 30 + 25 + 4 + 11)
HEADER_HEIGHT_FIELD = (8 + 1 + 96, 8 + 2 * 30 + 25 + 4, 64, 22)
RESTART_SWITCH = (8 + 20, 8 + int(8.5 * 30) + 11)
RESTART_NUMBER_FIELD = (171, 8 + int(8.5 * 30), 56, 22)
# The Palettes menu: Toggle, Reset, then Character, Paragraph, List,
# Section, Page.
PAGE_ITEM_DOWNS = 6


def under(box):
    """The strip of the screen under a field's box, where the tip stands."""
    left, top, right, bottom = box
    return (left, bottom + 2, right, bottom + 14)


def dialog_field_box(origin, size, rect):
    x, y, w, h = rect
    top = origin[1] + size[1] - y - h
    return (origin[0] + x, top, origin[0] + x + w, top + h)


class RefusalReasonsTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):

    def prepare_home(self, home):
        window.palette_settings(home, visible=False, palette="page")

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def saved_package(self):
        self.save()
        return window.main_xml(self.document, marks=False)

    def refuse(self, box, typed, back_to, field_before=None):
        """Types the text into the field whose box has the keyboard, ends it
        with Return, and checks that the tip shows under the field once
        back_to has the keyboard; and, given the field as it looked before,
        that it looks so again."""
        if typed:
            xdotool("type", "--delay", "40", "--", typed)
        else:
            self.type("BackSpace")
        # The key typed took any earlier tip away.
        strip_before = window.still_region(under(box))
        self.type("Return")
        window.wait_for_keyboard(back_to, f"the keyboard in {back_to} after {typed!r}")
        window.wait_for(lambda: ImageChops.difference(window.still_region(under(box)), strip_before).getbbox(),
                        f"a tip under the field saying why {typed!r} was refused")
        if field_before is not None:
            # The tip may cover the field's lowest row.
            shown = window.still_region(box).crop((0, 0, box[2] - box[0], box[3] - box[1] - 2))
            self.assertIsNone(ImageChops.difference(shown, field_before.crop((0, 0) + shown.size)).getbbox(),
                              f"the field does not show its old value after {typed!r}")

    def test_refused_values_say_why_and_change_nothing(self):
        self.run_.key("ctrl+Home")

        with self.subTest("page palette"):
            xdotool("windowactivate", "--sync", self.run_.window)
            window.open_menu("alt+p")
            self.type(*["Down"] * PAGE_ITEM_DOWNS, "Return")
            surface = self.palette_surface()

            def field_box(rect):
                x, y, w, h = rect
                return (surface[0] + x, surface[1] + y, surface[0] + x + w, surface[1] + y + h)

            # The switches that wake the fields (a click on their titles)
            # change the document once; their boxes show the check.
            for x, y in [HEADER_SWITCH, RESTART_SWITCH]:
                x, y = surface[0] + x, surface[1] + y
                window.drawn_after((x - 25, y - 10, x, y + 10), lambda: self.click(x, y), "the switch turned on")
            held = self.saved_package()
            for rect, typed in [(HEADER_HEIGHT_FIELD, "abc"), (HEADER_HEIGHT_FIELD, "900"),
                                (RESTART_NUMBER_FIELD, "first"), (RESTART_NUMBER_FIELD, "-3")]:
                box = field_box(rect)
                shown = window.still_region(box)
                self.click((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
                window.wait_for_keyboard(self.palette, "the keyboard in the palette")
                self.type("ctrl+a")
                # Return hands the keyboard back to the page.
                self.refuse(box, typed, self.run_.window, field_before=shown)
                self.assertEqual(self.saved_package(), held, f"{typed!r} changed the pages")

        with self.subTest("sort dialog"):
            self.run_.key("ctrl+a")
            window.open_menu("alt+o")
            self.type("Up", "Return")
            dialog, origin = window.dialog_of_size(self.run_, SORT_SIZE)
            self.assertIsNotNone(dialog, "the sort dialog did not open")
            # Custom, the last kind of item, puts the keyboard in its field.
            # The menu opens on Paragraphs: Sections, Tab and Comma delimited
            # items, and past a separator, Custom.
            menu = window.click_in_window(origin, SORT_SIZE, SORT_DELIMITER_POPUP, pause=0, opens=True)
            self.type("Down", "Down", "Down", "Down", "Return")
            window.windows_gone([menu], "the item menu to close")
            box = dialog_field_box(origin, SORT_SIZE, SORT_DELIMITER_FIELD)
            window.still_region(box)
            self.refuse(box, "", dialog)
            self.type("Escape")
            self.assertTrue(window.window_of_size_gone(self.run_, SORT_SIZE), "Escape left the sort dialog open")
            self.assertEqual(self.saved_package(), held, "the refused sort changed the document")

        with self.subTest("add tab stops"):
            self.run_.key("ctrl+Home")
            shot = self.run_.wait_until_still()
            ruler = Ruler(shot, self.run_)
            self.assertIsNotNone(ruler.bottom, "no ruler above the pages")
            xdotool("mousemove", str(ruler.left + 200), str(ruler.row(5)))
            window.windows_after(lambda: xdotool("click", "3"), "the ruler's context menu")
            self.type("Down", "Down", "Return")
            dialog, origin = window.dialog_of_size(self.run_, TABS_SIZE)
            self.assertIsNotNone(dialog, "Add Tab Stops did not open")
            # The distance first: its tip stands over the field below it,
            # the first position's over the distance.
            for rect, typed in [(TABS_DISTANCE_FIELD, "-10"), (TABS_FIRST_FIELD, "abc")]:
                box = dialog_field_box(origin, TABS_SIZE, rect)
                window.click_in_window(origin, TABS_SIZE, rect, pause=0)
                self.type("ctrl+a")
                self.refuse(box, typed, dialog)
                self.assertIsNotNone(window.window_of_size(self.run_, TABS_SIZE, timeout=0),
                                     f"Return after {typed!r} closed the dialog")
            self.type("Escape")
            self.assertTrue(window.window_of_size_gone(self.run_, TABS_SIZE), "Escape left Add Tab Stops open")
            self.assertEqual(self.saved_package(), held, "the refused tab stops changed the document")

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
