#!/usr/bin/python3
"""The page style editor as a person meets it under a real X server, with a
window manager. In the sample, the Page Style menu's Edit key
(Control+Alt+Shift+A) opens the editor of the page style at the caret.

First a change is cancelled: the top margin line of the page picture is
dragged down and Escape closes the editor; after a letter typed into the
text and a save, the page style in the saved package is byte for byte what
it was. Then the left margin line is dragged right by 20 pixels and moved
three more points with the Right arrow, and Save closes the editor. The
saved package's style holds the new left margin (the drag at the picture's
scale, plus 3), every page of tarsin-preview's PDF keeps its paper
(pdfinfo) while the text starts that much further right (pdftotext -bbox),
and so does the office suite's PDF of our DOCX export. One Undo in the
document then gives the style its margin back.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview and tarsin-export; the
editor keeps the layout its geometry below describes.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = EXPORT = None
EDITOR_SIZE = (640, 480)
# The page picture, from the editor's bottom left corner (x, y, width,
# height), and the room it leaves round the paper.
PICTURE = (20, 56, 350, 370)
PICTURE_INSET = 14
EDITOR_SAVE = (535, 14, 85, 24)
# The sample's page style: 90 points above and below, 72 at the sides.
TOP, LEFT = 90, 72


def page_style(path):
    """The bytes of the saved package's page style element."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml")
    found = re.findall(rb"<page-style ref=.*?</page-style>", xml, re.S)
    assert len(found) == 1, f"{len(found)} page styles"
    return found[0]


def style_margin(path, name):
    return float(re.search(rb"<%s value='([-\d.]+)'" % name.encode(), page_style(path)).group(1))


def pdf_pages(pdf):
    """Each page's size (pdfinfo) and the left and right edges of its words
    (pdftotext -bbox), none for a page without words."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "999", pdf], capture_output=True, text=True, check=True).stdout
    sizes = [(float(w), float(h)) for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)", info)]
    edges = []
    for page in range(1, len(sizes) + 1):
        words = paragraph.words_on_page(pdf, page)
        edges.append((min(w[1] for w in words), max(w[3] for w in words)) if words else None)
    return sizes, edges


def preview_pdf(document, folder, name):
    pdf = os.path.join(folder, name + ".pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return pdf


def office_pdf(document, folder, name):
    """The office suite's PDF of our DOCX export of the document."""
    docx = os.path.join(folder, name + ".docx")
    subprocess.run([EXPORT, document, docx, "--format", "docx"], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    out = os.path.join(folder, "office-" + name)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(folder, "office-profile"), "--headless",
                    "--convert-to", "pdf", "--outdir", out, docx],
                   check=True, capture_output=True, env=dict(os.environ, HOME=folder))
    return os.path.join(out, name + ".pdf")


class PictureGeometry:
    """Where the picture draws the paper and the text area of a page of the
    paper's size with the margins, as the widget places them."""

    def __init__(self, paper, top, bottom, left, right):
        width, height = paper
        x, y, w, h = PICTURE
        scale = max(0.01, min((w - 2 * PICTURE_INSET) / width, (h - 2 * PICTURE_INSET) / height))
        pw, ph = int(width * scale), int(height * scale)
        px, py = int(x + (w - pw) / 2), int(y + (h - ph) / 2)
        self.sx, self.sy = pw / width, ph / height
        self.left = round(px + self.sx * left)
        self.bottom = round(py + self.sy * bottom)
        self.right = round(px + self.sx * (width - right))
        self.top = round(py + self.sy * (height - top))

    def left_grip(self):
        """The middle of the left margin line's grip, from the editor's bottom left."""
        return self.left + 0.5, self.bottom + 0.5 + (self.top - self.bottom - 1) / 2

    def top_grip(self):
        return self.left + 0.5 + (self.right - self.left - 1) / 2, self.top - 0.5


class PageStyleEditorTest(window.ManagedWindowTest, window.SampleWindowTest):

    def prepare_home(self, home):
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder, exist_ok=True)
        # Points as the unit: an arrow moves a line by one point.
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="false"\nvxdefaultUnits=0\n')
        window.pin_settings(home)

    def open_editor(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+alt+shift+a")
        editor, origin = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Control+Alt+Shift+A showed no page style editor")
        return editor, origin

    def drag(self, origin, grip, dx, dy):
        """Drags the grip (from the editor's bottom left) by (dx, dy) screen
        pixels, back once the picture has drawn the line at its new place."""
        start = (origin[0] + int(grip[0]), origin[1] + EDITOR_SIZE[1] - int(grip[1]))
        box = (origin[0] + PICTURE[0], origin[1] + EDITOR_SIZE[1] - PICTURE[1] - PICTURE[3],
               origin[0] + PICTURE[0] + PICTURE[2], origin[1] + EDITOR_SIZE[1] - PICTURE[1])
        before = window.screenshot().crop(box)
        window.press_and_drag(start, (start[0] + dx, start[1] + dy))
        xdotool("mousemove", str(start[0] + dx), str(start[1] + dy))
        xdotool("mouseup", "1")
        window.region_changed(box, before, "the margin line drawn at its new place")

    def test_a_dragged_and_stepped_margin_reaches_the_pages_and_cancel_leaves_the_style(self):
        original = page_style(self.document)
        sizes, lefts = pdf_pages(preview_pdf(self.document, self.dir, "before"))
        self.assertTrue(sizes and lefts[0] is not None, "pages with text in the preview")
        paper = sizes[0]
        geometry = PictureGeometry(paper, TOP, TOP, LEFT, LEFT)

        # Cancel: the top line dragged, Escape; the style stays as it was.
        editor, origin = self.open_editor()
        self.drag(origin, geometry.top_grip(), 0, 30)
        xdotool("key", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Escape left the editor open")
        xdotool("windowfocus", "--sync", self.run_.window)
        window.click_first_line(self.run_)
        xdotool("key", "--clearmodifiers", "x")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(page_style(self.document), original)

        # OK: the left line 20 pixels to the right, then three points more.
        editor, origin = self.open_editor()
        self.drag(origin, geometry.left_grip(), 20, 0)
        # A point is less than a pixel of the picture: nothing to wait for on
        # the screen. Keys and the click reach the editor in their order.
        for _ in range(3):
            xdotool("key", "Right")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)

        left = style_margin(self.document, "inner-margin")
        dragged = 20 / geometry.sx
        # The line stands on whole pixels of the picture: the grip may start
        # up to a pixel from the exact margin, and a pixel is 1 / scale points.
        self.assertAlmostEqual(left, LEFT + dragged + 3, delta=1 / geometry.sx + 1)
        self.assertEqual(style_margin(self.document, "outer-margin"), LEFT)
        self.assertEqual(style_margin(self.document, "top-margin"), TOP)

        after_sizes, after_edges = pdf_pages(preview_pdf(self.document, self.dir, "after"))
        self.assertEqual(after_sizes, sizes, "every page keeps its paper")
        for page, (was, now) in enumerate(zip(lefts, after_edges), start=1):
            if was is None or now is None:
                continue
            # Every word stands in the narrower text area; pages whose lines
            # started at the left margin (the left-to-right ones) start at the new one.
            self.assertGreaterEqual(now[0], left - 0.6, f"page {page}")
            self.assertLessEqual(now[1], paper[0] - LEFT + 0.6, f"page {page}")
            if abs(was[0] - LEFT) < 0.6:
                self.assertAlmostEqual(now[0], left, delta=0.6, msg=f"page {page}")
        self.assertAlmostEqual(after_edges[0][0], left, delta=0.6, msg="the first page starts at the new margin")

        # The office suite's PDF of our DOCX: its first page's text starts at the new
        # margin too, within the 1.6 points it differs from ours at each edge of the sample.
        _, office_edges = pdf_pages(office_pdf(self.document, self.dir, "after"))
        self.assertTrue(office_edges and office_edges[0] is not None, "text in the office suite's PDF")
        self.assertAlmostEqual(office_edges[0][0], left, delta=1.6)

        # The editor's Save was one step of the document's undo: one Undo gives the style back.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(style_margin(self.document, "inner-margin"), LEFT)

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, EXPORT = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
