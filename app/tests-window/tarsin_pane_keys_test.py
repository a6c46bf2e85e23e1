#!/usr/bin/python3
"""F6 and Shift+F6 between the page and the palettes, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The sample opens with the
paragraph palette shown. One session of keys alone, checked after every
step by the window that has the keyboard and by the package Control+S
saves: F6 gives the palette the keyboard and Tab goes round its fields
without reaching the text; Escape gives the page the keyboard back, and a
letter lands at its caret; Shift+F6 goes to the toolbar, the bottom bar and
the palette, and F6 on round to the page; the palette shown again from the Palettes menu by keys takes the
keyboard, and Escape gives it back; with the outline shown, F6 goes from
the page to its list, to the palette, the bars and round to the page.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_page_margins_test as margins  # noqa: E402
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The Palettes menu: Toggle, Reset, then Character, Paragraph.
PARAGRAPH_ITEM_DOWNS = margins.PAGE_ITEM_DOWNS - 3


class PaneKeysTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):
    """Keys go wherever the window manager's focus is: the test gives no
    window the keyboard but by keys a person presses."""

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def saved_text(self):
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))
        return window.main_text(self.document)

    def keyboard_in(self, window_id, what):
        window.wait_for_keyboard(window_id, what)

    def test_f6_goes_round_the_page_and_the_palette_and_escape_comes_back(self):
        self.palette_surface()
        xdotool("windowactivate", "--sync", self.run_.window)
        self.keyboard_in(self.run_.window, "the keyboard on the page at the start")
        original = self.saved_text()

        # F6: the palette; Tab goes round its fields and stays there.
        self.type("F6")
        self.keyboard_in(self.palette, "the keyboard in the palette after F6")
        for step in range(4):
            self.type("Tab")
            self.keyboard_in(self.palette, f"the keyboard still in the palette after Tab {step + 1}")
        self.type("shift+Tab")
        self.keyboard_in(self.palette, "the keyboard still in the palette after Shift+Tab")

        # Escape: back on the page, where a letter lands at the caret (the
        # text's start); nothing the palette had reached the text.
        self.type("Escape")
        self.keyboard_in(self.run_.window, "the keyboard back on the page after Escape")
        self.type("e")
        self.assertEqual(self.saved_text(), "e" + original)

        # Shift+F6 to the toolbar (the round's last), the bottom bar, then
        # the palette; F6 on round by the bottom bar and the toolbar to the
        # page.
        self.type("shift+F6", "shift+F6", "shift+F6")
        self.keyboard_in(self.palette, "the keyboard in the palette after Shift+F6 three times")
        self.type("F6")
        self.keyboard_in(self.run_.window, "the keyboard in the bottom bar after F6 from the palette")
        self.type("F6", "F6")
        self.keyboard_in(self.run_.window, "the keyboard on the page after F6 from the bar and the toolbar")
        self.type("f")
        self.assertEqual(self.saved_text(), "ef" + original)

        # Shown from the Palettes menu by keys, the palette takes the keyboard.
        self.type("alt+p", *["Down"] * PARAGRAPH_ITEM_DOWNS, "Return")
        self.keyboard_in(self.palette, "the keyboard in the palette shown from its menu")
        self.type("Escape")
        self.keyboard_in(self.run_.window, "the keyboard back on the page")
        self.type("g")
        self.assertEqual(self.saved_text(), "efg" + original)

        # With the outline shown beside the page, F6 goes from the page to
        # its list (a letter there types nothing into the text), then to the
        # palette, then round to the page.
        self.type("ctrl+alt+o")
        self.type("F6", "z")
        self.assertEqual(self.saved_text(), "efg" + original, "a letter in the outline reached the text")
        self.type("F6")
        self.keyboard_in(self.palette, "the keyboard in the palette after the outline")
        self.type("F6")
        self.keyboard_in(self.run_.window, "the keyboard in the bottom bar after the palette")
        self.type("F6", "F6")
        self.keyboard_in(self.run_.window, "the keyboard on the page after going round by the bars")
        self.type("h")
        self.assertEqual(self.saved_text(), "efgh" + original)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
