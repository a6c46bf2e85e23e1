#!/usr/bin/python3
"""The paragraph style editor as a person meets it under a real X server,
with a window manager: opened from the document by the Edit Paragraph Style
key over a paragraph of the sample's own style, its start margin typed into
the editor's margin field and saved; the saved package's style holds the new
margin and the paragraph still names that style. Control+Z in the document
takes the change back, which the next save shows. The character style
editor, opened by the Edit Character Style key, saves a box ticked in the
variation chosen in its list into that variation of the style.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Lengths are in points (the test's own preferences), and
undo reaches back over a save.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

EDITOR_SIZE = (640, 480)
CHARACTER_EDITOR_SIZE = (640, 470)
# The character editor's variation B row and the Ligatures box of its own
# controls, from its bottom left corner.
VARIATION_B = (270, 360, 150, 17)
LIGATURES = (24, 175, 100, 22)
# Controls of the editor, from its bottom left corner (x, y, width, height).
START_MARGIN = (24, 334, 70, 20)
SAVE = (535, 14, 85, 24)
STYLE = "systemParStyle"


def style_margins_and_first_paragraph_style(path):
    """The start margin the package's STYLE holds and the name of the style
    of the main text's first paragraph."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    styles = {e.get("ref"): e for e in root.iter("paragraph-style") if e.get("ref")}
    ours = next(e for e in styles.values() if e.findtext("name") == STYLE)
    first = next(root.find(".//document-text").iter("p"))
    first_style = styles.get(first.get("style"))
    return float(ours.find("margins").get("start")), first_style.findtext("name") if first_style is not None else None


def character_styles_with_ligatures_in_b(path):
    """The names of the package's character styles whose variation B (the
    second) sets ligatures."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    names = []
    for style in root.iter("character-style"):
        variations = style.find("variations")
        if not style.get("ref") or variations is None:
            continue
        listed = variations.findall("variation")
        if len(listed) > 1 and listed[1].find("ligatures") is not None:
            names.append(style.findtext("name"))
    return names


class StyleEditorsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir, "Styled.tarsin")
        home = os.path.join(self.dir, "home")
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="false"\nvxdefaultUnits=0\n')
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return style_margins_and_first_paragraph_style(self.document)

    def test_a_start_margin_typed_in_the_editor_is_saved_with_the_style_and_undone_in_the_document(self):
        self.assertEqual(self.saved(), (0.0, STYLE))
        window.press_keys(self.run_.window, "ctrl+alt+shift+p")
        found, origin = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(found, "Edit Paragraph Style showed no editor")
        # Clicks and keys reach the editor in their order.
        window.click_in_window(origin, EDITOR_SIZE, START_MARGIN, pause=0)
        window.press_keys(found, "ctrl+a")
        window.type_keys(found, "20", delay=60)
        window.press_keys(found, "Tab")
        window.click_in_window(origin, EDITOR_SIZE, SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE),
                        "the editor stayed open after Save")

        self.assertEqual(self.saved(), (20.0, STYLE))
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        self.assertEqual(self.saved(), (0.0, STYLE))

    def test_a_change_made_in_a_chosen_variation_is_saved_in_that_variation(self):
        window.save_by_key(self.run_, self.document)
        self.assertEqual(character_styles_with_ligatures_in_b(self.document), [])
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+alt+shift+t")
        found, origin = window.dialog_of_size(self.run_, CHARACTER_EDITOR_SIZE)
        self.assertIsNotNone(found, "Edit Character Style showed no editor")
        window.click_in_window(origin, CHARACTER_EDITOR_SIZE, VARIATION_B, pause=0)
        window.click_in_window(origin, CHARACTER_EDITOR_SIZE, LIGATURES, pause=0)
        window.click_in_window(origin, CHARACTER_EDITOR_SIZE, SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, CHARACTER_EDITOR_SIZE),
                        "the editor stayed open after Save")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(len(character_styles_with_ligatures_in_b(self.document)), 1)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
