#!/usr/bin/python3
"""Reference formats under a real X server, as a person uses them: in the
cross-reference dialog (Insert ▸ Cross-Reference…) "see p. " is typed into
the format line and the page token inserted from "Insert Element"; "Save
Format..." keeps it in the library folder under the name typed; the
reference it makes reads "see p. <its heading's page>" in the preview's
PDF. Return on the selected reference opens the dialog on it, and another
format chosen there replaces it, one undo bringing it back. A library file
that does not read is left out of the formats offered. Cancel leaves the
package byte for byte. The palette's Next, from the text's start, reaches a
reference put in the footnote. Typed into the filter over the list,
"table" leaves the one heading that holds it; the kind pop-up's "Images"
leaves the picture; a row of either is the target of the reference made.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_mouse_test as mouse  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# The dialog's controls, from its bottom left (y upwards), as laid out.
XREF_SIZE = (480, 500)
LIST_TOP, ROW_HEIGHT = 430, 18
THIRD_TARGET = (20, 376, 440, 18)   # the sample's "1.2 A picture"
# Over the list: the kind pop-up (six kinds, images the fourth) and the
# text filter.
KINDS, KIND_COUNT, IMAGES = (20, 468, 170, 24), 6, 3
TEXT_FILTER = (200, 469, 196, 22)
REFERENCE_ON_PAGE = (270, 160, 185, 22)
FORMAT_LINE = (80, 124, 380, 24)
INSERT_ELEMENT = (80, 92, 185, 24)
LIBRARY_FORMATS = (275, 92, 185, 24)
INSERT = (350, 14, 110, 24)
CANCEL = (230, 14, 110, 24)
# The name panel of "Save Format..." and its OK.
NAME_PANEL_SIZE = (320, 120)
NAME_PANEL_OK = (220, 14, 80, 24)
# The cross-reference palette's surface (2 points in from the left and up
# from the bottom of a palette window of one heap), and on it, from its top
# left, Insert Reference and Previous.
SURFACE_HEIGHT, SURFACE_INSET = 358, 2
PALETTE_INSERT_REFERENCE = (20, 10 + 24 + 8 + 12)
PALETTE_PREVIOUS = (20, 10 + 2 * 24 + 3 * 8 + 18 + 4 + 3 * 22 + 8 + 12)
# Next stands beside Previous, in the second half of the row.
PALETTE_NEXT = (int(10 + (235 - 20 - 8) / 2 + 8 + 10), PALETTE_PREVIOUS[1])






def row(index):
    return (20, LIST_TOP - (index + 1) * ROW_HEIGHT, 440, ROW_HEIGHT)


def saved_targets(path):
    """The target IDs of the main text's references, and the titles of its
    headings and the pictures by their target IDs."""
    with zipfile.ZipFile(path) as package:
        text = ElementTree.fromstring(package.read("main.xml")).find(".//document-text")
    references = [r.findtext("target-id") for r in text.iter("reference")]
    named = {}
    for element in list(text.iter("autotitle")) + list(text.iter("image")):
        name = element.get("target-id") or element.findtext("target-id")
        if name:
            named[name] = (element.tag, "".join(t for c in element.findall("c") for t in c.itertext()))
    return references, named


class ReferenceFormatsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        os.makedirs(self.home)
        # The library of this test alone.
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.library = os.path.join(self.dir, "data", "tarsin", "Library", "Reference Formats")
        self.document = window.sample_copy(self.home)
        if "palette" in self._testMethodName:
            window.palette_settings(self.home, visible=True, palette="reference")
        else:
            window.hide_palettes(self.home)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        os.environ.pop("XDG_DATA_HOME", None)
        super().tearDown()

    def click(self, corner, rect, size=XREF_SIZE, opens=False):
        return window.click_in_window(corner, size, rect, pause=0 if opens else 0.3, opens=opens)

    def open_dialog(self, how=("alt+i", "r")):
        xdotool("windowfocus", "--sync", self.run_.window)
        if how[0] == "alt+i":
            window.open_menu("alt+i")
            xdotool("key", "--clearmodifiers", how[1])
        else:
            self.run_.key(*how)
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, f"{how} opened no cross-reference dialog")
        return corner

    def format_line(self, corner):
        """The format line's text, as a copy from it gives it."""
        self.click(corner, FORMAT_LINE)
        window.put_on_clipboard(window.NOT_YET_COPIED)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("key", "--clearmodifiers", "ctrl+c")
        text = window.wait_for(lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
            window.clipboard("UTF8_STRING").decode(errors="replace")), "the format line on the clipboard")
        return text

    def choose_from(self, corner, popup, item, items=None):
        """Opens the pop-up and clicks its menu's item: counted from the top
        (items of the height of the element menu's, ten alike), or the last
        one for item -1. Keys could reach the menu before it holds the
        keyboard; a click on a drawn menu cannot."""
        menu = self.click(corner, popup, opens=True)
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", menu).split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        window.still_region((x, y, x + w, y + h))
        if items:
            self.item_height = h / items
        at = y + h - 10 if item < 0 else y + int((item + 0.5) * self.item_height)
        xdotool("mousemove", str(x + w // 2), str(at))
        xdotool("click", "1")
        window.windows_gone([menu], "the pop-up's menu to close")
        window.still_region((corner[0], corner[1], corner[0] + XREF_SIZE[0], corner[1] + XREF_SIZE[1]))

    def make_see_page_format(self, corner):
        """Types "see p. ", inserts the page token and saves the format as
        "see page"; back once the library holds it."""
        self.click(corner, FORMAT_LINE)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", "see p. ")
        # "Insert Element", then the page number first of the tokens.
        self.choose_from(corner, INSERT_ELEMENT, 1, items=10)
        self.assertEqual(self.format_line(corner), "see p. <Page #>")
        # "Save Format..." is the last item.
        self.choose_from(corner, LIBRARY_FORMATS, -1)
        found, panel = window.dialog_of_size(self.run_, NAME_PANEL_SIZE)
        self.assertIsNotNone(found, "Save Format... asked for no name")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", "see page")
        window.still_region((panel[0], panel[1], panel[0] + NAME_PANEL_SIZE[0], panel[1] + NAME_PANEL_SIZE[1]))
        self.click(panel, NAME_PANEL_OK, NAME_PANEL_SIZE)
        self.assertTrue(window.window_of_size_gone(self.run_, NAME_PANEL_SIZE), "the name panel stayed open")
        saved = os.path.join(self.library, "see page.refformat")
        window.wait_for(lambda: os.path.exists(saved), "the format in the library")
        return saved

    def reference_pages(self):
        """The page of the heading "1.2 A picture" and the text of the
        document's first page, where the reference stands."""
        window.save_by_key(self.run_, self.document)
        pages = window.preview_pdf_text(self.document, self.dir).split("\x0c")
        target = next(i + 1 for i, page in enumerate(pages) if "1.2 A picture" in page.splitlines())
        return target, pages[0]

    def test_a_format_made_in_the_dialog_is_kept_and_shows_the_page_then_the_reference_is_edited(self):
        corner = self.open_dialog()
        self.click(corner, THIRD_TARGET)
        self.make_see_page_format(corner)
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        target, first = self.reference_pages()
        self.assertTrue(first.startswith(f"see p. {target}"), repr(first[:80]))

        # The reference stands before the caret: selected, Return edits it.
        corner = self.open_dialog(("shift+Left", "Return"))
        self.assertEqual(self.format_line(corner), "see p. <Page #>")
        self.click(corner, REFERENCE_ON_PAGE)
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "OK left the dialog open")
        self.run_.wait_until_still()
        target, first = self.reference_pages()
        self.assertTrue(first.startswith(f"1.2 A picture on page {target}"), repr(first[:80]))
        self.assertNotIn("see p.", first)
        # One undo: the reference as it was.
        self.run_.key("ctrl+z")
        target, first = self.reference_pages()
        self.assertTrue(first.startswith(f"see p. {target}"), repr(first[:80]))

    def test_a_library_file_that_does_not_read_is_not_offered(self):
        corner = self.open_dialog()
        self.click(corner, THIRD_TARGET)
        self.make_see_page_format(corner)
        self.click(corner, CANCEL)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Cancel left the dialog open")
        # Sorted first, were it read.
        with open(os.path.join(self.library, "a broken.refformat"), "wb") as f:
            f.write(b"<?xml version='1.0'?><root><format>rf-0</format>")
        corner = self.open_dialog()
        self.click(corner, THIRD_TARGET)
        self.click(corner, REFERENCE_ON_PAGE)
        # The first library format is the one that reads.
        self.choose_from(corner, LIBRARY_FORMATS, 1)
        self.assertEqual(self.format_line(corner), "see p. <Page #>")
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        target, first = self.reference_pages()
        self.assertTrue(first.startswith(f"see p. {target}"), repr(first[:80]))

    def click_in_palette(self, point):
        palettes = window.wait_for(lambda: sorted(self.run_.palettes), "the palette window beside the document")
        window.raise_window(palettes[0])
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", palettes[0]).split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        window.still_region((x, y, x + w, y + h))
        left, top = x + SURFACE_INSET, y + h - SURFACE_INSET - SURFACE_HEIGHT
        xdotool("mousemove", str(left + point[0]), str(top + point[1]))
        xdotool("click", "1")

    def test_the_palette_inserts_a_reference_and_finds_it_again(self):
        self.run_.key("ctrl+Home")
        self.click_in_palette(PALETTE_INSERT_REFERENCE)
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "Insert Reference in the palette opened no dialog")
        self.click(corner, THIRD_TARGET)
        self.click(corner, REFERENCE_ON_PAGE)
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        target, first = self.reference_pages()
        self.assertTrue(first.startswith(f"1.2 A picture on page {target}"), repr(first[:80]))
        # From the end, Previous selects the reference: Delete takes it away.
        self.run_.key("ctrl+End")
        self.click_in_palette(PALETTE_PREVIOUS)
        self.run_.key("Delete")
        _, first = self.reference_pages()
        self.assertFalse(first.startswith("1.2 A picture on page"), repr(first[:80]))

    def references_in_notes_and_text(self):
        """How many references the saved package's notes hold, and how many
        its main text holds outside them."""
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            text = ElementTree.fromstring(package.read("main.xml")).find(".//document-text")
        in_notes = sum(len(list(note.iter("reference"))) for note in text.iter("note"))
        return in_notes, len(list(text.iter("reference"))) - in_notes

    def test_the_palette_steps_into_the_footnote(self):
        # The caret into the footnote on page 2, by the pointer at its last
        # word (the palette stands over its first ones).
        window.preview_pdf_text(self.document, self.dir)
        words = mouse.words_on_page(os.path.join(self.dir, "preview.pdf"), 2)
        _, x0, y0, x1, y1 = max((w for w in words if w[0] == "English."), key=lambda w: w[2])
        self.run_.key("ctrl+Home")
        page = window.find_pages(self.run_.key("Next"), self.run_)[0]
        xdotool("mousemove", "--sync", str(round(page[0] + (x0 + x1) / 2)), str(round(page[1] + (y0 + y1) / 2)))
        xdotool("click", "1")
        self.run_.wait_until_still()
        self.click_in_palette(PALETTE_INSERT_REFERENCE)
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "Insert Reference in the palette opened no dialog")
        self.click(corner, THIRD_TARGET)
        self.click(corner, REFERENCE_ON_PAGE)
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        self.assertEqual(self.references_in_notes_and_text(), (1, 0))
        # From the text's start, Next selects the note's reference: Delete
        # takes it away, and nothing else.
        self.run_.key("ctrl+Home")
        self.click_in_palette(PALETTE_NEXT)
        self.run_.key("Delete")
        self.assertEqual(self.references_in_notes_and_text(), (0, 0))
        pages = window.preview_pdf_text(self.document, self.dir).split("\x0c")
        self.assertTrue(any("A footnote in English." in page for page in pages), "the note's words stay")

    def row_colours(self, corner, index):
        """How many colours the list's row shows: one for an empty row."""
        x, y, w, h = row(index)
        top = corner[1] + XREF_SIZE[1] - y - h
        shot = window.still_region((corner[0] + x, top, corner[0] + x + w, top + h))
        return len(shot.convert("RGB").getcolors(w * h))

    def test_the_text_filter_and_the_kind_narrow_the_rows(self):
        corner = self.open_dialog()
        # "table": of the sample's headings and picture, the one heading.
        self.click(corner, TEXT_FILTER)
        window.type_keys(window.dialog_of_size(self.run_, XREF_SIZE)[0], "table", delay=60)
        self.assertGreater(self.row_colours(corner, 0), 1, "no row shows for \"table\"")
        self.assertEqual(self.row_colours(corner, 1), 1, "the filter left a second row")
        self.click(corner, row(0))
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        references, named = saved_targets(self.document)
        self.assertEqual(len(references), 1)
        self.assertEqual(named.get(references[0]), ("autotitle", "A table"), named)

        # The images alone: the picture is the only row, and the reference
        # made from it names it.
        corner = self.open_dialog()
        self.choose_from(corner, KINDS, IMAGES, items=KIND_COUNT)
        self.assertGreater(self.row_colours(corner, 0), 1, "the picture shows no row")
        self.assertEqual(self.row_colours(corner, 1), 1, "a target other than the picture is listed")
        self.click(corner, row(0))
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        references, named = saved_targets(self.document)
        self.assertEqual(len(references), 2)
        self.assertEqual({named.get(r, ("", ""))[0] for r in references}, {"autotitle", "image"}, named)

    def test_cancel_leaves_the_package_byte_for_byte(self):
        before = window.file_bytes(self.document)
        corner = self.open_dialog()
        self.click(corner, THIRD_TARGET)
        self.click(corner, FORMAT_LINE)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", "never <Page #>")
        self.assertEqual(self.format_line(corner), "never <Page #>")
        self.click(corner, CANCEL)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Cancel left the dialog open")
        # Nothing to save: closing asks nothing, and the package is as it was.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+w")
        pid = self.run_.process.pid
        window.wait_for(lambda: self.run_.process.poll() is not None
                        or self.run_.window not in window.program_windows(pid)
                        or len(window.program_windows(pid)) > 1, "the window to close or ask")
        self.assertNotIn(self.run_.window, window.program_windows(pid) if self.run_.process.poll() is None else [],
                         "closing after Cancel asked about unsaved changes")
        self.assertEqual(window.file_bytes(self.document), before)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
