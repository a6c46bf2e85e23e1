#!/usr/bin/python3
"""The markers palette beside a document window, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder. The palette, hidden at first, is shown from the Palettes
menu by its keys. The first word of the sample is selected by Shift and the
arrow keys; a marker's row and the palette's Apply button are clicked with
the pointer where the palette stands; a letter typed at the end of the
line goes into the document, not the palette. The package Control+S saves
holds the marker on that word alone; before saving, Control+Z takes the
marker back (saving clears the undo steps). The marker keys of the Format
menu's Marker items (Control and Super with a digit) mark the selected word
and take the marker off. The text's context menu, opened by a right click
on the selected word, holds the same markers in its Marker submenu, which
the arrow keys reach from its end.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The palette's surface in a palette window of one heap: its height and
# its inset from the window's left and bottom edges.
SURFACE_HEIGHT, SURFACE_INSET = 358, 2
# The marker list from (10, 10), rows 17 high: row 0 "None", row 1 the
# separator, then markers 1 to 8. Below it the three buttons, 24 high and
# about 68 wide: Previous, Next, Apply.
LIST_X, LIST_TOP, ROW_HEIGHT = 10 + 60, 10, 17
BUTTONS_ROW = 10 + 11 * ROW_HEIGHT + 10 + 12
APPLY_X = 10 + 2 * (68 + 6) + 34
MARKER = 3
WORD = "Tarsin"
# The Palettes menu: Toggle, Reset, the character, paragraph, list,
# section, page and table palettes, Auto-Title, Reference, then Markers.
MARKERS_ITEM_DOWNS = 10


class MarkersPaletteTest(window.ManagedWindowTest, window.SampleWindowTest):

    def prepare_home(self, home):
        # The markers palette alone in its window, hidden until asked for.
        window.palette_settings(home, visible=False, palette="marker")

    def surface(self):
        """The screen point of the palette surface's top left corner."""
        palettes = window.wait_for(lambda: sorted(self.run_.palettes), "the palette window beside the document")
        out = xdotool("getwindowgeometry", "--shell", palettes[0])
        g = dict(line.split("=") for line in out.split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        # Clicked once it has drawn what it shows.
        window.still_region((x, y, x + w, y + h))
        return x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT

    def click(self, x, y):
        left, top = self.surface()
        # The program takes the click before the keys that follow it.
        xdotool("mousemove", str(int(left + x)), str(int(top + y)))
        xdotool("click", "1")

    def apply_marker(self, marker):
        self.click(LIST_X, LIST_TOP + (marker + 1) * ROW_HEIGHT + ROW_HEIGHT // 2)
        self.click(APPLY_X, BUTTONS_ROW)

    def marked_runs(self):
        """The saved package's marked runs of text, as (marker, text)."""
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        text = root.find(".//document-text")
        return [(run.get("marker"), "".join(run.itertext())) for run in text.iter("c") if run.get("marker")]

    def select_first_word(self):
        self.run_.key("ctrl+Home")
        self.run_.key(*["shift+Right"] * len(WORD))

    def show_palette_from_the_menu(self):
        xdotool("windowactivate", "--sync", self.run_.window)
        window.open_menu("alt+p")
        for keys in ["Down"] * MARKERS_ITEM_DOWNS + ["Return"]:
            xdotool("key", "--clearmodifiers", "--delay", "60", keys)
        window.wait_for(lambda: self.run_.palettes, "the markers palette")

    def test_a_marker_applied_from_the_palette_reaches_the_saved_word_and_undoes_in_one_step(self):
        self.assertEqual(self.marked_runs(), [])
        self.assertFalse(self.run_.palettes, "the palette starts hidden")
        self.show_palette_from_the_menu()

        # Applied and taken back by the undo key before saving.
        self.select_first_word()
        self.apply_marker(MARKER)
        self.run_.key("ctrl+z")
        self.assertEqual(self.marked_runs(), [])

        # Applied, then a letter typed at the end of the line: the keys go to
        # the page, and the marker stays on the word alone.
        self.select_first_word()
        self.apply_marker(MARKER)
        self.run_.key("End")
        self.run_.key("x")
        self.assertEqual(self.marked_runs(), [(str(MARKER), WORD)])
        with zipfile.ZipFile(self.document) as package:
            self.assertIn("documentx", "".join(ElementTree.fromstring(package.read("main.xml"))
                                                .find(".//document-text").itertext()))

    def test_the_marker_keys_of_the_format_menu_mark_the_selection_and_clear_it(self):
        # Control+Super is the desktop's Control and Meta. A marker's digit
        # marks the selected word; the 0 takes the marker off again.
        self.select_first_word()
        xdotool("key", "--clearmodifiers", "ctrl+super+5")
        self.assertEqual(self.marked_runs(), [("5", WORD)])
        self.select_first_word()
        xdotool("key", "--clearmodifiers", "ctrl+super+0")
        self.assertEqual(self.marked_runs(), [])

    def test_the_context_menus_marker_submenu_marks_the_selected_word(self):
        self.select_first_word()
        shot = window.screenshot()
        x, y, w, h = window.find_pages(shot, self.run_)[0]
        px = shot.load()
        top = next((row for row in range(y + 2, y + h) for c in range(x + 2, x + w - 2)
                    if sum(px[c, row][:3]) < 300), None)
        self.assertIsNotNone(top, "no text on the page")
        # The line's first letter: the leftmost dark pixel of its first rows.
        left = min(c for row in range(top, top + 10) for c in range(x + 2, x + w - 2) if sum(px[c, row][:3]) < 300)
        xdotool("mousemove", str(left + 3), str(top + 6))
        # The context menu takes the keys once it shows.
        shown_before = window.shown_windows()
        menu = window.window_after(lambda: xdotool("click", "3"), "the context menu")
        # The menu ends with Marker, a separator, Character and Paragraph:
        # the first Up takes the last. In the submenu "None" and a
        # separator stand before marker 1.
        for keys in ["Up", "Up", "Up", "Right"]:
            xdotool("key", keys)
        # Right opens the Marker submenu: the keys after it go to it.
        window.wait_for(lambda: set(window.shown_windows()) - {menu} - shown_before, "the Marker submenu")
        for keys in ["Down"] * MARKER + ["Return"]:
            xdotool("key", keys)
        window.windows_gone([menu], "the context menu to close")
        self.assertEqual(self.marked_runs(), [(str(MARKER), WORD)])


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
