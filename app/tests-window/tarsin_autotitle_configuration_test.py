#!/usr/bin/python3
"""The autotitle configuration sheet under a real X server, as a person
uses it: the Style menu opened by its key and "Configure Auto-Titles…"
chosen by its letter; "Chapter " typed before the first heading level's
number, and OK: the headings of the saved package read "Chapter 1" in the
preview's PDF, and one undo takes it back; Cancel leaves the package byte
for byte; the sample's second heading level deleted while its heading uses
it asks where its autotitles go, and moved to the first level they number
with it. Edit on an autotitle style in the style-sets window opens its
editor, whose Save reaches the package. A cross-reference inserted by
Insert ▸ Cross-Reference… reads its heading's number, title and page, and
the new page once the heading has moved on, and "? on page #" once the
heading is deleted.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import re
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

SIZE = (640, 440)
# The controls, from the sheet's bottom left (y upwards), as laid out.
FIRST_ROW = (20, 382, 230, 18)
SECOND_ROW = (20, 364, 230, 18)
DELETE = (20, 56, 112, 24)
FORMAT_FIELD = (400, 164, 200, 26)
OK = (510, 14, 110, 24)
CANCEL = (390, 14, 110, 24)
# The reassignment sheet of one deleted stream: its pop-up and OK.
REASSIGN_SIZE = (520, 142)
REASSIGN_POPUP = (250, 60, 250, 26)
REASSIGN_OK = (390, 14, 110, 24)
# The style-sets window's autotitle list and its Edit, and the autotitle
# style editor with the configuration editor above its bottom row.
STYLE_SETS_SIZE = (780, 600)
FIRST_AUTOTITLE_STYLE = (590, 224, 170, 16)
EDIT_AUTOTITLE_STYLE = (695, 114, 65, 24)
STYLE_SETS_SAVE = (675, 14, 85, 24)
EDITOR_SIZE = (640, 520)
EDITOR_ADD_CAPTION = (138, 126, 112, 24)
EDITOR_SAVE = (540, 14, 85, 24)
# The cross-reference dialog: its third target (the sample's "A picture"),
# the format pop-up and Insert.
XREF_SIZE = (480, 500)
XREF_THIRD_TARGET = (20, 376, 440, 18)
XREF_REFERENCE_ON_PAGE = (270, 160, 185, 22)
XREF_INSERT = (350, 14, 110, 24)






def body_lines(test, document):
    """The lines pdftotext reads in the preview's PDF of the package, after
    the first page (the table of contents, which is updated on demand), and
    each page's first line with its form feed taken off."""
    text = window.preview_pdf_text(document, test.dir)
    return [line.strip("\x0c") for line in text.split("\x0c", 1)[1].splitlines()]


class AutotitleConfigurationTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = window.sample_copy(self.home)
        window.hide_palettes(self.home)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def open_sheet(self):
        """Alt+Y opens the Style menu; "a" chooses Configure Auto-Titles….
        Back with the sheet's corner once it has the keyboard."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+y")
        xdotool("key", "--clearmodifiers", "a")
        found, corner = window.dialog_of_size(self.run_, SIZE)
        self.assertIsNotNone(found, "Configure Auto-Titles… opened no sheet")
        return corner

    def click(self, corner, rect, size=SIZE, opens=False):
        return window.click_in_window(corner, size, rect, pause=0 if opens else 0.3, opens=opens)

    def still(self, corner, size=SIZE):
        window.still_region((corner[0], corner[1], corner[0] + size[0], corner[1] + size[1]))

    def close_with(self, corner, button):
        self.click(corner, button)
        self.assertTrue(window.window_of_size_gone(self.run_, SIZE), "the sheet stayed open")
        self.run_.wait_until_still()

    def type_before_the_format(self, corner, typed):
        self.click(corner, FORMAT_FIELD)
        xdotool("key", "--clearmodifiers", "Home")
        xdotool("type", "--delay", "60", typed)
        self.still(corner)

    def test_a_chapter_format_numbers_the_headings_and_undoes_in_one_step(self):
        self.assertIn("1 English", body_lines(self, self.document))
        corner = self.open_sheet()
        self.click(corner, FIRST_ROW)
        self.type_before_the_format(corner, "Chapter ")
        self.close_with(corner, OK)
        window.save_by_key(self.run_, self.document)
        lines = body_lines(self, self.document)
        self.assertIn("Chapter 1 English", lines)
        self.assertTrue(any("Chapter 2" in line for line in lines), lines)
        # The level below keeps its own numbers: 1.1, 1.2.
        self.assertIn("1.1 A table", lines)
        self.run_.key("ctrl+z")
        window.save_by_key(self.run_, self.document)
        lines = body_lines(self, self.document)
        self.assertIn("1 English", lines)
        self.assertFalse(any("Chapter" in line for line in lines), lines)

    def test_cancel_leaves_the_package_byte_for_byte(self):
        before = window.file_bytes(self.document)
        corner = self.open_sheet()
        self.click(corner, FIRST_ROW)
        self.type_before_the_format(corner, "Part ")
        self.close_with(corner, CANCEL)
        # The document has nothing to save: closing it asks nothing and
        # ends the program, and the package is as it was.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+w")
        pid = self.run_.process.pid
        window.wait_for(lambda: self.run_.process.poll() is not None
                        or self.run_.window not in window.program_windows(pid)
                        or len(window.program_windows(pid)) > 1, "the window to close or ask")
        self.assertNotIn(self.run_.window, window.program_windows(pid) if self.run_.process.poll() is None else [],
                         "closing after Cancel asked about unsaved changes")
        self.assertEqual(window.file_bytes(self.document), before)

    def test_a_deleted_stream_in_use_asks_where_its_headings_go(self):
        corner = self.open_sheet()
        self.click(corner, SECOND_ROW)
        self.click(corner, DELETE)
        self.click(corner, OK)
        self.assertTrue(window.window_of_size_gone(self.run_, SIZE), "OK left the sheet open")
        found, dialog = window.dialog_of_size(self.run_, REASSIGN_SIZE)
        self.assertIsNotNone(found, "the deleted stream's headings were not asked about")
        # Its menu: "Delete Auto-Title", a separator, then the streams; the
        # first level is the first of them.
        self.click(dialog, REASSIGN_POPUP, REASSIGN_SIZE, opens=True)
        for key in ["Home", "Down", "Return"]:
            xdotool("key", "--clearmodifiers", "--delay", "80", key)
        self.still(dialog, REASSIGN_SIZE)
        self.click(dialog, REASSIGN_OK, REASSIGN_SIZE)
        self.assertTrue(window.window_of_size_gone(self.run_, REASSIGN_SIZE), "the reassignment sheet stayed open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        lines = body_lines(self, self.document)
        # "A table" and "A picture" are first-level headings now, numbered
        # after "English"; Hebrew and Arabic follow them.
        self.assertIn("2 A table", lines)
        self.assertIn("3 A picture", lines)
        self.assertFalse(any(line.startswith("1.1") for line in lines), lines)

    def test_edit_on_an_autotitle_style_opens_its_editor_and_its_save_reaches_the_document(self):
        with zipfile.ZipFile(self.document) as package:
            self.assertNotIn("caption", package.read("main.xml").decode())
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, sets = window.dialog_of_size(self.run_, STYLE_SETS_SIZE)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        self.click(sets, FIRST_AUTOTITLE_STYLE, STYLE_SETS_SIZE)
        window.click_in_window(sets, STYLE_SETS_SIZE, EDIT_AUTOTITLE_STYLE, pause=0)
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit on the autotitle style opened no editor")
        self.click(corner, EDITOR_ADD_CAPTION, EDITOR_SIZE)
        self.still(corner, EDITOR_SIZE)
        window.click_in_window(corner, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.click_in_window(sets, STYLE_SETS_SIZE, STYLE_SETS_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, STYLE_SETS_SIZE), "Save left the style sets open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            self.assertIn("caption", package.read("main.xml").decode())

    def test_a_cross_reference_shows_its_targets_number_and_page_and_follows_it(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        self.run_.key("ctrl+Home")
        window.open_menu("alt+i")
        xdotool("key", "--clearmodifiers", "r")
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "Insert ▸ Cross-Reference… opened no dialog")
        self.click(corner, XREF_THIRD_TARGET, XREF_SIZE)
        self.click(corner, XREF_REFERENCE_ON_PAGE, XREF_SIZE)
        self.click(corner, XREF_INSERT, XREF_SIZE)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()

        def target_page_and_reference(pages):
            # The page whose body holds the heading (the contents list it
            # with its page after it) and the page the reference reads.
            target = next(i + 1 for i, page in enumerate(pages) if "1.2 A picture" in page.splitlines())
            shown = re.search(r"1\.2 A picture on page (\d+)", "".join(pages))
            self.assertIsNotNone(shown, "no reference reads 1.2 A picture on page …: " + repr(pages[:2]))
            return target, int(shown.group(1))

        window.save_by_key(self.run_, self.document)
        target, shown = target_page_and_reference(window.preview_pdf_text(self.document, self.dir).split("\x0c"))
        self.assertEqual(shown, target)
        # Empty paragraphs before everything move the heading pages on.
        self.run_.key("ctrl+Home")
        window.press_keys(self.run_.window, *(["Return"] * 70), delay=20)
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        moved, shown = target_page_and_reference(window.preview_pdf_text(self.document, self.dir).split("\x0c"))
        self.assertGreater(moved, target)
        self.assertEqual(shown, moved)

    def test_a_reference_whose_heading_is_deleted_shows_the_unknown_target(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        self.run_.key("ctrl+Home")
        window.open_menu("alt+i")
        xdotool("key", "--clearmodifiers", "r")
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "Insert ▸ Cross-Reference… opened no dialog")
        self.click(corner, XREF_THIRD_TARGET, XREF_SIZE)
        self.click(corner, XREF_REFERENCE_ON_PAGE, XREF_SIZE)
        self.click(corner, XREF_INSERT, XREF_SIZE)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        # The second level goes, and its headings with it.
        corner = self.open_sheet()
        self.click(corner, SECOND_ROW)
        self.click(corner, DELETE)
        self.click(corner, OK)
        self.assertTrue(window.window_of_size_gone(self.run_, SIZE), "OK left the sheet open")
        found, dialog = window.dialog_of_size(self.run_, REASSIGN_SIZE)
        self.assertIsNotNone(found, "the deleted stream's headings were not asked about")
        self.click(dialog, REASSIGN_OK, REASSIGN_SIZE)
        self.assertTrue(window.window_of_size_gone(self.run_, REASSIGN_SIZE), "the reassignment sheet stayed open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        pages = window.preview_pdf_text(self.document, self.dir).split("\x0c")
        # The heading is gone from the pages after the contents (which are
        # updated on demand); the reference shows an unknown target.
        self.assertNotIn("1.2 A picture", "".join(pages[1:]))
        self.assertTrue(pages[0].startswith("? on page #"), repr(pages[0][:80]))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
