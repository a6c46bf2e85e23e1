#!/usr/bin/python3
"""The list palette beside a document window, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, the DOCX
converter and the source folder. A numbered list written by python-docx
(one item right to left) is converted into a package; in its window the
caret goes into the items by keys and the palette's level buttons are
pressed with the pointer, where the palette stands as the window manager
left it: nothing raises it but the program. Each step is judged by the
package Control+S saves.
"""
import os
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

CONVERT = None
# The palette's surface in a palette window of one heap: its height and
# its inset from the window's left and bottom edges.
SURFACE_HEIGHT, SURFACE_INSET = 358, 2
# The level buttons' middles on the surface, from its top left corner:
# the left-hand, right-hand and reset buttons of the first row.
LEVEL_ROW = 8 + 11
LEFT_X, RIGHT_X, RESET_X = 60 + 11, 86 + 11, 112 + 11
HEBREW = "פריט שלישי"


def write_list_docx(path):
    import docx
    from docx.oxml import OxmlElement
    document = docx.Document()
    document.add_paragraph("Numbered lists in two directions")
    for text in ["First item", "Second item", HEBREW]:
        paragraph = document.add_paragraph(text, style="List Number")
        if text == HEBREW:
            paragraph._p.get_or_add_pPr().append(OxmlElement("w:bidi"))
    document.add_paragraph("After the list.")
    document.save(path)


class ListPaletteTest(window.ManagedWindowTest):

    def setUp(self):
        super().setUp()
        source = os.path.join(self.dir, "lists.docx")
        write_list_docx(source)
        self.document = os.path.join(self.dir, "Lists.tarsin")
        subprocess.run([CONVERT, source, self.document], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True, palette="list")
        self.run_ = window.Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def type(self, *keys):
        """Keys at a typist's pace; the program takes them, and the clicks
        on its palette, in the order they come."""
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def press_level_button(self, x):
        """A click on a level button where the palette window stands."""
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.run_.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            palettes = [w for w in found if window.is_palette_window(w)]
            if palettes:
                out = xdotool("getwindowgeometry", "--shell", palettes[0])
                g = dict(line.split("=") for line in out.split())
                top = int(g["Y"]) + int(g["HEIGHT"]) - SURFACE_INSET - SURFACE_HEIGHT
                xdotool("mousemove", str(int(g["X"]) + SURFACE_INSET + x), str(top + LEVEL_ROW))
                xdotool("click", "1")
                return
            time.sleep(0.2)
        self.fail("no palette window beside the document")

    def saved_levels(self):
        """The list level of each saved paragraph by its text (0 outside a
        list)."""
        window.saved_by(self.document, lambda: self.type("ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        return {"".join(p.itertext()): int(p.get("list-level", "0")) for p in root.iter("p")}

    def test_level_buttons_move_the_item_at_the_caret_each_one_undo_step_and_follow_its_direction(self):
        levels = self.saved_levels()
        self.assertEqual([levels.get(t) for t in ("First item", "Second item", HEBREW)], [1, 1, 1], levels)

        # Into the second item; the right-hand button moves it in, and the
        # keys after the click still type on the page.
        self.type("Down", "Down", "End")
        self.press_level_button(RIGHT_X)
        self.type("q")
        levels = self.saved_levels()
        self.assertEqual(levels.get("Second itemq"), 2, levels)
        self.assertEqual(levels.get("First item"), 1, levels)

        # A second press, undone by its key: one step back to the level
        # saved. (Saving clears the undo steps, as the default setting has it.)
        self.press_level_button(RIGHT_X)
        self.type("ctrl+z")
        levels = self.saved_levels()
        self.assertEqual(levels.get("Second itemq"), 2, levels)

        # In the right-to-left item the left-hand button moves it in; the
        # reset takes it back out of the list's levels.
        self.type("Down")
        self.press_level_button(LEFT_X)
        levels = self.saved_levels()
        self.assertEqual(levels.get(HEBREW), 2, levels)
        self.assertEqual(levels.get("Second itemq"), 2, levels)
        self.press_level_button(RESET_X)
        levels = self.saved_levels()
        self.assertLess(levels.get(HEBREW), 2, levels)


if __name__ == "__main__":
    window.TARSIN, CONVERT, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
