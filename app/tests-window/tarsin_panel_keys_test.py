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
A second session types bad right margins, a table of them (too large for
the page, negative, no number, an unknown unit): each is refused with its
own line of words under the fields (found by its pixels), the field shows
the old value again and the saved margins are the old ones. A good one is
taken, the line goes, and Control+Z on the page takes it back in one step.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

from PIL import ImageOps

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_page_margins_test as margins  # noqa: E402
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PANEL_NAME = "^Margins and Orientation$"
# In the panel, from its top left: the line that says why a margin was
# refused (12 in, 12 + 5.5 rows of 30 down, 30 high).
REFUSAL_LINE = (12, 12 + int(5.5 * 30), 236 - 12, 12 + int(5.5 * 30) + 30)
# Bad right margins on the sample's A4 page (595 points wide, left 72).
BAD_RIGHT_MARGINS = ["9 0 0 space p t", "minus 2 space c m", "a b c", "2 space q q"]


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
        the keyboard. On a loaded machine a click that comes before the
        palette has drawn its controls is lost; with no panel after a while
        the button is clicked once more, the palette found again."""
        for attempt in range(3):
            self.click(surface[0] + margins.MARGINS_BUTTON_X, surface[1] + margins.MARGINS_BUTTON_ROW)
            try:
                found = window.wait_for(panel_windows, "the margins panel", timeout=30 if attempt < 2 else window.PATIENCE)
                break
            except AssertionError:
                if attempt == 2:
                    raise
                surface = self.palette_surface()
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

    def saved_margins(self):
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode("utf-8")
        return re.findall(r"<(top|bottom|outer|inner)-margin value='([-\d.]+)'", xml)

    def field_text(self):
        """The focused field's text, as a copy gives it."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.type("ctrl+a", "ctrl+c")
        return window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("UTF8_STRING").decode(errors="replace")), "the field's text")

    def test_bad_margins_are_refused_with_a_word_and_a_good_one_is_one_step(self):
        before = self.saved_margins()
        self.assertIn(("outer", "72"), before)
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("alt+p")
        self.type(*["Down"] * margins.PAGE_ITEM_DOWNS, "Return")
        surface = self.palette_surface()
        panel = self.show_panel(surface)
        out = xdotool("getwindowgeometry", "--shell", panel)
        g = dict(line.split("=") for line in out.split())
        x, y = int(g["X"]), int(g["Y"])
        line = (x + REFUSAL_LINE[0], y + REFUSAL_LINE[1], x + REFUSAL_LINE[2], y + REFUSAL_LINE[3])
        blank = window.still_region(line)
        self.assertIsNone(ImageOps.invert(blank.convert("L")).point(lambda v: 255 if v > 96 else 0).getbbox(),
                          "no refusal before any")

        # Top, Bottom, Left, then Right.
        self.type("Tab Tab Tab")
        old = self.field_text()
        shown = blank
        for typed in BAD_RIGHT_MARGINS:
            self.type("ctrl+a", typed, "Return")
            now = window.region_changed(line, shown, f"the refusal of {typed}")
            self.assertIsNotNone(ImageOps.invert(now.convert("L")).point(lambda v: 255 if v > 96 else 0).getbbox(),
                                 f"words for {typed}")
            self.assertEqual(self.field_text(), old, f"the old value back after {typed}")
            shown = now
        self.type("Escape")
        self.panel_gone_and_page_keyed(panel)
        self.assertEqual(self.saved_margins(), before, "a refused margin changed the page")

        # A good margin: taken, the words gone; Control+Z on the page takes
        # it back alone.
        panel = self.show_panel(surface)
        self.type("Tab Tab Tab", "ctrl+a", "3 space c m", "Return")
        window.region_changed(line, shown, "the refusal to go")
        self.assertIsNone(
            ImageOps.invert(window.still_region(line).convert("L")).point(lambda v: 255 if v > 96 else 0).getbbox(),
            "no words once a margin is taken")
        self.type("Escape")
        self.panel_gone_and_page_keyed(panel)
        # (A save empties the undo list: the margin taken is read off the
        # panel shown again, and the undo comes before the save.)
        panel = self.show_panel(surface)
        self.type("Tab Tab Tab")
        self.assertEqual(self.field_text(), "85.039 pt", "3 cm in the ruler's unit")
        self.type("Escape")
        self.panel_gone_and_page_keyed(panel)
        self.type("ctrl+z")
        # The page's override may stay, holding the old values.
        self.assertEqual(set(self.saved_margins()), set(before), "one undo took the margin back")

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
