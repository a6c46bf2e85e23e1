#!/usr/bin/python3
"""The keyboard of the page palette's margins panel, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The panel stands for a
popover: shown by a click on its button in the page palette, it takes the
keyboard at once and keeps it while it shows. One session, checked after
every step by the package Control+S saves:
  - a margin typed with its unit and Tab round the four fields past the
    last one, then letters: the letters stay in the panel, the document's
    text is unchanged and the typed margin is saved;
  - Escape closes the panel, drops what its field held unsent, and the
    next letter lands at the page's caret;
  - shown again, a click on the page's first line closes it, and so does
    a second click on its button (which shows nothing then); each time the
    next letter lands at the page's caret.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_page_margins_test as margins  # noqa: E402
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PANEL_NAME = "^Margins and Orientation$"


def panel_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", PANEL_NAME],
                          capture_output=True, text=True).stdout.split()


class PanelKeysTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):
    """Keys go wherever the window manager's focus is: the test gives no
    window the keyboard itself but by the clicks a person makes."""

    def prepare_home(self, home):
        window.palette_settings(home, visible=False, palette="page")

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def saved(self):
        """The saved main text and top margins."""
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode("utf-8")
        tops = [float(v) for v in re.findall(r"<top-margin value='([-\d.]+)'", xml)]
        return window.main_text(self.document), tops

    def show_panel(self, surface):
        """A click on the margins button: the panel's window, once it has
        the keyboard."""
        self.click(surface[0] + margins.MARGINS_BUTTON_X, surface[1] + margins.MARGINS_BUTTON_ROW)
        found = window.wait_for(panel_windows, "the margins panel")
        window.wait_for_keyboard(found[0], "the keyboard in the shown panel")
        return found[0]

    def panel_gone_and_page_keyed(self, panel):
        window.wait_for(lambda: panel not in panel_windows(), "the panel to close")
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")

    def test_the_panel_keeps_the_keyboard_while_it_shows_and_gives_it_back_to_the_page(self):
        original, tops = self.saved()
        self.assertNotIn(56.69, [round(t, 2) for t in tops])
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("alt+p")
        self.type(*["Down"] * margins.PAGE_ITEM_DOWNS, "Return")
        surface = self.palette_surface()

        # Shown, it has the keyboard: its first field's value is selected.
        panel = self.show_panel(surface)
        self.type("2 space c m", *["Tab"] * 4, "Q Q")
        self.assertIn(panel, panel_windows(), "the panel still shows")

        # Escape: the panel goes, the QQ its field held is dropped, and a
        # letter lands at the page's caret (the text's start).
        self.type("Escape")
        self.panel_gone_and_page_keyed(panel)
        self.type("e")
        text, tops = self.saved()
        self.assertEqual(text, "e" + original, "keys meant for the panel reached the text")
        self.assertIn(56.69, [round(t, 2) for t in tops], "2 cm, ended by Tab, is the top margin")

        # Shown again: a click on the page's first line closes it, and the
        # letter after it lands at the caret the click placed there.
        panel = self.show_panel(surface)
        window.click_first_line(self.run_)
        self.panel_gone_and_page_keyed(panel)
        self.type("f")
        text = self.saved()[0]
        self.assertEqual(text.count("f"), ("e" + original).count("f") + 1)
        self.assertLess(text.find("f"), len("eTarsin sample document"), "the letter is in the first line")
        self.assertEqual(text.replace("f", "", 1), "e" + original)
        typed = text

        # A second click on its button closes it too.
        window.raise_window(self.palette)
        panel = self.show_panel(surface)
        self.click(surface[0] + margins.MARGINS_BUTTON_X, surface[1] + margins.MARGINS_BUTTON_ROW)
        self.panel_gone_and_page_keyed(panel)
        self.type("g")
        text = self.saved()[0]
        self.assertFalse(panel_windows(), "the second click showed the panel again")
        self.assertEqual(text.replace("g", "", 1), typed, "a letter, at the caret the page kept")
        self.assertEqual(text.find("g"), typed.find("f") + 1)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
