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

Then the header and footer heights and the page colour, a table of cases
each made as a person makes it (the header switched on and 60 typed, the
footer switched on, 40 typed and its stepper clicked up twice, red picked
in the page colour's popover): made and cancelled they leave the style byte
for byte while the picture showed the red page; made and saved, the package
holds each field, the preview's text starts under the header and ends
above the footer, every page's corner is red, and one Undo gives the whole
style back. The colour well in the paper's inner bottom corner does the
same for the page colour: red picked in its popover shows in the picture,
and Save gives every page of the preview a red corner.

Last, the header's band edge in the picture: dragged 30 pixels down and
stepped 3 points with the Down arrow it sets the header's height (the
preview's text starts under it); a double click gives it the height its
text needs, automatic, as the pages measure it; and a drag back to within
2 pixels of that height snaps to it.

And the background image: a text file named .png, chosen in the open
panel, is refused with an alert and the picture stays without an image; a
blue PNG is shown in the middle of the picture, and at the opacity typed
(50) the picture and the middle of every page of the preview are light
blue; the package keeps the image at that opacity, and one Undo gives the
style back.

And a picture file dropped on the paper by another program: a text file
named .png is refused by the drag itself, a PNG cut short is refused with
an alert, and neither gives the picture an image; held over the paper, a
green PNG's drag tints it and the empty image well says a release adds
the image; released, it becomes the page's image, centred; at 50 typed into the opacity field a blue PNG dropped
over it takes its place at that opacity, light blue in the picture and in
the middle of every page of the preview.

The empty image well in the middle of the paper: no caption away from the
pointer, one under it, drawn darker while pressed; released over it, the
open panel asks for the file, and the blue PNG chosen shows. Then by keys:
with the image selected, Tab puts a focus ring round its first button and
then its second, whose Return opens the inspector; back in the editor,
Shift+Tab returns to the first, whose Space removes the image.

Last, the image inspector: a click on the dropped image selects it and
shows its two buttons under it; the second opens the inspector over the
image, whose opacity slider dragged to its left end leaves the paper white,
and 50 typed into its opacity field gives light blue in the picture, the
package and the preview's pages. The first button then takes the image away.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview, tarsin-export and
tarsin-drag-source; the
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
from PIL import ImageChops  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = EXPORT = DRAG_SOURCE = None
EDITOR_SIZE = (640, 480)
# The page picture, from the editor's bottom left corner (x, y, width,
# height), and the room it leaves round the paper.
PICTURE = (20, 56, 350, 370)
PICTURE_INSET = 14
EDITOR_SAVE = (535, 14, 85, 24)
# The controls of the kind of page shown (All Pages here), from the editor's
# bottom left: the header and footer switches with their height fields and
# steppers, and the page colour's picker.
HEADER_SWITCH = (402, 308, 84, 22)
HEADER_HEIGHT = (490, 308, 64, 22)
FOOTER_SWITCH = (402, 281, 84, 22)
FOOTER_HEIGHT = (490, 281, 64, 22)
FOOTER_STEPPER = (555, 281, 13, 22)
PAGE_COLOUR = (402, 254, 201, 22)
IMAGE_SWITCH = (402, 227, 64, 22)
IMAGE_OPACITY = (536, 200, 44, 22)
OPEN_PANEL = "Background Image"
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


def is_blue(rgb):
    return rgb[2] > 200 and rgb[0] < 60 and rgb[1] < 60


def is_green(rgb):
    return rgb[1] > 200 and rgb[0] < 60 and rgb[2] < 60


def is_light_blue(rgb):
    """Blue at half opacity over white."""
    return rgb[2] > 200 and 100 < rgb[0] < 160 and 100 < rgb[1] < 160


def share(picture, box, test):
    """The share of the box's pixels that pass the test."""
    x0, y0, x1, y1 = box
    passed = sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(picture.getpixel((x, y))))
    return passed / ((x1 - x0) * (y1 - y0))


def is_red(rgb):
    return rgb[0] > 180 and rgb[1] < 90 and rgb[2] < 90


def spread_part(path, name):
    """The text of one field of the style's all-pages part."""
    odd = re.search(rb"<odd-attributes.*?</odd-attributes>", page_style(path), re.S).group(0)
    return re.search(rb"<%s[ >/].*?(?:/>|</%s>)" % (name.encode(), name.encode()), odd, re.S).group(0).decode()


def word_extent(pdf, page):
    """The top of the highest word and the bottom of the lowest on the page,
    in points from the top (pdftotext -bbox)."""
    words = paragraph.words_on_page(pdf, page)
    return min(w[2] for w in words), max(w[4] for w in words)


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
        # The paper's top left corner, from the editor's bottom left.
        self.paper_corner = (px, py + ph)
        # The colour well in its inner (here left) bottom corner, 4 in.
        self.colour_well = (px + 4, py + 4, 24, 24)
        self.left = round(px + self.sx * left)
        self.bottom = round(py + self.sy * bottom)
        self.right = round(px + self.sx * (width - right))
        self.top = round(py + self.sy * (height - top))

    def left_grip(self):
        """The middle of the left margin line's grip, from the editor's bottom left."""
        return self.left + 0.5, self.bottom + 0.5 + (self.top - self.bottom - 1) / 2

    def top_grip(self):
        return self.left + 0.5 + (self.right - self.left - 1) / 2, self.top - 0.5

    def header_grip(self, height):
        """The middle of the grip on the lower edge of a header band of the
        height (points), which hangs from the top margin line."""
        return self.left + 0.5 + (self.right - self.left - 1) / 2, self.top - round(height * self.sy) + 0.5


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

    def picture_box(self, origin):
        return (origin[0] + PICTURE[0], origin[1] + EDITOR_SIZE[1] - PICTURE[1] - PICTURE[3],
                origin[0] + PICTURE[0] + PICTURE[2], origin[1] + EDITOR_SIZE[1] - PICTURE[1])

    def switch_on(self, origin, switch):
        """Turns a header or footer on; back once the picture shows its band."""
        window.drawn_after(self.picture_box(origin),
                           lambda: window.click_in_window(origin, EDITOR_SIZE, switch, pause=0),
                           "the band of the page's new header or footer")

    def type_height(self, origin, field, text):
        """Types a height into the field and ends it with Return; back once
        the picture shows the band at its new height."""
        def act():
            window.click_in_window(origin, EDITOR_SIZE, field, pause=0)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", text)
            xdotool("key", "Return")
        window.drawn_after(self.picture_box(origin), act, "the band at the typed height")

    def step_up(self, origin, stepper):
        """One click into the upper half of the stepper; back once the
        picture shows the band grown."""
        x, y, w, h = stepper

        def act():
            xdotool("mousemove", str(origin[0] + x + w // 2), str(origin[1] + EDITOR_SIZE[1] - y - h + 4))
            xdotool("click", "1")
        window.drawn_after(self.picture_box(origin), act, "the band a step higher")

    def paper_in_picture(self, origin):
        """The colour the picture gives the paper, just inside its top left corner."""
        x, y = PictureGeometry(self.paper, TOP, TOP, LEFT, LEFT).paper_corner
        x, y = origin[0] + x + 4, origin[1] + EDITOR_SIZE[1] - y + 4
        return window.still_region((x, y, x + 1, y + 1)).getpixel((0, 0))

    def test_header_and_footer_heights_and_the_page_colour_reach_the_picture_the_package_and_the_pages(self):
        original = page_style(self.document)
        before = preview_pdf(self.document, self.dir, "before-parts")
        sizes, _ = pdf_pages(before)
        self.paper = paper = sizes[0]
        extents = [word_extent(before, page) for page in range(1, len(sizes) + 1) if paragraph.words_on_page(before, page)]
        self.assertAlmostEqual(extents[0][0], TOP, delta=0.6, msg="the first page's text starts at its top margin")
        # How far the words' boxes (pdftotext's, the font's ascent and
        # descent) stand beyond the text area on the pages as they were.
        above = max(0, TOP - min(top for top, _ in extents))
        below = max(0, max(bottom for _, bottom in extents) - (paper[1] - TOP))

        # Each change as a person makes it in the editor, what the saved
        # package then holds, and what the preview's pages show.
        cases = [
            ("a header 60 points high, typed",
             lambda origin: (self.switch_on(origin, HEADER_SWITCH), self.type_height(origin, HEADER_HEIGHT, "60")),
             {"header-visible": "<header-visible value='yes'/>", "header-height": "<header-height value='60'/>",
              "auto-header-height": "<auto-header-height value='no'/>"},
             # The body text starts under the header, which hangs from the top margin.
             lambda pdf, page: self.assertGreaterEqual(word_extent(pdf, page)[0], TOP + 60 - above - 0.6)),
            ("a footer typed 40 points high, then stepped up twice by 4",
             lambda origin: (self.switch_on(origin, FOOTER_SWITCH), self.type_height(origin, FOOTER_HEIGHT, "40"),
                             self.step_up(origin, FOOTER_STEPPER), self.step_up(origin, FOOTER_STEPPER)),
             {"footer-visible": "<footer-visible value='yes'/>", "footer-height": "<footer-height value='48'/>",
              "auto-footer-height": "<auto-footer-height value='no'/>"},
             # The text ends above the footer, which stands on the bottom margin.
             lambda pdf, page: self.assertLessEqual(word_extent(pdf, page)[1], paper[1] - TOP - 48 + below + 0.6)),
            ("a red page from the page colour's picker",
             lambda origin: window.pick_colour(origin, EDITOR_SIZE, PAGE_COLOUR, is_red, "red"),
             {},
             None),
        ]

        # Cancel: every change made, Escape; the style stays byte for byte.
        editor, origin = self.open_editor()
        for _, act, _, _ in cases:
            act(origin)
        self.assertTrue(is_red(self.paper_in_picture(origin)), "the picture shows the red page")
        xdotool("key", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Escape left the editor open")
        xdotool("windowfocus", "--sync", self.run_.window)
        window.click_first_line(self.run_)
        xdotool("key", "--clearmodifiers", "x")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(page_style(self.document), original)

        # Save: the same changes reach the package and every page of the style.
        editor, origin = self.open_editor()
        for _, act, _, _ in cases:
            act(origin)
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)
        after = preview_pdf(self.document, self.dir, "after-parts")
        pages = [page for page in range(1, len(sizes) + 1) if paragraph.words_on_page(after, page)]
        for what, _, fields, on_page in cases:
            with self.subTest(what):
                for name, text in fields.items():
                    self.assertEqual(spread_part(self.document, name), text)
                for page in pages if on_page else []:
                    on_page(after, page)
        # The first page's text starts at the header's lower edge, and the
        # fullest page's ends within a line of the footer's upper edge.
        self.assertAlmostEqual(word_extent(after, pages[0])[0], TOP + 60, delta=0.6)
        self.assertGreater(max(word_extent(after, page)[1] for page in pages), paper[1] - TOP - 48 - 16)
        colour = re.search(r"red='([\d.]+)' green='([\d.]+)' blue='([\d.]+)'", spread_part(self.document, "page-color"))
        self.assertTrue(colour and is_red(tuple(255 * float(v) for v in colour.groups())), "a red page colour stored")
        for page, picture in enumerate(window.preview_pages(self.document, self.dir), start=1):
            # A corner of the paper, away from any text.
            self.assertTrue(is_red(picture.getpixel((4, 4))), f"page {page}: {picture.getpixel((4, 4))}")

        # The editor's Save was one step of the document's undo: one Undo gives the whole style back.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(page_style(self.document), original)


    def test_the_colour_well_on_the_paper_gives_the_page_its_colour(self):
        original = page_style(self.document)
        sizes, _ = pdf_pages(preview_pdf(self.document, self.dir, "before-well"))
        self.paper = sizes[0]
        well = PictureGeometry(self.paper, TOP, TOP, LEFT, LEFT).colour_well
        editor, origin = self.open_editor()
        window.pick_colour(origin, EDITOR_SIZE, well, is_red, "red")
        self.assertTrue(is_red(self.paper_in_picture(origin)), "the picture shows the red page")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)
        colour = re.search(r"red='([\d.]+)' green='([\d.]+)' blue='([\d.]+)'", spread_part(self.document, "page-color"))
        self.assertTrue(colour and is_red(tuple(255 * float(v) for v in colour.groups())), "a red page colour stored")
        for page, picture in enumerate(window.preview_pages(self.document, self.dir), start=1):
            self.assertTrue(is_red(picture.getpixel((4, 4))), f"page {page}: {picture.getpixel((4, 4))}")
        # One step of the document's undo.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(page_style(self.document), original)

    def test_a_headers_edge_dragged_and_stepped_sets_its_height_and_snaps_back_to_its_texts(self):
        before = preview_pdf(self.document, self.dir, "before-drag")
        sizes, _ = pdf_pages(before)
        self.paper = paper = sizes[0]
        geometry = PictureGeometry(paper, TOP, TOP, LEFT, LEFT)
        stored = float(re.search(r"value='([\d.]+)'", spread_part(self.document, "header-height")).group(1))

        # Down by 30 pixels, then three points more with the Down arrow.
        editor, origin = self.open_editor()
        self.switch_on(origin, HEADER_SWITCH)
        self.drag(origin, geometry.header_grip(stored), 0, 30)
        for _ in range(3):
            xdotool("key", "Down")
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)
        height = float(re.search(r"value='([\d.]+)'", spread_part(self.document, "header-height")).group(1))
        # The band's edge stands on whole pixels: up to a pixel (1 / scale points) off.
        self.assertAlmostEqual(height, stored + 30 / geometry.sy + 3, delta=1 / geometry.sy + 1)
        self.assertEqual(spread_part(self.document, "auto-header-height"), "<auto-header-height value='no'/>")
        self.assertAlmostEqual(word_extent(preview_pdf(self.document, self.dir, "dragged"), 1)[0], TOP + height,
                               delta=0.6, msg="the first page's text starts under the dragged header")

        # A double click on the edge gives the header the height its text
        # needs, as the pages measure it, and makes it automatic.
        editor, origin = self.open_editor()
        grip = geometry.header_grip(height)
        window.drawn_after(self.picture_box(origin), lambda: (
            xdotool("mousemove", str(origin[0] + int(grip[0])), str(origin[1] + EDITOR_SIZE[1] - int(grip[1]))),
            xdotool("click", "--repeat", "2", "--delay", "80", "1")), "the band at its text's height")
        self.save_editor(origin)
        self.assertEqual(spread_part(self.document, "auto-header-height"), "<auto-header-height value='yes'/>")
        fitting = float(re.search(r"value='([\d.]+)'", spread_part(self.document, "header-height")).group(1))
        self.assertAlmostEqual(word_extent(preview_pdf(self.document, self.dir, "fitting"), 1)[0], TOP + fitting,
                               delta=0.6, msg="the first page's text starts under the header its text needs")

        # Dragged 30 pixels down and back to 2 pixels off that height: it
        # snaps to it again.
        editor, origin = self.open_editor()
        self.drag(origin, geometry.header_grip(max(fitting, 12)), 0, 30)
        self.drag(origin, (grip[0], geometry.header_grip(max(fitting, 12))[1] - 30), 0, -28)
        self.save_editor(origin)
        self.assertEqual(spread_part(self.document, "auto-header-height"), "<auto-header-height value='yes'/>")
        self.assertEqual(spread_part(self.document, "header-height"), "<header-height value='%g'/>" % fitting)

    def named_windows(self, name):
        found = []
        for shown in window.program_windows(self.run_.process.pid):
            title = subprocess.run(["xdotool", "getwindowname", shown], capture_output=True, text=True).stdout.strip()
            if title == name and shown != self.run_.window:
                found.append(shown)
        return found

    def choose_in_open_panel(self, path):
        """Types the path into the open panel's name field and opens it: the
        field's completion of an existing file takes the first Return, the
        panel the next."""
        panel = window.wait_for(lambda: self.named_windows(OPEN_PANEL), "the open panel")[0]
        window.wait_for_keyboard(panel, "the keyboard in the open panel")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        window.wait_for(lambda: self.named_windows("tarsin"), "the name field's completion list")
        window.return_closes_panel(lambda: bool(self.named_windows(OPEN_PANEL)), "the open panel to close")

    def test_a_background_image_chosen_by_file_reaches_the_picture_and_every_page_and_a_false_one_is_refused(self):
        from PIL import Image
        original = page_style(self.document)
        sizes, _ = pdf_pages(preview_pdf(self.document, self.dir, "before-image"))
        self.paper = paper = sizes[0]
        blue = os.path.join(self.dir, "blue.png")
        Image.new("RGB", (200, 100), (0, 0, 255)).save(blue)
        false = os.path.join(self.dir, "notes.png")
        with open(false, "w", encoding="utf-8") as f:
            f.write("a text, not a picture\n")
        editor, origin = self.open_editor()
        geometry = PictureGeometry(paper, TOP, TOP, LEFT, LEFT)
        cx, cy = geometry.paper_corner
        # The middle of the paper in the picture, from the screen's top left.
        middle = (origin[0] + cx + int(paper[0] * geometry.sx / 2), origin[1] + EDITOR_SIZE[1] - cy + int(paper[1] * geometry.sy / 2))

        # A text file named as a picture: refused with an alert, no image.
        window.click_in_window(origin, EDITOR_SIZE, IMAGE_SWITCH, pause=0)
        self.choose_in_open_panel(false)
        alert = window.wait_for(lambda: self.named_windows("tarsin"), "the alert of a file that is no picture")[0]
        xdotool("windowfocus", "--sync", alert)
        window.wait_for_keyboard(alert, "the keyboard in the alert")
        xdotool("key", "Return")
        window.windows_gone([alert], "the alert to close")
        self.assertFalse(is_blue(window.still_region((middle[0], middle[1], middle[0] + 1, middle[1] + 1)).getpixel((0, 0))))

        # The blue picture, then half its opacity.
        window.click_in_window(origin, EDITOR_SIZE, IMAGE_SWITCH, pause=0)
        self.choose_in_open_panel(blue)
        window.wait_for(lambda: is_blue(window.screenshot().getpixel(middle)), "the picture to show the image")
        box = self.picture_box(origin)

        def half():
            window.click_in_window(origin, EDITOR_SIZE, IMAGE_OPACITY, pause=0)
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "50")
            xdotool("key", "Return")
        window.drawn_after(box, half, "the image at half its opacity")
        self.assertTrue(is_light_blue(window.screenshot().getpixel(middle)), window.screenshot().getpixel(middle))
        self.save_editor(origin)

        image = re.search(rb"<odd-attributes.*?<background-image>(.*?)</background-image>", page_style(self.document), re.S)
        self.assertIsNotNone(image, "a background image stored")
        self.assertIn(b"blue", image.group(1))
        self.assertRegex(image.group(1), rb"<alpha value='0.5'")
        # Centred on every page, at its size (200 by 100 points at 72 dpi) and half opacity.
        for page, picture in enumerate(window.preview_pages(self.document, self.dir), start=1):
            w, h = picture.size
            inside = (w // 2 - 90, h // 2 - 40, w // 2 + 90, h // 2 + 40)
            with self.subTest(page=page):
                self.assertGreater(share(picture, inside, is_light_blue), 0.6)
                self.assertEqual(share(picture, (4, 4, 40, 40), is_light_blue), 0)

        # One Undo gives the style back.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(page_style(self.document), original)

    def test_a_picture_file_dropped_on_the_paper_becomes_its_background_and_a_false_one_is_refused(self):
        from PIL import Image
        sizes, _ = pdf_pages(preview_pdf(self.document, self.dir, "before-drop"))
        self.paper = paper = sizes[0]
        green, blue = os.path.join(self.dir, "green.png"), os.path.join(self.dir, "blue.png")
        Image.new("RGB", (200, 100), (0, 255, 0)).save(green)
        Image.new("RGB", (200, 100), (0, 0, 255)).save(blue)
        text = os.path.join(self.dir, "notes.png")
        with open(text, "w", encoding="utf-8") as f:
            f.write("a text, not a picture\n")
        cut = os.path.join(self.dir, "cut.png")
        with open(green, "rb") as f, open(cut, "wb") as out:
            out.write(f.read()[:60])
        editor, origin = self.open_editor()
        geometry = PictureGeometry(paper, TOP, TOP, LEFT, LEFT)
        cx, cy = geometry.paper_corner
        middle = (origin[0] + cx + int(paper[0] * geometry.sx / 2), origin[1] + EDITOR_SIZE[1] - cy + int(paper[1] * geometry.sy / 2))
        # The drag source stands beside the editor, clear of the picture.
        place = (max(0, origin[0] - 200), origin[1] + 40)

        def drop(path):
            heard, source = window.drop_from_source(DRAG_SOURCE, self.dir, "file", path, place, middle)
            source.kill()
            source.wait()
            return heard

        def picture_colour():
            return window.still_region((middle[0], middle[1], middle[0] + 1, middle[1] + 1)).getpixel((0, 0))

        # A text named as a picture is turned away while it is dragged; a
        # PNG cut short begins as a picture does, so the drag goes through
        # (on X the source hears no answer to the drop itself), and the
        # decoder's refusal is said in an alert.
        self.assertEqual(drop(text), "refused")
        drop(cut)
        alert = window.wait_for(lambda: self.named_windows("tarsin"), "the alert of a picture that does not decode")[0]
        xdotool("windowfocus", "--sync", alert)
        window.wait_for_keyboard(alert, "the keyboard in the alert")
        xdotool("key", "Return")
        window.windows_gone([alert], "the alert to close")
        self.assertFalse(is_green(picture_colour()) or is_blue(picture_colour()), "no image after the refusals")

        # Held over the paper, the green picture's drag tints it dark blue and
        # the empty well in its middle says that a release adds the image;
        # released, it is the page's image, at full opacity.
        caption = (middle[0] - 78, middle[1] + 18, middle[0] + 78, middle[1] + 43)
        above = (middle[0], middle[1] - 90)

        def caption_ink():
            picture = window.still_region(caption)
            return share(picture, (0, 0) + picture.size, lambda rgb: max(rgb) < 110)

        def tinted():
            rgb = window.still_region((above[0] + 40, above[1], above[0] + 41, above[1] + 1)).getpixel((0, 0))
            return rgb[2] - rgb[0] >= 8 and rgb[0] < 240
        xdotool("mousemove", str(place[0]), str(place[1]))
        self.assertEqual(caption_ink(), 0, "a caption before the drag")
        def while_held():
            xdotool("mousemove_relative", "--", "-1", "0")
            window.wait_for(lambda: caption_ink() > 0.01 and tinted(), "the tint and the release caption during the drag")
        heard, source = window.drop_from_source(DRAG_SOURCE, self.dir, "file", green, place, above, while_held=while_held)
        source.kill()
        source.wait()
        self.assertEqual(heard, "taken")
        # Then the opacity typed, and a blue picture dropped over it keeps that opacity.
        window.wait_for(lambda: is_green(window.screenshot().getpixel(middle)), "the picture to show the dropped image")
        window.drawn_after(self.picture_box(origin), lambda: (
            window.click_in_window(origin, EDITOR_SIZE, IMAGE_OPACITY, pause=0),
            xdotool("key", "--clearmodifiers", "ctrl+a"), xdotool("type", "50"), xdotool("key", "Return")),
            "the image at half its opacity")
        self.assertEqual(drop(blue), "taken")
        window.wait_for(lambda: is_light_blue(window.screenshot().getpixel(middle)),
                        "the dropped blue image at the opacity of the one it replaced")
        self.save_editor(origin)

        image = re.search(rb"<odd-attributes.*?<background-image>(.*?)</background-image>", page_style(self.document), re.S)
        self.assertIsNotNone(image, "a background image stored")
        self.assertIn(b"blue", image.group(1))
        self.assertRegex(image.group(1), rb"<alpha value='0.5'")
        for page, picture in enumerate(window.preview_pages(self.document, self.dir), start=1):
            w, h = picture.size
            with self.subTest(page=page):
                self.assertGreater(share(picture, (w // 2 - 90, h // 2 - 40, w // 2 + 90, h // 2 + 40), is_light_blue), 0.6)

    def blue_picture_and_editor(self, preview_name):
        """A blue picture file, and the editor open on the sample's page
        style: the paper's size, the picture's path, the editor and its
        corner, the screen point at the middle of the paper and the
        picture's geometry."""
        from PIL import Image
        sizes, _ = pdf_pages(preview_pdf(self.document, self.dir, preview_name))
        self.paper = paper = sizes[0]
        blue = os.path.join(self.dir, "blue.png")
        Image.new("RGB", (200, 100), (0, 0, 255)).save(blue)
        editor, origin = self.open_editor()
        geometry = PictureGeometry(paper, TOP, TOP, LEFT, LEFT)
        cx, cy = geometry.paper_corner
        middle = (origin[0] + cx + int(paper[0] * geometry.sx / 2), origin[1] + EDITOR_SIZE[1] - cy + int(paper[1] * geometry.sy / 2))
        return paper, blue, editor, origin, middle, geometry

    def test_the_image_inspector_sets_the_opacity_by_its_slider_and_field_and_the_close_button_removes_the_image(self):
        paper, blue, editor, origin, middle, geometry = self.blue_picture_and_editor("before-inspector")
        heard, source = window.drop_from_source(DRAG_SOURCE, self.dir, "file", blue, (max(0, origin[0] - 200), origin[1] + 40),
                                                middle)
        source.kill()
        source.wait()
        self.assertEqual(heard, "taken")
        window.wait_for(lambda: is_blue(window.screenshot().getpixel(middle)), "the picture to show the dropped image")
        box = self.picture_box(origin)

        def colour():
            return window.still_region((middle[0], middle[1], middle[0] + 1, middle[1] + 1)).getpixel((0, 0))

        # The image's buttons stand 2 points under its lower edge (200 by 100
        # points, centred): the remover left of the middle, the inspector right.
        lower = middle[1] + int(50 * geometry.sy)
        remover, inspector = (middle[0] - 9, lower + 9), (middle[0] + 10, lower + 9)
        # The inspector stands over the image down to 10 points above its
        # lower edge: the strip below it shows the image (between the
        # picture's grey lines of text).
        strip = (middle[0] - 30, lower - 7, middle[0] + 30, lower - 1)

        def strip_share(test):
            return share(window.still_region(strip), (0, 0, strip[2] - strip[0], strip[3] - strip[1]), test)

        def press(point):
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "1")

        window.drawn_after(box, lambda: press(middle), "the image selected, with its buttons")
        press(inspector)
        # A floating window of the program's, found by its title.
        found = window.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Background Image Inspector$"],
            capture_output=True, text=True).stdout.split(), "the image inspector")[0]
        window.wait_for_keyboard(found, "the keyboard in the image inspector")
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", found).split())
        x, y, w = int(g["X"]), int(g["Y"]), int(g["WIDTH"])
        # Centred over the image.
        self.assertAlmostEqual(x + w / 2, middle[0], delta=3)
        self.assertGreater(strip_share(is_blue), 0.3, "the strip of the image below the inspector")

        # The slider's knob, at the right end of its row (12 in, 30 down from
        # the 12 at the top, 22 high), dragged to the left end: no opacity.
        window.press_and_drag((x + w - 12 - 4, y + 12 + 30 + 11), (x + 2, y + 12 + 30 + 11))
        xdotool("mouseup", "1")
        window.wait_for(lambda: strip_share(lambda rgb: rgb[2] > rgb[0] + 40) == 0, "the image at no opacity")
        # 50 typed into the opacity field (from x 76, 44 wide, on the first row).
        xdotool("mousemove", str(x + 76 + 20), str(y + 12 + 11))
        xdotool("click", "1")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "50")
        xdotool("key", "Return")
        window.wait_for(lambda: strip_share(is_light_blue) > 0.3, "the image at half its opacity")
        self.save_editor(origin)
        image = re.search(rb"<odd-attributes.*?<background-image>(.*?)</background-image>", page_style(self.document), re.S)
        self.assertIsNotNone(image, "a background image stored")
        self.assertRegex(image.group(1), rb"<alpha value='0.5'")
        for page, picture in enumerate(window.preview_pages(self.document, self.dir), start=1):
            w, h = picture.size
            with self.subTest(page=page):
                self.assertGreater(share(picture, (w // 2 - 90, h // 2 - 40, w // 2 + 90, h // 2 + 40), is_light_blue), 0.6)

        # The remover under the selected image takes it away.
        editor, origin = self.open_editor()
        window.drawn_after(box, lambda: press(middle), "the image selected, with its buttons")
        window.drawn_after(box, lambda: press(remover), "the paper without its image")
        self.assertGreater(min(colour()), 230)
        self.save_editor(origin)
        self.assertRegex(page_style(self.document), re.compile(rb"<odd-attributes.*?<background-image/>", re.S))

    def test_the_empty_image_well_answers_the_pointer_and_chooses_a_file_and_tab_reaches_the_images_buttons(self):
        paper, blue, editor, origin, middle, geometry = self.blue_picture_and_editor("before-well")
        # The well (160 by 90) stands centred on the paper, its caption in
        # its lower 29 points; the symbol above.
        caption = (middle[0] - 78, middle[1] + 18, middle[0] + 78, middle[1] + 43)
        symbol = (middle[0] - 25, middle[1] - 42, middle[0] + 25, middle[1] + 8)

        def caption_ink():
            picture = window.still_region(caption)
            return share(picture, (0, 0) + picture.size, lambda rgb: max(rgb) < 110)

        def symbol_grey():
            picture = window.still_region(symbol)
            return min(min(rgb) for rgb in picture.getdata())

        # Away from the pointer the well says nothing; over it, what a click does.
        xdotool("mousemove", str(origin[0] + 5), str(origin[1] + 5))
        self.assertEqual(caption_ink(), 0, "a caption with the pointer away")
        faint = symbol_grey()
        xdotool("mousemove", str(middle[0]), str(middle[1] - 20))
        window.wait_for(lambda: caption_ink() > 0.01, "the caption under the pointer")
        hovered = symbol_grey()
        self.assertLess(hovered, faint, "the well drawn fully under the pointer")
        # Pressed, it darkens; released over it, the open panel asks for the file.
        xdotool("mousedown", "1")
        window.wait_for(lambda: symbol_grey() < hovered, "the well drawn pressed")
        xdotool("mouseup", "1")
        self.choose_in_open_panel(blue)
        window.wait_for(lambda: is_blue(window.screenshot().getpixel(middle)), "the chosen image in the picture")

        # Keys: a click selects the image, Tab goes to its first button (a
        # focus ring round it), Tab to the second, whose Return opens the
        # inspector.
        box = self.picture_box(origin)
        lower = middle[1] + int(50 * geometry.sy)
        buttons = (middle[0] - 30, lower, middle[0] + 30, lower + 24)

        def press(point):
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "1")
        window.drawn_after(box, lambda: press(middle), "the image selected, with its buttons")
        xdotool("mousemove", str(origin[0] + 5), str(origin[1] + 5))
        plain = window.still_region(buttons)
        ring = window.drawn_after(buttons, lambda: xdotool("key", "Tab"), "the focus ring round the first button")
        left = ring.crop((0, 0, 30, 24))
        self.assertIsNotNone(ImageChops.difference(left, plain.crop((0, 0, 30, 24))).getbbox(),
                             "the ring stands round the left button")
        second = window.drawn_after(buttons, lambda: xdotool("key", "Tab"), "the focus ring on the second button")
        self.assertIsNone(ImageChops.difference(second.crop((0, 0, 27, 24)), plain.crop((0, 0, 27, 24))).getbbox(),
                          "the first button's ring gone")
        xdotool("key", "Return")
        window.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Background Image Inspector$"],
            capture_output=True, text=True).stdout.split(), "the image inspector opened by Return")
        # Back in the editor, Shift+Tab goes back to the first button, and
        # Space takes the image away: the well shows again.
        xdotool("windowactivate", "--sync", editor)
        window.wait_for_keyboard(editor, "the keyboard back in the editor")
        window.drawn_after(buttons, lambda: xdotool("key", "shift+Tab"), "the focus ring back on the first button")
        xdotool("key", "space")
        window.wait_for(lambda: min(window.screenshot().getpixel(middle)) > 200, "the paper without its image")
        self.save_editor(origin)
        self.assertRegex(page_style(self.document), re.compile(rb"<odd-attributes.*?<background-image/>", re.S))

    def save_editor(self, origin):
        window.click_in_window(origin, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, EXPORT, DRAG_SOURCE = sys.argv[1:7]
    unittest.main(argv=sys.argv[:1] + sys.argv[7:], verbosity=2)
