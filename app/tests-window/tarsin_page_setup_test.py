#!/usr/bin/python3
"""File > Page Setup, by keys only, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. Control+Shift+P opens the
panel over the sample; sides of 0, less than 0 and more than 200 inches are
refused with a message and change nothing; 6 x 9 in is chosen from the
list and saved. The preview's PDF of the saved package then has pages of
432 x 648 points, as has the DOCX export's page size (in twentieths of a
point). A5 is undone and redone as one step; a typed landscape Letter
turns the pages. In a document of three sections of pages, A5 landscape
set for the second section turns its pages alone, and is undone as one
step; Letter for the whole document then gives every page that paper.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_export_test as export  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PANEL = "Page Setup"
REFUSAL = "Paper Size"


class PageSetupTest(window.ManagedWindowTest):
    # The export test's runs, panels and exports, without its tests.
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")

    start = export.ExportTest.start
    window_named = export.ExportTest.window_named
    window_named_gone = export.ExportTest.window_named_gone
    open_panel = export.ExportTest.open_panel
    save_in_panel = export.ExportTest.save_in_panel
    export = export.ExportTest.export

    def open_panel_by_key(self, run):
        xdotool("windowfocus", "--sync", run.window)
        xdotool("key", "--clearmodifiers", "ctrl+shift+p")
        panel = self.window_named(run, PANEL)
        self.assertIsNotNone(panel, "Control+Shift+P opened no page setup panel")
        window.wait_for_keyboard(panel[0], "the keyboard in the page setup panel")
        return panel

    def type_width(self, text):
        """The width field, the second control, holds the text."""
        xdotool("key", "Tab")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "15", "--", text)

    def save(self, run):
        def press():
            xdotool("windowactivate", "--sync", run.window)
            xdotool("key", "--clearmodifiers", "ctrl+s")
        window.saved_by(self.sample, press)

    def page_shape(self, run, other_than=None):
        """The first page's size on screen, once it is not other_than."""
        found = []

        def drawn():
            pages = window.find_pages(run.wait_until_still(), run)
            found[:] = pages[:1]
            return bool(pages) and pages[0][2:] != other_than
        window.wait_for(drawn, "the pages drawn anew")
        return found[0][2:]

    def page_section_break(self, run):
        """Insert ▸ Break ▸ Page Section Break, by the menus' keys: the
        second item of the Break menu."""
        xdotool("windowfocus", "--sync", run.window)
        menu = window.open_menu("alt+i")
        sub = window.windows_after(lambda: xdotool("key", "b"), "the Break menu")
        xdotool("key", "Home")
        xdotool("key", "Down")
        xdotool("key", "Return")
        window.windows_gone(set(menu) | set(sub), "the menus to close")

    def preview_page_sizes(self):
        """The sizes of the preview's pages in order, in points."""
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([export.PREVIEW, self.sample, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], check=True, capture_output=True,
                              text=True).stdout
        os.remove(pdf)
        return [(round(float(w)), round(float(h)))
                for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info)]

    def preview_page_size(self):
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([export.PREVIEW, self.sample, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "9999", pdf], check=True, capture_output=True,
                              text=True).stdout
        os.remove(pdf)
        sizes = set(re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info))
        return {(round(float(w)), round(float(h))) for w, h in sizes}

    def test_paper_size_set_by_keys_reaches_the_preview_and_the_docx_and_undoes_as_one_step(self):
        run = self.start()
        try:
            self.assertEqual(self.preview_page_size(), {(595, 842)}, "the sample starts on A4")
            # Out of bounds: each refused with one message, the panel left open.
            for bad in ("0", "-3", "250", "six"):
                panel = self.open_panel_by_key(run)
                self.type_width(bad)
                xdotool("key", "Return")
                refusal = self.window_named(run, REFUSAL)
                self.assertIsNotNone(refusal, f"a width of {bad} in was not refused")
                xdotool("key", "Return")
                self.assertTrue(self.window_named_gone(run, REFUSAL), "the message stayed")
                self.assertIsNotNone(self.window_named(run, PANEL, timeout=0), "the panel closed on a refusal")
                xdotool("key", "Escape")
                self.assertTrue(self.window_named_gone(run, PANEL), "Escape left the panel open")
            self.save(run)
            self.assertEqual(self.preview_page_size(), {(595, 842)}, "a refused size changed the paper")

            # 6 x 9 in from the list: its first letter picks it.
            self.open_panel_by_key(run)
            xdotool("key", "6")
            xdotool("key", "Return")
            self.assertTrue(self.window_named_gone(run, PANEL), "Return left the panel open")
            self.save(run)
            self.assertEqual(self.preview_page_size(), {(432, 648)})
            docx = os.path.join(self.dir, "Sample.docx")
            self.export(run, "DOCX", docx)
            with zipfile.ZipFile(docx) as package:
                document = package.read("word/document.xml").decode("utf-8")
            sizes = {(re.search(r"w:w=[\"'](\d+)", e).group(1), re.search(r"w:h=[\"'](\d+)", e).group(1))
                     for e in re.findall(r"<w:pgSz\b[^>]*>", document)}
            self.assertEqual(sizes, {("8640", "12960")}, "the DOCX sections' page size, in twips")

            # A save empties the undo history: the step is undone and redone
            # before the next, judged by the pages the window draws.
            xdotool("windowactivate", "--sync", run.window)
            nine = self.page_shape(run)
            self.open_panel_by_key(run)
            # A3, A4, A5.
            xdotool("key", "Home")
            xdotool("key", "Down")
            xdotool("key", "Down")
            xdotool("key", "Return")
            self.assertTrue(self.window_named_gone(run, PANEL), "Return left the panel open")
            a5 = self.page_shape(run, other_than=nine)
            xdotool("windowactivate", "--sync", run.window)
            xdotool("key", "--clearmodifiers", "ctrl+z")
            self.assertEqual(self.page_shape(run, other_than=a5), nine, "one Control+Z gives 6 x 9 in back")
            xdotool("key", "--clearmodifiers", "ctrl+shift+z")
            self.assertEqual(self.page_shape(run, other_than=nine), a5, "redone")
            self.save(run)
            self.assertEqual(self.preview_page_size(), {(420, 595)}, "A5")

            # A typed Letter, turned: the sides follow the orientation.
            self.open_panel_by_key(run)
            self.type_width("8.5")
            xdotool("key", "Tab")
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", "15", "11")
            # The orientation list, then Landscape.
            xdotool("key", "Tab")
            xdotool("key", "End")
            xdotool("key", "Return")
            self.assertTrue(self.window_named_gone(run, PANEL), "Return left the panel open")
            self.save(run)
            self.assertEqual(self.preview_page_size(), {(792, 612)}, "landscape Letter")
        finally:
            run.close()

    def test_a_section_takes_its_own_paper_and_the_whole_document_one_for_all(self):
        run = self.start()
        try:
            # Two page section breaks at the end: the sample, "Two" and
            # "Three" are three sections of pages.
            run.key("ctrl+End")
            self.page_section_break(run)
            xdotool("type", "--delay", "30", "Two")
            self.page_section_break(run)
            xdotool("type", "--delay", "30", "Three")
            self.save(run)
            before = self.preview_page_sizes()
            self.assertEqual(set(before), {(595, 842)})
            self.assertTrue(window.main_text(self.sample).endswith("TwoThree"))

            # The caret up in "Two" (the paragraphs after the Arabic page are
            # right to left, so Up rather than Left): A5 (A3, A4, A5),
            # landscape, for this section, which the panel offers first.
            run.key("Up")
            self.open_panel_by_key(run)
            xdotool("key", "Home")
            xdotool("key", "Down")
            xdotool("key", "Down")
            for _ in range(3):
                xdotool("key", "Tab")
            xdotool("key", "End")
            xdotool("key", "Return")
            self.assertTrue(self.window_named_gone(run, PANEL), "Return left the panel open")
            self.save(run)
            self.assertEqual(self.preview_page_sizes(), before[:-2] + [(595, 420), (595, 842)],
                             "the second section alone on A5 landscape")
            docx = os.path.join(self.dir, "Sections.docx")
            self.export(run, "DOCX", docx)
            with zipfile.ZipFile(docx) as package:
                document = package.read("word/document.xml").decode("utf-8")
            sizes = [(re.search(r"w:w=[\"'](\d+)", e).group(1), re.search(r"w:h=[\"'](\d+)", e).group(1))
                     for e in re.findall(r"<w:pgSz\b[^>]*>", document)]
            self.assertEqual(sizes, [("11900", "16840"), ("11900", "8400"), ("11900", "16840")],
                             "the DOCX sections' page sizes, in twips")

            # One Control+Z gives the section the document's paper back.
            xdotool("windowactivate", "--sync", run.window)
            xdotool("key", "--clearmodifiers", "ctrl+z")
            self.save(run)
            self.assertEqual(self.preview_page_sizes(), before, "one undo restores the section's paper")
            xdotool("windowactivate", "--sync", run.window)
            xdotool("key", "--clearmodifiers", "ctrl+shift+z")
            self.save(run)
            self.assertEqual(self.preview_page_sizes()[-2], (595, 420), "redone")

            # The panel shows the section's A5 landscape; portrait Letter for
            # the whole document: every page, the turned section's too.
            self.open_panel_by_key(run)
            xdotool("key", "l")
            for _ in range(3):
                xdotool("key", "Tab")
            xdotool("key", "Home")
            xdotool("key", "Tab")
            xdotool("key", "End")
            xdotool("key", "Return")
            self.assertTrue(self.window_named_gone(run, PANEL), "Return left the panel open")
            self.save(run)
            self.assertEqual(set(self.preview_page_sizes()), {(612, 792)}, "Letter on every page")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, export.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
