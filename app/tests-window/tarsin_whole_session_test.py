#!/usr/bin/python3
"""One person's whole session on the sample, under openbox with a screen
reader's bus, every key and click through the X server.

The sample (with one empty index) is opened; its first word is made a size
larger in the character palette; at its end a paragraph is typed and made
a heading by Control+1, then a paragraph of words, a cross-reference to the
first heading (Insert ▸ Cross-Reference…), an index mark on one word (the
quick index panel), a temporary citation pasted from another program, an
equation typed in its panel (Insert ▸ Equation…) and a table by the
toolbar's item and its sheet; a word is replaced throughout by the find
strip's Replace All. After every step the package Control+S saves must
equal the model the test keeps of what the person did so far.

Then the side pane is opened, the window split and the pane zoomed to
150 %; the document goes out as EPUB, DOCX and PDF through File ▸ Export and
is printed to a CUPS-PDF queue of the test's own (when CUPS is there); it is
saved, the program quits by Control+Q and is started again: the pages stand
where they stood (panes, split and zoom, pixel for pixel) and the bus reads
the same page areas. Each export is read by a program of its kind:
epubcheck, the office suite (its text, and the notes from the DOCX's
footnotes part, as the document holds comments beside its notes),
pdftotext and mutool's outline, pdftotext again for the printout.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_citations_test as citations  # noqa: E402
import tarsin_equation_panel_test as equations  # noqa: E402
import tarsin_export_test as exports  # noqa: E402
import tarsin_find_test as find  # noqa: E402
import tarsin_index_pane_test as index_pane  # noqa: E402
import tarsin_inspector_test as inspector  # noqa: E402
import tarsin_print_test as printing  # noqa: E402
import tarsin_quick_index_test as quick  # noqa: E402
import tarsin_toolbar_items_test as toolbar  # noqa: E402
import tarsin_virtual_targets_test as references  # noqa: E402
import tarsin_window_state_test as window_state  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

HEADING = "Closing words"
# Typed under the heading: the word marked in the index once, and the word
# the find strip replaces throughout (the sample has neither).
BODY = "A quince, a pear and a pear."
MARKED = "quince"
FOUND, REPLACEMENT = "pear", "plum"
CITATION = "Smith, 2001"
TEX = r"\frac{a}{b}"
# The sample's comment, which goes out with its notes.
COMMENT = "A comment on these words."
# The sample's first heading: the first row of the cross-reference dialog.
FIRST_HEADING = "English"
# A heading without a target ID takes the one the dialog proposes.
FIRST_HEADING_ID = "heading"


def main_root(path):
    with zipfile.ZipFile(path) as package:
        return ElementTree.fromstring(package.read("main.xml"))


def index_marks(path):
    """The number of marks of each index record, by the record's name."""
    elements, _ = index_pane.saved_package(path)
    names = {key: "".join(e.find("name").itertext()) for key, e in elements.items() if e.get("type") == "index-record"}
    found = {}
    for mark in main_root(path).find(".//document-text").iter():
        record = mark.get("record-id") or mark.get("record")
        if record in names:
            found[names[record]] = found.get(names[record], 0) + 1
    return found


# The inline objects the model names apart: their own text (a reference's
# page, a citation's words, a picture's name, a note's or a table's
# paragraphs) is left out of the paragraph that holds them.
OBJECTS = {"live-locator", "reference", "citation", "note", "table", "image"}


def plain_text(element):
    """The text of the paragraph element, its inline objects left out."""
    parts = [element.text or ""]
    for child in element:
        if child.tag not in OBJECTS:
            parts.append(plain_text(child))
        parts.append(child.tail or "")
    return "".join(parts)


def paragraphs(element, found=None):
    """The main text's paragraphs, as a person reads them, in order."""
    found = [] if found is None else found
    for child in element:
        if child.tag == "p":
            found.append(plain_text(child))
        elif child.tag not in OBJECTS:
            paragraphs(child, found)
    return found


def package_state(path):
    """What the model tells of a saved package."""
    root = main_root(path)
    text = root.find(".//document-text")
    runs = inspector.first_line_runs(path)
    return {
        "paragraphs": paragraphs(text),
        "first word size": float(runs[0][1]),
        "headings": [(a.get("level"), "".join(a.itertext())) for a in text.iter("autotitle")],
        "comments": len(list(text.iter("annotation-start-marker"))),
        "tables": len(list(text.iter("table"))),
        "references": [r.findtext("target-id") for r in text.iter("reference")],
        "heading targets": {"".join(a.itertext()): a.get("target-id") for a in text.iter("autotitle")
                            if a.get("target-id")},
        "index marks": index_marks(path),
        "citations": ["".join(c.itertext()) for c in text.iter("citation")],
        "equations": equations.saved_equations(path),
    }


def differences_but_carets(shot, other):
    """The boxes where two pictures of the window above its bottom bar
    differ, but for carets: the window keeps no current pane, so the caret
    blinks in the first pane after the opening and wherever the person left
    it before (and the bottom bar shows the current pane's zoom)."""
    width, height = shot.size
    box = (0, 0, width, height - window.BOTTOM_BAR_HEIGHT)
    a, b = shot.crop(box).load(), other.crop(box).load()
    left = {(x, y) for y in range(box[3]) for x in range(width) if a[x, y] != b[x, y]}
    found = []
    while left:
        # One run of touching pixels at a time.
        run, edge = set(), [left.pop()]
        while edge:
            x, y = edge.pop()
            run.add((x, y))
            for near in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if near in left:
                    left.remove(near)
                    edge.append(near)
        xs, ys = [x for x, _ in run], [y for _, y in run]
        bounds = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        if not window.is_caret_box(bounds):
            found.append(bounds)
    return found


class WholeSessionTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.home = os.path.join(self.dir, "home")
        self.document = window.sample_copy(self.dir, "Session.tarsin")
        index_pane.with_empty_index(self.document)
        self.run_ = None
        # The program finds the printer's server as it starts.
        self.printer = None
        missing = printing.cups_missing()
        if missing:
            print(f"not printed: {missing}", file=sys.stderr)
            return
        self.printer_root = tempfile.mkdtemp(prefix="tarsin-cups-")
        os.chmod(self.printer_root, 0o755)
        self.printer = printing.TestPrinter(self.printer_root)
        os.environ["CUPS_SERVER"] = self.printer.socket

    def tearDown(self):
        if self.run_ and self.run_.process.poll() is None:
            self.run_.close()
        if self.printer:
            self.printer.close()
            os.environ.pop("CUPS_SERVER")
            shutil.rmtree(self.printer_root, True)
        super().tearDown()

    # ---- the steps, as a person takes them ----

    def key(self, *keys):
        xdotool("windowactivate", "--sync", self.run_.window)
        self.run_.key(*keys)

    def type_text(self, text):
        xdotool("windowactivate", "--sync", self.run_.window)
        xdotool("type", "--delay", "40", text)
        self.run_.wait_until_still()

    def first_word_larger_in_the_palette(self):
        origin = inspector.palette_window(self.run_)
        self.assertIsNotNone(origin, "the character palette did not show")
        self.key("ctrl+Home", "ctrl+shift+Right")
        # The size pop-up's next size down its list.
        inspector.InspectorTest.choose(self, origin, inspector.SIZE, ["Down"])

    def table_from_the_toolbar(self):
        """The toolbar's Insert a table at the end of the text: its sheet,
        and the sheet's Insert button."""
        self.key("ctrl+End")
        toolbar.ToolbarItemsTest.click(self, self.run_, "Insert a table", names=("Insert a table",))
        sheet, origin = window.window_and_corner_of_size(self.run_, toolbar.SHEET_SIZE)
        self.assertIsNotNone(origin, "the item did not open the insert-table sheet")
        window.wait_for_keyboard(sheet, "the keyboard in the insert-table sheet")
        window.click_in_window(origin, toolbar.SHEET_SIZE, toolbar.INSERT_BUTTON, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, toolbar.SHEET_SIZE), "the sheet stayed open")
        self.run_.wait_until_still()

    def heading_and_body_typed(self):
        self.key("ctrl+End", "Return")
        self.type_text(HEADING)
        self.key("ctrl+1")
        self.key("End", "Return")
        self.type_text(BODY)

    def cross_reference_to_the_first_heading(self):
        self.key("End")
        _, corner = references.VirtualTargetsTest.open_dialog(self)
        window.click_in_window(corner, references.XREF_SIZE, references.row(0))
        window.click_in_window(corner, references.XREF_SIZE, references.INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, references.XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()

    def word_marked_in_the_quick_index(self):
        panel, _, _ = quick.QuickIndexTest.open_panel(self)
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", MARKED)
        self.assertEqual(quick.QuickIndexTest.field_text(self), MARKED)
        # Return in the word's field marks every occurrence.
        self.type("Return")
        quick.QuickIndexTest.close_panel(self, panel)

    def citation_pasted(self):
        citations.put_citation_on_clipboard(CITATION)
        self.key("ctrl+End", "Return", "ctrl+v")

    def equation_typed(self):
        self.key("ctrl+End")
        panel, origin = equations.EquationPanelTest.open_panel(
            self, lambda: equations.EquationPanelTest.insert_menu_equation(self), "Alt+I, E")
        equations.EquationPanelTest.type_tex(self, origin, TEX)
        xdotool("key", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, equations.PANEL_SIZE), "Return left the panel open")
        self.run_.wait_until_still()

    def word_replaced_throughout(self):
        self.key("ctrl+Home")
        hidden = self.run_.wait_until_still()
        self.key("ctrl+f")
        top = window.wait_for(lambda: find.strip_top(self.run_.geometry(), window.screenshot(), hidden),
                              "the find strip")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", FOUND)
        xdotool("key", "--clearmodifiers", "Tab")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", REPLACEMENT)
        titles = find.band_runs(self.run_.geometry(), self.run_.wait_until_still(), top)
        # Replace All, Replace & Find, Replace, Previous, Next, Done.
        self.assertEqual(len(titles), find.BAND_BUTTONS, f"the strip's buttons are not on the screen: {titles}")
        first, last, y = titles[0]
        xdotool("mousemove", str((first + last) // 2), str(y))
        window.drawn_after(find.window_box(self.run_), lambda: xdotool("click", "1"), "the replacements")
        xdotool("key", "--clearmodifiers", "Escape")
        self.run_.wait_until_still()

    def panes_split_and_zoomed(self):
        # From the top: a reopened pane shows the start of the text wherever
        # its caret stands (the window keeps no scroll of its own), so the
        # panes are left there for the reopened window to match. The caret
        # is in the new table, where Control+Home stays in its cell: Up
        # leaves the table first.
        self.key("ctrl+Home", "Up", "ctrl+Home")
        self.key("ctrl+alt+o")
        self.key("ctrl+alt+s")
        window.wait_for(lambda: len(self.page_areas()) == 2, "two panes after the split")
        self.key("ctrl+equal")
        self.key("ctrl+equal")

    def exported(self, name, path, ticks=()):
        exports.ExportTest.export(self, self.run_, name, path, ticks)

    def printed(self):
        """Printed by Control+P and Return in the print dialog: the PDF the
        test queue wrote, moved beside the exports."""
        before = os.listdir(self.printer.out)
        dialog, _ = printing.PrintTest.print_dialog(self)
        xdotool("key", "--clearmodifiers", "Return")
        found = self.printer.printed(before, timeout=window.PATIENCE)
        self.assertEqual(len(found), 1, "one job printed")
        window.windows_gone([dialog], "the print dialog to close")
        return shutil.move(found[0], os.path.join(self.dir, "printed.pdf"))

    # ---- what borrowed helpers ask of a test ----

    def others(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def preview_box(self, origin):
        return equations.EquationPanelTest.preview_box(self, origin)

    def type(self, *keys):
        quick.QuickIndexTest.type(self, *keys)

    def items(self, run, names=(), absent=()):
        return toolbar.ToolbarItemsTest.items(self, run, names, absent)

    def in_the_row(self, run, name):
        return toolbar.ToolbarItemsTest.in_the_row(self, run, name)

    def row_button(self, run, name):
        return toolbar.ToolbarItemsTest.row_button(self, run, name)

    def choose_from_the_overflow(self, run, name, then=None):
        return toolbar.ToolbarItemsTest.choose_from_the_overflow(self, run, name, then)

    def window_named(self, run, title, timeout=window.PATIENCE):
        return exports.ExportTest.window_named(self, run, title, timeout)

    def window_named_gone(self, run, title):
        return exports.ExportTest.window_named_gone(self, run, title)

    def open_panel(self, run, format_name):
        return exports.ExportTest.open_panel(self, run, format_name)

    def arrange_epub_setup(self, run):
        exports.ExportTest.arrange_epub_setup(self, run)

    def accessory(self, rect):
        return exports.ExportTest.accessory(self, rect)

    def tick(self, rect, row):
        exports.ExportTest.tick(self, rect, row)

    def save_in_panel(self, path):
        exports.ExportTest.save_in_panel(self, path)

    def dialog_of(self, title):
        return printing.PrintTest.dialog_of(self, title)

    origin_of = staticmethod(printing.PrintTest.origin_of)

    # ---- judging ----

    def page_areas(self):
        """The panes' page areas on the bus, without the bottom bar's style
        field (a text of one line)."""
        return [area for area in window_state.page_areas(self.run_.process.pid) if area[3] > 100]

    def assert_saved_as(self, model, what):
        xdotool("windowactivate", "--sync", self.run_.window)
        window.save_by_key(self.run_, self.document)
        self.maxDiff = None
        self.assertEqual(package_state(self.document), model, what)

    def settled_window(self):
        """The pages shown, the bus's page areas and the window's picture,
        each within the window, once it stands still."""
        x, y, w, h = window_state.screen_rect(self.run_.window)
        shot = self.run_.wait_until_still()
        pages = [(px - x, py - y, pw, ph) for px, py, pw, ph in window.find_pages(shot, self.run_)]
        areas = [(ax - x, ay - y, aw, ah) for ax, ay, aw, ah in self.page_areas()]
        return sorted(pages), areas, shot.crop((x, y, x + w, y + h))

    def test_a_whole_session_from_opening_to_reopening(self):
        self.run_ = window.Tarsin(self.document, self.home)
        model = package_state(self.document)
        self.assertEqual(model["index marks"], {})
        text = " ".join(model["paragraphs"])
        self.assertNotIn(FOUND, text)
        self.assertNotIn(MARKED, text)

        steps = [
            ("the first word a size larger in the palette", self.first_word_larger_in_the_palette,
             lambda m: m.update({"first word size": m["first word size"] + 1})),
            ("a heading by Control+1 and a paragraph under it", self.heading_and_body_typed,
             lambda m: m.update(paragraphs=m["paragraphs"] + [HEADING, BODY],
                                headings=m["headings"] + [("0", HEADING)])),
            ("a cross-reference to the first heading", self.cross_reference_to_the_first_heading,
             lambda m: m.update(references=m["references"] + [FIRST_HEADING_ID],
                                **{"heading targets": {FIRST_HEADING: FIRST_HEADING_ID}})),
            ("a word marked in the quick index", self.word_marked_in_the_quick_index,
             lambda m: m.update({"index marks": {MARKED: 1}})),
            ("a citation pasted", self.citation_pasted,
             lambda m: m.update(paragraphs=m["paragraphs"] + [""], citations=[CITATION])),
            ("an equation typed in its panel", self.equation_typed,
             lambda m: m.update(equations=[TEX])),
            ("a table from the toolbar", self.table_from_the_toolbar,
             lambda m: m.update(tables=m["tables"] + 1, paragraphs=m["paragraphs"] + [""])),
            ("a word replaced throughout", self.word_replaced_throughout,
             lambda m: m.update(paragraphs=[p.replace(FOUND, REPLACEMENT) for p in m["paragraphs"]])),
        ]
        for what, act, expect in steps:
            act()
            expect(model)
            self.assert_saved_as(model, what)

        self.panes_split_and_zoomed()
        files = {name: os.path.join(self.dir, f"Session.{name.lower()}") for name in ("EPUB", "DOCX", "PDF")}
        self.exported("EPUB", files["EPUB"])
        self.exported("DOCX", files["DOCX"])
        self.exported("PDF", files["PDF"], ticks=[exports.PDF_OUTLINE])
        printout = self.printed() if self.printer else None
        self.assert_saved_as(model, "saved with the panes split and zoomed")
        self.assertEqual(window_state.stored_zooms(self.document), [100, 150])
        left = self.settled_window()
        self.assertEqual(len(left[1]), 2, "two page areas on the bus")
        xdotool("windowactivate", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+q")
        self.assertEqual(self.run_.process.wait(timeout=window.PATIENCE), 0, "the program did not end cleanly")
        self.assertEqual(package_state(self.document), model, "quitting changed the package")

        self.run_ = window.Tarsin(self.document, self.home)
        again = self.settled_window()
        self.assertEqual(again[0], left[0], "the pages do not stand where they stood: panes, split or zoom differ")
        self.assertEqual(again[1], left[1], "the bus reads other page areas than were left")
        self.assertEqual(differences_but_carets(again[2], left[2]), [], "the window looks otherwise")
        self.run_.close()

        self.assert_exports_read(files, printout, model)

    def assert_exports_read(self, files, printout, model):
        check = subprocess.run(["java", "-jar", "/usr/share/java/epubcheck.jar", files["EPUB"]], capture_output=True,
                               text=True, timeout=300)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        with zipfile.ZipFile(files["EPUB"]) as book:
            # Its text as a reader shows it: the marks and links are tags.
            xhtml = "".join("".join(ElementTree.fromstring(book.read(n)).itertext())
                            for n in book.namelist() if n.endswith(".xhtml"))
        self.assertIn(HEADING, xhtml)
        self.assertIn(BODY.replace(FOUND, REPLACEMENT), xhtml)
        self.assertIn(CITATION, xhtml)

        docx_text, = exports.ExportTest.office_text(self, files["DOCX"])
        self.assertIn(HEADING, docx_text)
        self.assertIn(BODY.replace(FOUND, REPLACEMENT), docx_text)
        self.assertIn(CITATION, docx_text)
        self.assertIn("This page is written in English.", docx_text)
        with zipfile.ZipFile(files["DOCX"]) as document:
            notes = ElementTree.fromstring(document.read("word/footnotes.xml"))
            comments = ElementTree.fromstring(document.read("word/comments.xml"))
        self.assertIn("A footnote in English.", "".join(notes.itertext()))
        self.assertIn(COMMENT, "".join(comments.itertext()))

        pdf = printing.pdf_text(files["PDF"])
        self.assertIn(HEADING, pdf)
        self.assertIn(BODY.replace(FOUND, REPLACEMENT), pdf)
        outline = subprocess.run(["mutool", "show", files["PDF"], "outline"], check=True, capture_output=True,
                                 text=True).stdout
        titles = re.findall(r'"([^"]*)"', outline)
        expected = [title for _, title in model["headings"]]
        self.assertEqual([t for t in titles if any(e in t for e in expected)], titles, outline)
        self.assertTrue(titles and HEADING in titles[-1], outline)
        if printout:
            pages = printing.pdf_pages(files["PDF"])
            self.assertEqual(printing.pdf_pages(printout), pages, "the printout's pages")
            for page in range(1, pages + 1):
                printed = printing.pdf_text(printout, page, page)
                with self.subTest(printed_page=page):
                    if printed.strip():
                        self.assertEqual(printing.unexplained_text_differences(
                            printed, printing.pdf_text(files["PDF"], page, page)), [])
                    else:
                        # The printer's filters draw a page holding an
                        # equation's picture as one picture: it has ink.
                        self.assertTrue(printing.ink_columns(printout, page), "a blank page printed")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
