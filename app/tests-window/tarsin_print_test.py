#!/usr/bin/python3
"""Printing from tarsin's window under a real X server, as a person prints:
File ▸ Print by Control+P, the desktop's print dialog answered by keys
(the page range typed, pages per sheet chosen), Return. The printer is a
test printer of our own: a CUPS server started for the test, on a socket in
its folder, whose one queue writes PDF files (cups-pdf). The printed PDF's
text must be tarsin-preview's PDF text of the same pages.

The test is skipped, saying why, where no CUPS server can be started here.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import glob
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_pdf_marks as marks  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = None
CUPSD = shutil.which("cupsd") or "/usr/sbin/cupsd"
PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
BACKEND = "/usr/lib/cups/backend/cups-pdf"
# Places in the print dialog with its options shown, from its top left
# corner: the "Pages from" button and its two fields.
PAGES_FROM_BUTTON = (38, 238)
PAGES_FROM_FIELD = (138, 239)
PAGES_TO_FIELD = (194, 239)
# The dialog's "Document" tab, our own options, and its "Print markers"
# check box once it shows.
DOCUMENT_TAB = (183, 147)
PRINT_MARKERS_CHECKBOX = (32, 186)
# The sample's first word, marked by the test, and the marker.
MARKED_WORD = "Tarsin"
MARKER = 1
# The place of the "Pages per sheet" pop-up on the Page tab of the
# printer's properties dialog, from its top left corner.
PAGES_PER_SHEET_POPUP = (227, 474)
# cups-pdf reads a queue's own settings from the system's CUPS folder only.
CUPS_PDF_SETTINGS = "/etc/cups"


def whole_screen():
    return (0, 0) + window.screenshot().size


class TestPrinter:
    """A CUPS server of the test's own with one queue that writes PDF files
    into a folder; its settings file in the system's folder is removed with
    it."""

    def __init__(self, root):
        self.root = root
        self.queue = f"TarsinTest{os.getpid()}"
        self.out = os.path.join(root, "out")
        self.socket = os.path.join(root, "cups.sock")
        for name in ("etc", "spool", "tmp", "cache", "state", "log", "out"):
            os.makedirs(os.path.join(root, name), exist_ok=True)
        os.chmod(os.path.join(root, "tmp"), 0o1777)
        with open(os.path.join(root, "cupsd.conf"), "w") as f:
            f.write(f"Listen {self.socket}\nBrowsing Off\nLogLevel warn\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        with open(os.path.join(root, "cups-files.conf"), "w") as f:
            f.write("".join(f"{key} {os.path.join(root, value)}\n" for key, value in
                            (("ServerRoot", "etc"), ("RequestRoot", "spool"), ("TempDir", "tmp"), ("CacheDir", "cache"),
                             ("StateDir", "state"), ("ErrorLog", "log/error_log"), ("AccessLog", "log/access_log"),
                             ("PageLog", "log/page_log"))) + "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                    "SystemGroup root\n")
        self.settings = os.path.join(CUPS_PDF_SETTINGS, f"cups-pdf-{self.queue}.conf")
        with open(self.settings, "w") as f:
            f.write(f"Out {self.out}\nAnonDirName {self.out}\nLabel 0\nGrp root\n")
        self.server = subprocess.Popen([CUPSD, "-f", "-c", os.path.join(root, "cupsd.conf"),
                                        "-s", os.path.join(root, "cups-files.conf")],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not os.path.exists(self.socket):
            time.sleep(0.1)
        subprocess.run(["lpadmin", "-h", self.socket, "-p", self.queue, "-E", "-v", f"cups-pdf:/{self.queue}",
                        "-P", PPD], check=True, capture_output=True, timeout=30)
        # The queue turns PDF into PostScript for its driver through Cairo,
        # which keeps the text as text (ghostscript, the default, draws it as
        # shapes, and pdftotext would read nothing back).
        subprocess.run(["lpadmin", "-h", self.socket, "-p", self.queue, "-o", "pdftops-renderer-default=pdftocairo"],
                       check=True, capture_output=True, timeout=30)
        subprocess.run(["lpadmin", "-h", self.socket, "-d", self.queue], check=True, capture_output=True, timeout=30)

    def printed(self, before, timeout=60):
        """The PDF files the queue wrote since `before` (a list of names)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [p for p in glob.glob(os.path.join(self.out, "*.pdf")) if os.path.basename(p) not in before]
            # Written whole once ghostscript ends: then the file reads.
            if found and all(subprocess.run(["pdfinfo", p], capture_output=True).returncode == 0 for p in found):
                return found
            time.sleep(0.3)
        return []

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=20)
        os.remove(self.settings)


def cups_missing():
    for path in (CUPSD, PPD, BACKEND, shutil.which("lpadmin") or "/nonexistent"):
        if not os.path.exists(path):
            return f"{path} is not installed (Debian's cups and printer-driver-cups-pdf)"
    if not os.access(CUPS_PDF_SETTINGS, os.W_OK):
        return f"{CUPS_PDF_SETTINGS} cannot be written for the test queue's settings"
    return None


def pdf_text(path, first=None, last=None):
    pages = (["-f", str(first), "-l", str(last)] if first else [])
    return subprocess.run(["pdftotext", *pages, path, "-"], check=True, capture_output=True).stdout.decode()


def is_arabic(c):
    return "\u0600" <= c <= "\u06ff" or "\ufb50" <= c <= "\ufeff"


def unexplained_text_differences(printed, reference):
    """The lines of the printed text that differ from the reference's. The
    printer's PostScript keeps no record of what an Arabic ligature or
    joined form stands for, so Arabic comes back with letters missing or
    changed, and pdftotext may cut such a line in two where the lost
    letters leave a gap: each run of Arabic lines need only stand where the
    reference has one and be Arabic still. Every other line, and the count
    of lines outside Arabic, must be equal."""
    def runs(text):
        lines = []
        for line in text.splitlines():
            arabic = any(map(is_arabic, line))
            if arabic and lines and lines[-1] == "<Arabic>":
                continue
            lines.append("<Arabic>" if arabic else line)
        return lines
    a, b = runs(printed), runs(reference)
    if len(a) != len(b):
        return [("line count", len(a), len(b))]
    return [(i, x, y) for i, (x, y) in enumerate(zip(a, b)) if x != y]


def placed_words(path, page):
    """The words of the page with letters, none Arabic, as pdftotext places
    them, each with the middle of its height; and the page's height. (Digits
    amid Arabic come back split where its letters came back changed, see
    above.)"""
    xml = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), path, "-"],
                         check=True, capture_output=True, text=True).stdout
    height = float(re.search(r'<page width="[^"]+" height="([^"]+)"', xml).group(1))
    words = [((float(top) + float(bottom)) / 2, html.unescape(word)) for top, bottom, word in
             re.findall(r'<word [^>]*yMin="([^"]+)"[^>]*yMax="([^"]+)"[^>]*>([^<]*)</word>', xml)]
    return [(y, w) for y, w in words if any(c.isalpha() for c in w) and not any(map(is_arabic, w))], height


def page_words(path, page):
    return sorted(w for _, w in placed_words(path, page)[0])


def sheet_half_words(path, sheet):
    """The words of a sheet printed two pages to the sheet, by the half of
    the sheet they stand in (each page turned a quarter, one above the
    other): the top half's and the bottom half's, sorted."""
    words, height = placed_words(path, sheet)
    return [sorted(w for y, w in words if (y > height / 2) == lower) for lower in (False, True)]


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
    return int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))


def ink_columns(path, page):
    """The columns of the page (as fractions of its width) holding ink, drawn
    by pdftoppm at 50 dpi, from the left."""
    from PIL import Image
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["pdftoppm", "-r", "50", "-f", str(page), "-l", str(page), "-singlefile", "-png", path,
                        os.path.join(folder, "page")], check=True)
        image = Image.open(os.path.join(folder, "page.png")).convert("L")
        width, height = image.size
        px = image.load()
        return [x / width for x in range(width) if any(px[x, y] < 160 for y in range(height))]


def ink_left_edge(path, page):
    return ink_columns(path, page)[0]


@unittest.skipIf(cups_missing(), cups_missing() or "")
class PrintTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="tarsin-cups-")
        os.chmod(cls.root, 0o755)
        cls.printer = TestPrinter(cls.root)
        os.environ["CUPS_SERVER"] = cls.printer.socket
        cls.manager = window.start_window_manager()
        cls.dir = tempfile.mkdtemp()
        cls.sample = window.sample_copy(cls.dir, "Sample.tarsin")
        cls.reference = os.path.join(cls.dir, "preview.pdf")
        subprocess.run([PREVIEW, cls.sample, cls.reference], check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.page_count = pdf_pages(cls.reference)

    @classmethod
    def tearDownClass(cls):
        cls.manager.kill()
        cls.manager.wait()
        cls.printer.close()
        shutil.rmtree(cls.root, True)
        shutil.rmtree(cls.dir, True)

    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        self.run_ = Tarsin(self.sample, tempfile.mkdtemp(dir=self.dir))

    def tearDown(self):
        self.run_.close()

    def dialog_of(self, title):
        """The id of the program's visible window whose name starts with the
        title, once it shows."""
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            for found in window.program_windows(self.run_.process.pid):
                name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True, text=True).stdout
                if name.startswith(title):
                    # Once it has drawn what it shows.
                    window.still_region(whole_screen())
                    return found
            time.sleep(0.2)
        self.fail(f"the {title} dialog did not open")

    @staticmethod
    def origin_of(found):
        info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
        values = dict((k.strip(), v.strip()) for k, v in
                      (line.split(":", 1) for line in info.splitlines() if ":" in line))
        return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])

    def print_dialog(self):
        """The print dialog by Control+P, with its options shown (Alt+O):
        its id and client rectangle."""
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+p")
        found = self.dialog_of("Print")
        xdotool("windowfocus", "--sync", found)
        # Alt+O shows the dialog's options page, not a menu: nothing to wait for
        # but its drawing.
        window.drawn_after(whole_screen(), lambda: xdotool("key", "--clearmodifiers", "alt+o"), "the options page")
        return found, self.origin_of(found)

    def choose_pages_per_sheet(self, steps):
        """Properties (Alt+R), then the pages-per-sheet pop-up moved down by
        the steps from "1 (1x1)", then OK by Return."""
        xdotool("key", "--clearmodifiers", "alt+r")
        properties = self.dialog_of("Printer Properties")
        xdotool("windowfocus", "--sync", properties)
        origin = self.origin_of(properties)
        popup = window.windows_after(lambda: self.click(origin, PAGES_PER_SHEET_POPUP), "the pages-per-sheet list")
        # The delay is a typist's, between two keys.
        xdotool("key", "--clearmodifiers", "--delay", "200", *["Down"] * steps, "Return")
        window.windows_gone(popup, "the pages-per-sheet list to close")
        # OK, the dialog's default button (it moves with the screen's size).
        xdotool("key", "--clearmodifiers", "Return")
        window.windows_gone([properties], "the printer properties to close")

    def click(self, origin, offset):
        """A click at the offset into a window at the origin: the keys typed
        next reach the window after it."""
        xdotool("mousemove", str(origin[0] + offset[0]), str(origin[1] + offset[1]))
        xdotool("click", "1")

    def print_with(self, first=None, last=None, per_sheet_steps=0, toggle_markers=False):
        """Prints through the dialog: all pages, or the range typed into
        "Pages from … to …" after its button was clicked; the pages per
        sheet moved down by the steps in the printer's properties; "Print
        markers" clicked on its tab when asked."""
        before = [os.path.basename(p) for p in glob.glob(os.path.join(self.printer.out, "*.pdf"))]
        dialog, origin = self.print_dialog()
        if toggle_markers:
            window.drawn_after(whole_screen(), lambda: self.click(origin, DOCUMENT_TAB), "the Document tab")
            window.drawn_after(whole_screen(), lambda: self.click(origin, PRINT_MARKERS_CHECKBOX),
                               "the Print markers check box")
        if per_sheet_steps:
            self.choose_pages_per_sheet(per_sheet_steps)
            xdotool("windowfocus", "--sync", dialog)
        if first is not None:
            self.click(origin, PAGES_FROM_BUTTON)
            for field, value in ((PAGES_FROM_FIELD, first), (PAGES_TO_FIELD, last)):
                self.click(origin, field)
                xdotool("key", "--clearmodifiers", "ctrl+a")
                xdotool("type", "--delay", "40", str(value))
        xdotool("key", "--clearmodifiers", "Return")
        printed = self.printer.printed(before)
        self.assertEqual(len(printed), 1, "one job printed")
        return printed[0]

    def test_all_pages_print_as_the_preview_draws_them(self):
        printed = self.print_with()
        self.assertEqual(pdf_pages(printed), self.page_count)
        self.assertEqual(unexplained_text_differences(pdf_text(printed), pdf_text(self.reference)), [])

    def test_a_range_prints_those_pages_and_a_range_past_the_end_stops_at_the_last(self):
        last = self.page_count
        for name, first, to, expected in (("pages 2 to 3", 2, 3, (2, 3)), ("past the end", 2, last + 5, (2, last))):
            with self.subTest(name):
                printed = self.print_with(first, to)
                self.assertEqual(pdf_pages(printed), expected[1] - expected[0] + 1)
                self.assertEqual(unexplained_text_differences(pdf_text(printed), pdf_text(self.reference, *expected)), [])

    def test_a_marked_word_prints_in_its_colour_only_while_print_markers_is_ticked(self):
        """The first word marked by the marker key, printed with "Print
        markers" ticked on the dialog's Document tab, then printed again
        with it unticked (the dialog shows what the document kept): the
        first printout fills the word's box with the marker's colour, the
        second leaves it white, and the next word is plain in both."""
        self.run_.key("ctrl+Home")
        self.run_.key(*["shift+Right"] * len(MARKED_WORD))
        xdotool("key", "--clearmodifiers", f"ctrl+super+{MARKER}")
        printed = {}
        for ticked in (True, False):
            printed[ticked] = self.print_with(toggle_markers=True)
        scratch = os.path.join(self.dir, "printed-page")
        marked = marks.box_pixels(printed[True], 1, MARKED_WORD, scratch)
        plain = marks.box_pixels(printed[False], 1, MARKED_WORD, scratch)
        self.assertIsNotNone(marked, "the word is on the first printed page")
        self.assertIsNotNone(plain, "the word is on the first printed page")
        colour = marks.fill_colour(marked)
        self.assertIsNotNone(colour, "no colour fills the marked word")
        self.assertGreater(marks.share_in_colour(marked, colour), 0.4, colour)
        self.assertLess(marks.share_in_colour(plain, colour), 0.05, colour)
        self.assertLess(marks.share_in_colour(marks.box_pixels(printed[True], 1, "sample", scratch), colour), 0.05)

    def test_with_the_annotations_pane_shown_the_comments_print_beside_their_page(self):
        # The sample with its annotations pane shown, as the window keeps it.
        self.run_.close()
        shown = os.path.join(self.dir, "Shown.tarsin")
        with zipfile.ZipFile(self.sample) as package:
            parts = {name: package.read(name) for name in package.namelist()}
        xml = parts["main.xml"].decode()
        self.assertIn("<annotations-pane-visible value='no'/>", xml)
        parts["main.xml"] = xml.replace("<annotations-pane-visible value='no'/>",
                                        "<annotations-pane-visible value='yes'/>").encode()
        with zipfile.ZipFile(shown, "w", zipfile.ZIP_DEFLATED) as package:
            for name, data in parts.items():
                package.writestr(name, data)
        self.run_ = Tarsin(shown, tempfile.mkdtemp(dir=self.dir))
        # Page 2 holds the comment "A comment on these words." and the
        # tracked change; the pane of their bubbles stands left of the page.
        printed = self.print_with(2, 2)
        self.assertEqual(pdf_pages(printed), 1)
        xml = subprocess.run(["pdftotext", "-bbox", printed, "-"], check=True, capture_output=True, text=True).stdout
        words = re.findall(r'<word xMin="([^"]+)"[^>]*>([^<]*)</word>', xml)
        if words:
            lefts = {}
            for left, word in words:
                lefts.setdefault(html.unescape(word), []).append(float(left))
            body = min(lefts.get("This", [0]))
            self.assertTrue(any(left < body for left in lefts.get("comment", [])),
                            f"no comment text left of the page's text: {lefts.get('comment')} against {body}")
            return
        # The printer's filters drew the sheet as one picture (the bubbles'
        # shading is transparent): judged by its ink, the bubbles print in
        # the left margin, where the page alone prints nothing, and the
        # page's text starts right of them.
        self.assertGreater(ink_left_edge(self.reference, 2), 0.08, "the page alone has ink in its left margin")
        columns = ink_columns(printed, 1)
        self.assertLess(columns[0], 0.08, "nothing printed in the margin left of the page")
        self.assertTrue(any(b - a > 0.02 for a, b in zip(columns, columns[1:]) if a < 0.45),
                        "no gap between the bubbles and the page's text")

    def test_two_pages_per_sheet_print_every_page_on_half_the_sheets(self):
        printed = self.print_with(per_sheet_steps=1)
        sheets = pdf_pages(printed)
        self.assertEqual(sheets, (self.page_count + 1) // 2)
        for sheet in range(1, sheets + 1):
            pages = [page_words(self.reference, page) for page in (2 * sheet - 1, 2 * sheet) if page <= self.page_count]
            halves = [half for half in sheet_half_words(printed, sheet) if half or len(pages) == 2]
            with self.subTest(sheet=sheet):
                self.assertIn(halves, (pages, pages[::-1]))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
