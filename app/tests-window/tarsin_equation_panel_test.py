#!/usr/bin/python3
"""The equation panel in tarsin's window under a real X server, as a person
uses it: the caret put at the end of the sample, the panel opened from the
Insert menu by its letters (Alt+I, E), TeX typed over the sample equation
while the preview follows, Return pressed; the document saved with
Control+S holds one equation whose PDF carries that TeX, and the preview
program draws it. A double click on the equation where it was drawn
opens it again for editing, and new TeX set with Return replaces it;
Escape leaves the text alone.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import base64
import json
import os
import re
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402
from PIL import ImageChops  # noqa: E402

PANEL_SIZE = (460, 330)
# The preview, from the panel's top left (left, top, right, bottom).
PREVIEW = (12, 76, 448, 234)
FRACTION = r"\frac{a}{b}"
ROOT = r"\sqrt{2}+\alpha"


def package_members(path):
    """Each file of the package (folder or zipped): name -> bytes."""
    if os.path.isdir(path):
        found = {}
        for folder, _, files in os.walk(path):
            for name in files:
                full = os.path.join(folder, name)
                with open(full, "rb") as f:
                    found[os.path.relpath(full, path)] = f.read()
        return found
    with zipfile.ZipFile(path) as package:
        return {name: package.read(name) for name in package.namelist()}


def saved_equations(path):
    """The TeX of each equation PDF in the package."""
    found = []
    for data in package_members(path).values():
        if not data.startswith(b"%PDF"):
            continue
        match = re.search(rb"%%TARSINDATASTART(.*?)%%TARSINDATAEND", data, re.S)
        if not match:
            continue
        packed = base64.b64decode(re.sub(rb"[^A-Za-z0-9+/=]", b"", match.group(1)))
        found.append(json.loads(packed.decode("utf-8")).get("a"))
    return found


class EquationPanelTest(window.ManagedWindowTest, window.SampleWindowTest):
    def open_panel(self, act, what):
        """The panel's id and corner once the act opened it and it has the
        keyboard."""
        self.assertTrue(window.window_of_size_gone(self.run_, PANEL_SIZE), "an equation panel is still open")
        act()
        panel, origin = window.window_and_corner_of_size(self.run_, PANEL_SIZE)
        self.assertIsNotNone(origin, f"{what} opened no equation panel")
        window.wait_for_keyboard(panel, "the keyboard in the equation panel")
        return panel, origin

    def insert_menu_equation(self):
        window.open_menu("alt+i")
        xdotool("key", "e")

    def preview_box(self, origin):
        return (origin[0] + PREVIEW[0], origin[1] + PREVIEW[1], origin[0] + PREVIEW[2], origin[1] + PREVIEW[3])

    def type_tex(self, origin, tex):
        """Types the TeX over the field's text (selected when the panel
        opens) and waits for the preview to draw it."""
        box = self.preview_box(origin)
        before = window.screenshot().crop(box)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", tex)
        window.region_changed(box, before, "the preview to follow the typing")
        window.still_region(box)

    def closed(self, panel):
        return window.window_of_size_gone(self.run_, PANEL_SIZE)

    def test_typed_tex_inserted_edited_and_saved(self):
        run = self.run_
        run.key("ctrl+End")
        geometry = run.geometry()
        page = (geometry[0], geometry[1], geometry[0] + geometry[2], geometry[1] + geometry[3])
        before = window.still_region(page)
        panel, origin = self.open_panel(self.insert_menu_equation, "Alt+I, E")
        self.type_tex(origin, FRACTION)
        xdotool("key", "Return")
        self.assertTrue(self.closed(panel), "Return left the panel open")
        # What the insertion drew: the equation, and the caret after it.
        after = window.still_region(page)
        drawn = ImageChops.difference(before, after).getbbox()
        self.assertIsNotNone(drawn, "the equation was not drawn")
        window.save_by_key(run, self.document)
        self.assertEqual(saved_equations(self.document), [FRACTION])
        # The preview program draws the saved equation on the last page.
        pages = window.preview_pages(self.document, self.dir)
        self.assertTrue(pages, "the preview drew no page")

        # A double click on the equation opens it for editing.
        def double_click():
            xdotool("mousemove", str(page[0] + (drawn[0] + drawn[2]) // 2), str(page[1] + (drawn[1] + drawn[3]) // 2))
            xdotool("click", "--repeat", "2", "--delay", "80", "1")
        panel, origin = self.open_panel(double_click, "a double click on the equation")
        self.type_tex(origin, ROOT)
        xdotool("key", "Return")
        self.assertTrue(self.closed(panel), "Return left the edit panel open")
        window.save_by_key(run, self.document)
        self.assertEqual(saved_equations(self.document), [ROOT])

    def test_escape_inserts_nothing(self):
        run = self.run_
        before = window.main_text(self.document)
        run.key("ctrl+End")
        panel, origin = self.open_panel(self.insert_menu_equation, "Alt+I, E")
        self.type_tex(origin, FRACTION)
        xdotool("key", "Escape")
        self.assertTrue(self.closed(panel), "Escape left the panel open")
        run.key("x")
        window.save_by_key(run, self.document)
        self.assertEqual(saved_equations(self.document), [])
        self.assertEqual(len(window.main_text(self.document)), len(before) + 1)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
