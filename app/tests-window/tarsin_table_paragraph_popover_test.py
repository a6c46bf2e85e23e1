#!/usr/bin/python3
"""The table palette's paragraph attributes popover in tarsin's window under
a real X server, as a person uses it: the caret in a table's first cell,
the palette's paragraph attributes button pressed, a space above typed into
the popover's field and taken by Return, the popover closed by Escape. The
saved package gives that cell's paragraph the space and no other cell one.
The next cell spaced the same way, Control+Z takes that change back in one
step.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_character_popover_test as character  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# On the palette surface, the paragraph attributes button's field: the
# eleventh row, from x 120 (its icon takes the first 32 points).
BUTTON_X, BUTTON_ROW = 120 + 32 + 40, 8 + 10 * 30 + 11
# The popover: the paragraph inspector (235 by 358) over the style pane
# (56), in a frame of 10 a side; the space-above field on the inspector's
# sixth row (rows of 22 from 4 down, 20 high), from x 58.
POPOVER_SIZE = (235 + 20, 358 + 56 + 20)
SPACE_ABOVE_X, SPACE_ABOVE_Y = 10 + 58 + 20, 10 + 4 + 5 * 22 + 10

name = character.name


class TableParagraphPopoverTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"

    open_table = character.CharacterPopoverTest.open_table
    palette_surface = character.CharacterPopoverTest.palette_surface

    def spaced_cells(self, path):
        """The texts of the package's cells whose paragraph names overrides
        with a space above, with that space."""
        with zipfile.ZipFile(path) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        spacing = {}
        for e in root.iter():
            if name(e) == "paragraph-overrides" and "ref" in e.attrib:
                for child in e:
                    if name(child) == "space-above":
                        spacing[e.attrib["ref"]] = child.attrib.get("value")
        spaced = {}
        for cell in (e for e in root.iter() if name(e) == "cell"):
            contents = [child for child in cell if name(child) == "contents"]
            if not contents:
                continue
            text = "".join(contents[0].itertext()).strip()
            for element in contents[0].iter():
                if element.attrib.get("over") in spacing:
                    spaced[text] = spacing[element.attrib["over"]]
        return spaced

    def space_above_in_popover(self, run, points):
        surface = self.palette_surface(run)
        xdotool("mousemove", str(surface[0] + BUTTON_X), str(surface[1] + BUTTON_ROW))
        xdotool("click", "1")
        popover = window.window_of_size(run, POPOVER_SIZE)
        self.assertIsNotNone(popover, "the paragraph attributes popover did not open")
        # Its field is clicked once the popover has drawn it; the keys
        # then reach the popover in their order.
        window.still_region((popover[0], popover[1], popover[0] + POPOVER_SIZE[0], popover[1] + POPOVER_SIZE[1]))
        xdotool("mousemove", str(popover[0] + SPACE_ABOVE_X), str(popover[1] + SPACE_ABOVE_Y))
        xdotool("click", "1")
        xdotool("key", "ctrl+a")
        xdotool("type", points)
        xdotool("key", "Return")
        xdotool("key", "Escape")
        self.assertTrue(window.window_of_size_gone(run, POPOVER_SIZE), "the popover stayed open")

    def test_a_space_typed_in_the_popover_reaches_the_cells_paragraph_and_one_undo_takes_it_back(self):
        run = self.open_table()
        try:
            original = os.path.join(self.dir, "before.tarsin")
            window.WindowTest.save_as(self, run, original)
            self.assertEqual(self.spaced_cells(original), {})
            run.key("ctrl+Home")
            run.key("Down")
            self.space_above_in_popover(run, "12")
            changed = os.path.join(self.dir, "after.tarsin")
            window.WindowTest.save_as(self, run, changed)
            spaced = self.spaced_cells(changed)
            self.assertEqual(set(spaced), {"alpha"})
            self.assertAlmostEqual(float(spaced["alpha"]), 12)

            # The next cell spaced the same way, then Control+Z: one step
            # takes it back to the package saved (a save clears the undo
            # history, so the undo follows the second change).
            run.key("End")
            # Keys and the palette's clicks reach the program in their order.
            xdotool("key", "--clearmodifiers", "Right")
            self.space_above_in_popover(run, "24")
            run.key("ctrl+z")
            undone = os.path.join(self.dir, "undone.tarsin")
            window.WindowTest.save_as(self, run, undone)
            self.assertEqual(self.spaced_cells(undone), spaced)
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
