#!/usr/bin/python3
"""Inserting a document index and setting how it looks, as a person does
it, under openbox, on a copy of the sample that holds one index of a few
records with manual locators. Checked after every step by the package
Control+S saves and by pdftotext of tarsin-preview's PDF of it:
  - Insert ▸ Index… (Alt+I, N) asks which index; Return inserts it at the
    caret: the PDF lists the records under their group letters, the sub-
    records indented on lines of their own; one Control+Z takes the whole
    index back out;
  - the dialog's Attributes… opens the index's attributes sheet, whose
    preview (read through AT-SPI, its lines joined by " | ") shows the sample as the document shows
    the index; sub-records run in and grouping off, Save, Insert: the PDF
    lists the lines the preview showed at Save;
  - the same changes cancelled leave the index's stored XML byte for byte
    as it was, and the index inserted then is the indented one;
  - Edit on the index style in the style-sets window (Alt+E, S) opens the
    index style editor; Run-in there, Save, Save: the package's style runs
    in, and so does the index inserted afterwards;
  - with "Plum" marked in the text from the quick index panel, the sheet's
    Levels page (level 1's prefix) and Locators page (the regular type's
    prefix) change the preview as typed, and the index inserted after Save
    carries both in the PDF; one Control+Z takes that index out again, the
    next the sheet's change;
  - on the sheet's Sorting page, the group heading typed as "Letter "
    with the group letter's token from the field's pop-up heads each
    group in the preview, and after Save in the PDF as "Letter B";
  - with "Plum" marked as a Main locator from the quick index panel and
    the Main type chosen by a click on its row in the Locators page's
    types list and shown apart, the type moved up by
    the page's Up button, down by Control+Down in the types list and up
    again by Control+Up puts the Main locator before or after the regular
    ones in the preview each time, and after Save in the PDF; and so does
    Main's row dragged by the pointer above Regular's.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import re
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402
if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_quick_index_test as quick  # noqa: E402
import tarsin_session_test as session  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

INDEX_ID = "6b1e9c1a-0d7f-4a65-9b1c-5e2f7a3c8d40"
# (id, name, manual locators, parent id): the records of the sheet's
# sample, Plum's page range written as the sample's shows by default.
RECORDS = [
    ("rec-fruit", "Fruit", [], None),
    ("rec-apple", "apple", ["3"], "rec-fruit"),
    ("rec-pear", "pear", ["5"], "rec-fruit"),
    ("rec-fig", "Fig", ["12"], None),
    ("rec-banana", "Banana", ["8"], None),
    ("rec-plum", "Plum", ["101-8", "110"], None),
]
INDENTED = ["B", "Banana 8", "F", "Fig 12", "Fruit", "apple 3", "pear 5", "P", "Plum 101-8, 110"]
INSERT_INDEX_SIZE = (380, 130)
INSERT_INDEX_ATTRIBUTES = (20, 14, 110, 24)
# The sheet and its controls, from its bottom left (the panel at 20, 56).
SHEET_SIZE = (640, 480)
SHEET_SAVE = (510, 14, 110, 24)
SHEET_CANCEL = (390, 14, 110, 24)
SHEET_GROUP = (40, 310, 200, 22)
SHEET_RUN_IN = (150, 238, 100, 22)
# The style-sets window: the index styles' list (the seventh kind, first
# column of the third row) and its Edit button; the index style editor
# with its panel at 20, 54.
STYLE_SETS_SIZE = (780, 600)
FIRST_INDEX_STYLE = (220, 224, 170, 16)
EDIT_INDEX_STYLE = (325, 114, 65, 24)
STYLE_SETS_SAVE = (675, 14, 85, 24)
EDITOR_SIZE = (640, 440)
EDITOR_RUN_IN = (150, 236, 100, 22)
EDITOR_SAVE = (535, 14, 85, 24)
# The panel's row of six tabs (General, Sorting, Levels, Locators,
# References, Text) across its 580 pixels, and the prefix fields of its
# Levels and Locators pages, in the sheet.
def SHEET_TAB(i):
    return (30 + 580 * i // 6 + 4, 360, 80, 24)
SHEET_LEVEL_PREFIX = (210, 326, 120, 22)
SHEET_TYPE_PREFIX = (230, 326, 100, 22)
# The Sorting page's group heading field: its insert pop-up at its leading
# edge, then its text.
SHEET_GROUP_FORMAT_POPUP = (140, 250, 16, 26)
# The Locators page: the types list's first row, the Show apart box and
# the Up button beneath the list.
SHEET_FIRST_TYPE_ROW = (34, 334, 110, 16)
SHEET_SECOND_TYPE_ROW = (34, 314, 110, 16)
SHEET_SHOW_APART = (172, 268, 100, 22)
SHEET_TYPE_UP = (30, 64, 62, 24)
# A record marked in the text twice, for the test of the order of locator
# types: as Regular on page 1 (the title) and as Main on page 2; the other
# tests' sample lacks it.
KIWI = ("rec-kiwi", "Kiwi", [], None)
KIWI_MARKS = [("Tarsin sample document", "regular"), ("This page is written in English", "main")]
SHEET_GROUP_FORMAT_TEXT = (170, 250, 140, 26)
MARKED_TEXT = "Plum and fig."


def with_index(path, records=RECORDS, marks=()):
    """Rewrites the package so that its soup holds the index "Terms" with
    the records (those above unless given), the document's only index, in
    the sample's one index style (pooled as is-0); each of the marks (the
    text it stands before, its type) names the last record."""
    with zipfile.ZipFile(path) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    xml = entries["main.xml"].decode("utf-8")

    def records_of(parent):
        ids = [r[0] for r in records if r[3] == parent]
        return "<records>" + "".join(f"<element>{i}</element>" for i in ids) + "</records>" if ids else ""

    elements = (f"<element id='{INDEX_ID}' type='index'><name><c>Terms</c></name>"
                f"<index-display-attributes><index-style>is-0</index-style></index-display-attributes>"
                f"{records_of(None)}</element>")
    for rid, name, locator, _ in records:
        manual = ("<manual-locators>" + "".join(f"<element type='regular'>{m}</element>" for m in locator)
                  + "</manual-locators>") if locator else ""
        elements += (f"<element id='{rid}' type='index-record'><name><c>{name}</c></name>"
                     f"{records_of(rid)}{manual}</element>")
    xml = xml.replace("</objects></soup>", elements + "</objects></soup>", 1)
    xml = xml.replace("<document-indexes/>", f"<document-indexes><element>{INDEX_ID}</element></document-indexes>", 1)
    assert f"<element>{INDEX_ID}</element>" in xml
    for number, (before, kind) in enumerate(marks):
        assert xml.count(before) == 1, before
        xml = xml.replace(before, f"<index-mark record-id='{records[-1][0]}' unique-id='kiwi-{number}' type='{kind}' "
                                  f"scope='word' scope-size='0'/>" + before)
    entries["main.xml"] = xml.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def pdf_lines(test, document):
    """The lines pdftotext reads in the preview's PDF of the package."""
    text = window.preview_pdf_text(document, test.dir)
    return [line.strip("\x0c").strip() for line in text.splitlines() if line.strip("\x0c").strip()]


def index_lines(lines):
    """The lines of the generated index: from its heading "Terms" on."""
    found = [i for i, line in enumerate(lines) if line == "Terms"]
    assert found, "no index heading in " + repr(lines[-30:])
    at = found[-1]
    return lines[at + 1:]


def index_element(path):
    """The stored XML of the index, as saved."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return next(ElementTree.tostring(e) for e in root.iter("element") if e.get("id") == INDEX_ID)


def index_words(lines):
    """The words of the generated index after its heading "Terms"."""
    words = " ".join(lines).split()
    found = [i for i, word in enumerate(words) if word == "Terms"]
    assert found, "no index heading in " + repr(lines[-30:])
    return words[found[-1] + 1:]




class IndexStylesTest(window.SampleWindowTest):
    def prepare_home(self, home):
        ordering = self._testMethodName in ("test_locator_types_moved_by_the_button_and_keys_order_the_locators",
                                            "test_a_locator_type_dragged_above_another_orders_the_locators")
        if ordering:
            with_index(self.document, RECORDS + [KIWI], KIWI_MARKS)
        else:
            with_index(self.document)
        session.write_settings(home, True)

    def open_insert_index(self):
        run = self.run_
        xdotool("windowfocus", "--sync", run.window)
        run.key("ctrl+Home")
        window.open_menu("alt+i")
        xdotool("key", "--clearmodifiers", "n")
        found, corner = window.dialog_of_size(run, INSERT_INDEX_SIZE)
        self.assertIsNotNone(found, "Insert ▸ Index… opened no dialog")
        return corner

    def insert_by_return(self):
        found, _ = window.dialog_of_size(self.run_, INSERT_INDEX_SIZE)
        self.assertIsNotNone(found, "the insert index dialog went")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, INSERT_INDEX_SIZE), "Return left the dialog open")
        self.run_.wait_until_still()

    def insert_index_by_dialog(self):
        self.open_insert_index()
        self.insert_by_return()

    def open_sheet(self):
        corner = self.open_insert_index()
        window.click_in_window(corner, INSERT_INDEX_SIZE, INSERT_INDEX_ATTRIBUTES, pause=0)
        found, sheet = window.dialog_of_size(self.run_, SHEET_SIZE)
        self.assertIsNotNone(found, "Attributes… opened no sheet")
        return sheet

    def preview_words(self, differing_from=None):
        """The words of the sheet's preview as the bus reads them, after
        its heading (the sample's "Index"); with differing_from, once they
        differ from those. Lines are compared as words: a run-in paragraph
        wraps on the page where the preview's does not."""
        app = bus.application_of(self.run_.process.pid)

        def read():
            for node in nodes_under(app):
                name = node.name or ""
                if name.startswith("Index") and "Banana" in name:
                    words = name.replace(" | ", " ").split()[1:]
                    return words if words != differing_from else None
            return None
        return window.wait_for(read, "the sheet's preview on the bus")

    def run_in_without_groups(self, sheet):
        before = self.preview_words()
        window.click_in_window(sheet, SHEET_SIZE, SHEET_RUN_IN, pause=0)
        ran_in = self.preview_words(differing_from=before)
        window.click_in_window(sheet, SHEET_SIZE, SHEET_GROUP, pause=0)
        return before, self.preview_words(differing_from=ran_in)

    def test_an_index_inserted_by_the_dialog_lists_its_records_and_undoes_in_one_step(self):
        window.save_by_key(self.run_, self.document)
        before = window.main_xml(self.document, marks=False)
        self.assertFalse(any(line == "Terms" for line in pdf_lines(self, self.document)))

        self.insert_index_by_dialog()
        window.save_by_key(self.run_, self.document)
        lines = index_lines(pdf_lines(self, self.document))
        # Grouped by letter, indented: each record and sub-record a line.
        self.assertEqual(lines[:len(INDENTED)], INDENTED, lines)

        self.run_.key("ctrl+z")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(window.main_xml(self.document, marks=False), before)

    def test_the_sheet_sets_run_in_records_without_groups_as_its_preview_shows_and_cancel_keeps_the_index(self):
        window.save_by_key(self.run_, self.document)
        stored = index_element(self.document)

        # Cancelled: nothing of it stays.
        sheet = self.open_sheet()
        before, changed = self.run_in_without_groups(sheet)
        self.assertEqual(before, " ".join(INDENTED).split())
        window.click_in_window(sheet, SHEET_SIZE, SHEET_CANCEL, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Cancel left the sheet open")
        self.insert_by_return()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(index_element(self.document), stored)
        self.assertEqual(index_lines(pdf_lines(self, self.document))[:len(INDENTED)], INDENTED)
        self.run_.key("ctrl+z")
        self.run_.wait_until_still()

        # Saved: the document's index shows what the preview showed.
        sheet = self.open_sheet()
        before, changed = self.run_in_without_groups(sheet)
        # No group letters; the sub-records run in after their record.
        self.assertNotIn("B", changed)
        self.assertIn("Fruit: apple 3", " ".join(changed))
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Save left the sheet open")
        self.insert_by_return()
        window.save_by_key(self.run_, self.document)
        self.assertNotEqual(index_element(self.document), stored)
        self.assertEqual(index_words(pdf_lines(self, self.document))[:len(changed)], changed)

    def test_the_index_style_editor_from_the_style_sets_window_saves_into_the_document(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, sets = window.dialog_of_size(self.run_, STYLE_SETS_SIZE)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        window.click_in_window(sets, STYLE_SETS_SIZE, FIRST_INDEX_STYLE)
        window.click_in_window(sets, STYLE_SETS_SIZE, EDIT_INDEX_STYLE, pause=0)
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit on the index style opened no editor")
        self.assertEqual(self.preview_words(), " ".join(INDENTED).split())
        window.click_in_window(corner, EDITOR_SIZE, EDITOR_RUN_IN, pause=0)
        ran_in = self.preview_words(differing_from=" ".join(INDENTED).split())
        window.click_in_window(corner, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.click_in_window(sets, STYLE_SETS_SIZE, STYLE_SETS_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, STYLE_SETS_SIZE), "Save left the style sets open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode()
        style = re.search(r"<index-style ref='[^']+'>.*?</index-style>", xml, re.S)
        self.assertIsNotNone(style)
        self.assertIn("<index-layout-type value='run-in'/>", style.group(0))

        self.insert_index_by_dialog()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(index_words(pdf_lines(self, self.document))[:len(ran_in)], ran_in)

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def typed_in_sheet(self, sheet, field, text, before):
        """Text typed into a field of the sheet, read back by a copy; the
        preview's words once they changed."""
        window.click_in_window(sheet, SHEET_SIZE, field, pause=0)
        xdotool("type", "--delay", "40", text)
        self.assertEqual(quick.QuickIndexTest.field_text(self), text)
        return self.preview_words(differing_from=before)

    def test_the_sheets_level_and_locator_type_prefixes_reach_the_index_and_undo_takes_it_out(self):
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", MARKED_TEXT)
        xdotool("windowfocus", "--sync", self.run_.window)
        self.type("ctrl+alt+i")
        panel = window.wait_for(quick.panel_windows, "the quick index panel")[0]
        window.wait_for_keyboard(panel, "the panel to take the keyboard")
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "Plum")
        self.assertEqual(quick.QuickIndexTest.field_text(self), "Plum")
        self.type("Return")
        quick.QuickIndexTest.close_panel(self, panel)

        sheet = self.open_sheet()
        before = self.preview_words()
        window.click_in_window(sheet, SHEET_SIZE, SHEET_TAB(2), pause=0)
        levelled = self.typed_in_sheet(sheet, SHEET_LEVEL_PREFIX, "* ", before)
        self.assertIn("* Plum 101-8, 110", " ".join(levelled))
        window.click_in_window(sheet, SHEET_SIZE, SHEET_TAB(3), pause=0)
        typed = self.typed_in_sheet(sheet, SHEET_TYPE_PREFIX, "p. ", levelled)
        self.assertIn("* Plum p. 101-8, p. 110", " ".join(typed))
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Save left the sheet open")
        self.insert_by_return()
        window.save_by_key(self.run_, self.document)
        lines = index_lines(pdf_lines(self, self.document))
        self.assertIn("* Plum p. 1, 101-8, 110", lines)
        self.assertIn("* Banana 8", lines)

        self.run_.key("ctrl+z")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertFalse(any(line == "Terms" for line in pdf_lines(self, self.document)))
        # The next takes the sheet's change back: the index inserted again
        # has neither prefix.
        self.run_.key("ctrl+z")
        self.run_.wait_until_still()
        self.insert_index_by_dialog()
        window.save_by_key(self.run_, self.document)
        lines = index_lines(pdf_lines(self, self.document))
        self.assertIn("Plum 1, 101-8, 110", lines)
        self.assertIn("Banana 8", lines)

    def test_a_group_heading_typed_with_the_letters_token_heads_each_group(self):
        sheet = self.open_sheet()
        before = self.preview_words()
        self.assertEqual(before, " ".join(INDENTED).split())
        window.click_in_window(sheet, SHEET_SIZE, SHEET_TAB(1), pause=0)
        # Typed over the whole heading: the letter's token goes with it.
        window.click_in_window(sheet, SHEET_SIZE, SHEET_GROUP_FORMAT_TEXT, pause=0)
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "Letter ")
        typed = self.preview_words(differing_from=before)
        self.assertNotIn("B", typed)
        # The token from the field's pop-up, at the caret after the text.
        menu = window.click_in_window(sheet, SHEET_SIZE, SHEET_GROUP_FORMAT_POPUP, opens=True)
        self.type("Down", "Return")
        window.windows_gone([menu], "the insert pop-up's menu to close")
        lettered = self.preview_words(differing_from=typed)
        self.assertIn("Letter B Banana 8 Letter F Fig 12", " ".join(lettered))
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Save left the sheet open")
        self.insert_by_return()
        window.save_by_key(self.run_, self.document)
        lines = index_lines(pdf_lines(self, self.document))
        for letter in "BFP":
            self.assertIn("Letter " + letter, lines)
        self.assertNotIn("B", lines)

    def test_locator_types_moved_by_the_button_and_keys_order_the_locators(self):
        # Kiwi's Main locator shown apart, its type moved above Regular by
        # the Up button: the Main block comes first, against page order.
        # The Main row chosen by a click on it (the first row, Regular, is
        # selected as the sheet opens).
        sheet = self.open_locators_page()
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SECOND_TYPE_ROW, pause=0)
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SHOW_APART, pause=0)
        window.click_in_window(sheet, SHEET_SIZE, SHEET_TYPE_UP, pause=0)
        self.assertEqual(self.locators_of_kiwi_after_save(sheet), ("2", "1"))
        # Control+Down on Main, now the first row, puts it back under
        # Regular; Control+Up on it, the second row again, brings it up.
        sheet = self.open_locators_page()
        self.type("ctrl+Down")
        self.assertEqual(self.locators_of_kiwi_after_save(sheet), ("1", "2"))
        sheet = self.open_locators_page()
        self.type("Down", "ctrl+Up")
        self.assertEqual(self.locators_of_kiwi_after_save(sheet), ("2", "1"))

    def test_a_locator_type_dragged_above_another_orders_the_locators(self):
        # Kiwi's Main locator shown apart; Main's row (the second) dragged
        # onto the upper half of Regular's (the first), where a drop goes
        # above it: the Main block comes first.
        sheet = self.open_locators_page()
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SECOND_TYPE_ROW, pause=0)
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SHOW_APART, pause=0)
        x, y, w, h = SHEET_SECOND_TYPE_ROW
        start = (sheet[0] + x + 40, sheet[1] + SHEET_SIZE[1] - y - h // 2)
        x, y, w, h = SHEET_FIRST_TYPE_ROW
        end = (sheet[0] + x + 40, sheet[1] + SHEET_SIZE[1] - y - h + 3)
        sheet_box = (sheet[0], sheet[1], sheet[0] + SHEET_SIZE[0], sheet[1] + SHEET_SIZE[1])
        # As a hand drags: the list answers for where the pointer rests, so
        # it is let go once the sheet has drawn where the row would land.
        window.press_and_drag(start, end)
        window.still_region(sheet_box)
        xdotool("mousemove_relative", "--", "-1", "0")
        window.still_region(sheet_box)
        xdotool("mouseup", "1")
        self.assertEqual(self.locators_of_kiwi_after_save(sheet), ("2", "1"))

    def open_locators_page(self):
        """The sheet on its Locators page, the keyboard in the types list."""
        sheet = self.open_sheet()
        window.click_in_window(sheet, SHEET_SIZE, SHEET_TAB(3), pause=0)
        window.click_in_window(sheet, SHEET_SIZE, SHEET_FIRST_TYPE_ROW, pause=0)
        return sheet

    def locators_of_kiwi_after_save(self, sheet):
        """The sheet saved and an index inserted: Kiwi's two locators in
        the order pdftotext reads them in it."""
        window.click_in_window(sheet, SHEET_SIZE, SHEET_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, SHEET_SIZE), "Save left the sheet open")
        self.insert_by_return()
        window.save_by_key(self.run_, self.document)
        printed = " ".join(index_lines(pdf_lines(self, self.document)))
        found = re.search(r"Kiwi (\d+)\W+(\d+)\b", printed)
        self.assertIsNotNone(found, printed)
        # The index goes out again, so that the next is the only one.
        self.run_.key("ctrl+z")
        self.run_.wait_until_still()
        return found.groups()

if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
