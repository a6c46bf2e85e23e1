#!/usr/bin/python3
"""The list style editor as a person meets it under a real X server, with a
window manager. A list of two items is typed into the sample, the second a
level in (Control+]); the style-sets window, opened from the Edit menu by
its underlined letters, opens the editor on the document's list style (its
row, then Return, or its Edit button); in the editor level two is chosen with the Down arrow and
its numbering (arabic) and format ("(#)") picked from the pop-ups' menus
by keys. After OK in the
editor and Save in the window, the saved package holds the new format on
level two alone, and tarsin-preview's PDF, read by pdftotext, shows the
second item's label "(1)" and the first's bullet as it was; so does the
office suite's plain-text reading of our DOCX export. Cancel in the
editor leaves the style as it was, byte for byte in the saved package.
Style > Edit List Style… (Alt+Y, L) with the caret in the second item
opens the editor on its list style; the same change saved there is in
the package, and one Undo gives the style back byte for byte.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview and tarsin-export; the sets
window and the editor keep the layouts their geometry below describes.
"""
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = EXPORT = None
SETS_SIZE = (780, 600)
EDITOR_SIZE = (600, 480)
# Controls, from the bottom left corner of their window (x, y, width, height).
LIST_FIRST_ROW = (590, 548, 150, 12)
LIST_EDIT = (695, 434, 65, 24)
SETS_SAVE = (675, 14, 85, 24)
LEVEL_ONE = (40, 410, 200, 10)
NUMBERING_POPUP = (450, 284, 150, 22)
FORMAT_POPUP = (450, 254, 150, 22)
EDITOR_SAVE = (495, 14, 85, 24)
BULLET = "\u2022"


def list_style_and_levels(path):
    """The saved package's list style used by the main text's list items
    (its element's bytes and its levels' format names) and each item's
    text with its level."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml")
    root = ElementTree.fromstring(xml)
    items = [("".join(p.itertext()), int(p.get("list-level"))) for p in root.find(".//document-text").iter("p")
             if p.get("list-level")]
    # The items stand in "list" elements that name the style.
    refs = {e.get("style") for e in root.find(".//document-text").iter("list")}
    styles = {e.get("ref"): e for e in root.iter("list-style") if e.get("ref")}
    used = [styles[r] for r in refs if r in styles]
    formats = [[f.get("value") for f in s.iter("symbol-format-type")] for s in used]
    raw = [re.search(rb"<list-style ref='%s'>.*?</list-style>" % r.encode(), xml, re.S).group(0) for r in sorted(refs)
           if r in styles]
    return raw, formats, items


def pdf_lines(document, folder):
    """The lines pdftotext reads in tarsin-preview's PDF of the document."""
    pdf = os.path.join(folder, "list.pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [" ".join(line.split()) for line in text.splitlines() if line.strip()]


def office_lines(document, folder):
    """The lines the office suite's plain-text reading of our DOCX export
    of the document gives, each item's label and text one space apart."""
    docx = os.path.join(folder, "list.docx")
    subprocess.run([EXPORT, document, docx, "--format", "docx"], check=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    out = os.path.join(folder, "office")
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(folder, "office-profile"), "--headless",
                    "--convert-to", "txt:Text (encoded):UTF8", "--outdir", out, docx],
                   check=True, capture_output=True, env=dict(os.environ, HOME=folder))
    with open(os.path.join(out, "list.txt"), encoding="utf-8-sig") as f:
        return [" ".join(line.split()) for line in f.read().splitlines() if line.strip()]


class ListStyleEditorTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        window.remember_us_keycodes()
        self.document = window.sample_copy(self.dir, "Lists.tarsin")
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

    def keys(self, *names):
        xdotool("windowfocus", "--sync", self.run_.window)
        for name in names:
            xdotool("key", "--clearmodifiers", name)

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return list_style_and_levels(self.document)

    def symbol_types(self):
        """The numbering of each level of the list styles the items use."""
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        refs = {e.get("style") for e in root.find(".//document-text").iter("list")}
        return [[t.get("value") for t in e.iter("symbol-type")] for e in root.iter("list-style") if e.get("ref") in refs]

    def type_a_list(self):
        """alpha at level one and beta at level two, before the title."""
        self.keys("Return", "Up")
        window.press_keycodes(self.run_, "alpha")
        self.keys("ctrl+bracketright", "Return")
        window.press_keycodes(self.run_, "beta")
        self.keys("ctrl+bracketright")
        raw, formats, items = self.saved()
        self.assertEqual(items, [("alpha", 1), ("beta", 2)])
        self.assertEqual(len(raw), 1)
        return raw, formats

    def open_editor_on_level_two(self, by_key):
        """The style-sets window, its editor of the list style (opened by
        Return in the list of list styles, or by its Edit button), and level
        two chosen in it; the ids and corners of both."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        sets, sets_origin = window.window_and_corner_of_size(self.run_, SETS_SIZE)
        self.assertIsNotNone(sets, "Edit > Edit Style Sets showed no window")
        xdotool("windowfocus", "--sync", sets)
        window.still_region((sets_origin[0], sets_origin[1], sets_origin[0] + SETS_SIZE[0], sets_origin[1] + SETS_SIZE[1]))
        window.click_in_window(sets_origin, SETS_SIZE, LIST_FIRST_ROW, pause=0)
        if by_key:
            xdotool("key", "Return")
        else:
            window.click_in_window(sets_origin, SETS_SIZE, LIST_EDIT, pause=0)
        editor, origin = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit showed no list style editor")
        window.still_region((origin[0], origin[1], origin[0] + EDITOR_SIZE[0], origin[1] + EDITOR_SIZE[1]))
        # The first level takes the keys once clicked; Down goes to the second.
        window.click_in_window(origin, EDITOR_SIZE, LEVEL_ONE, pause=0)
        xdotool("key", "Down")
        return sets, sets_origin, editor, origin

    def pick(self, origin, popup, keys):
        """An item of a pop-up's menu chosen by keys; back once the levels
        are drawn again."""
        box = (origin[0], origin[1], origin[0] + EDITOR_SIZE[0], origin[1] + EDITOR_SIZE[1])
        before = window.screenshot().crop(box)
        menu = window.click_in_window(origin, EDITOR_SIZE, popup, opens=True)
        xdotool("key", *keys, "Return")
        window.windows_gone([menu], "the pop-up's menu to close")
        window.region_changed(box, before, "the levels drawn again")

    def pick_arabic_numbers_in_brackets(self, origin):
        """Arabic, twelve items above the current Bullet in the numbering
        menu (blank, arabic, two roman, two latin, two greek, two arabic
        digits, two hebrew, asterisk, bullet), and "(#)", four below the
        current "None" in the format menu."""
        self.pick(origin, NUMBERING_POPUP, ["Up"] * 12)
        self.pick(origin, FORMAT_POPUP, ["Down"] * 4)

    def save_sets(self, sets_origin):
        window.click_in_window(sets_origin, SETS_SIZE, SETS_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SETS_SIZE), "the style-sets window stayed open after Save")

    def test_level_twos_format_chosen_in_the_editor_gives_the_second_items_label(self):
        _, formats = self.type_a_list()
        self.assertEqual(formats, [["none"] * 9])
        lines = pdf_lines(self.document, self.dir)
        self.assertIn(f"{BULLET} alpha", lines)
        self.assertIn(f"{BULLET} beta", lines)

        sets, sets_origin, editor, origin = self.open_editor_on_level_two(by_key=True)
        self.pick_arabic_numbers_in_brackets(origin)
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "the editor stayed open after Save")
        self.save_sets(sets_origin)

        _, formats, items = self.saved()
        types = self.symbol_types()
        self.assertEqual(items, [("alpha", 1), ("beta", 2)])
        self.assertEqual(formats, [["none", "wrap-round-braces"] + ["none"] * 7])
        self.assertEqual(types, [["bullet", "arabic"] + ["bullet"] * 7])
        lines = pdf_lines(self.document, self.dir)
        self.assertIn(f"{BULLET} alpha", lines)
        # The wider label leaves less room before the text than the layout
        # of pdftotext shows as a space.
        self.assertTrue(any(re.fullmatch(r"\(1\) ?beta", line) for line in lines), lines[:3])
        # The DOCX export's numbering gives the office suite the same label.
        # (Its plain text writes bullets of its own choosing, so the first
        # item is judged by its text alone.)
        lines = office_lines(self.document, self.dir)
        self.assertIn("(1) beta", lines[:3])
        self.assertTrue(lines[0].endswith(" alpha"), lines[:3])

    def test_the_style_menus_edit_list_style_opens_the_editor_on_the_list_at_the_caret(self):
        raw, _ = self.type_a_list()
        # The caret stands in beta's item: Style > Edit List Style… by its
        # underlined letters.
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+y")
        xdotool("key", "--clearmodifiers", "l")
        editor, origin = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Style > Edit List Style… showed no list style editor")
        window.still_region((origin[0], origin[1], origin[0] + EDITOR_SIZE[0], origin[1] + EDITOR_SIZE[1]))
        window.click_in_window(origin, EDITOR_SIZE, LEVEL_ONE, pause=0)
        xdotool("key", "Down")
        self.pick_arabic_numbers_in_brackets(origin)
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "the editor stayed open after Save")
        _, formats, _ = self.saved()
        self.assertEqual(formats, [["none", "wrap-round-braces"] + ["none"] * 7])
        self.assertEqual(self.symbol_types(), [["bullet", "arabic"] + ["bullet"] * 7])
        # The save was one step of the document's undo.
        self.keys("ctrl+z")
        after, _, _ = self.saved()
        self.assertEqual(after, raw)

    def test_cancel_in_the_editor_leaves_the_style_byte_for_byte(self):
        raw, _ = self.type_a_list()
        sets, sets_origin, editor, origin = self.open_editor_on_level_two(by_key=False)
        self.pick_arabic_numbers_in_brackets(origin)
        window.wait_for_keyboard(editor, "the keyboard back in the editor")
        xdotool("key", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Escape left the editor open")
        self.save_sets(sets_origin)
        after, _, _ = self.saved()
        self.assertEqual(after, raw)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, EXPORT = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
