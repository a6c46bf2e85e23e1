#!/usr/bin/python3
"""Dragging on tarsin's pages under a real X server, as a person does.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview and
tarsin-text-field. xdotool presses, moves and releases the mouse through the
X server: a table's column line (its size shown in a box beside it) and the
corner handle of a picture are dragged, a floating picture's edge snaps to
the page's middle, a table selected as an object shows its handles and
cells selected by a drag are tinted;
selected text is dragged into another program's text
field, text typed in that field is dragged onto the page, and a selected
word is dragged to another place of the page. What the drags did is read
from the package tarsin saves (the window
shows the pages at 100 %, a point a pixel, so a drag of 40 pixels is one of
40 points).
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, screenshot, xdotool  # noqa: E402

PREVIEW = TEXT_FIELD = None


def saved_values(package, element):
    """The numbers of the main XML's elements of that name, in order."""
    return [float(v) for v in re.findall(r"<%s value='([-\d.]+)'/>" % element, package["main.xml"].decode())]


def difference_blobs(shot, other, within=None):
    """The boxes (left, top, right, bottom) of the groups of touching pixels
    where two screenshots differ, inside the box `within` (x, y, w, h) when
    one is given."""
    changed = ImageChops.difference(shot, other).convert("L").point(lambda v: 255 if v else 0)
    if within is not None:
        x, y, w, h = within
        mask = Image.new("L", changed.size, 0)
        mask.paste(255, (x, y, x + w, y + h))
        changed = ImageChops.multiply(changed, mask)
    box = changed.getbbox()
    if box is None:
        return []
    pixels = changed.load()
    seen = set()
    blobs = []
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            if not pixels[x, y] or (x, y) in seen:
                continue
            stack, found = [(x, y)], [x, y, x, y]
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                found = [min(found[0], px), min(found[1], py), max(found[2], px), max(found[3], py)]
                for nx in range(px - 1, px + 2):
                    for ny in range(py - 1, py + 2):
                        if (box[0] <= nx < box[2] and box[1] <= ny < box[3] and pixels[nx, ny]
                                and (nx, ny) not in seen):
                            seen.add((nx, ny))
                            stack.append((nx, ny))
            blobs.append((found[0], found[1], found[2] + 1, found[3] + 1))
    return blobs


def plain_text(package):
    """The main XML's text without its markup."""
    return re.sub(r"<[^>]+>", "", package["main.xml"].decode())


# A floating picture on the first page range's second page, as a package
# stores it; its image is Images/IMG-1.png.
FLOATER_BLUE = (0, 0, 128)
FLOATING_PICTURE = (
    "<floating-elements><element identification='floater-in-window' index-in-page-range='1' origin-x='200'"
    " origin-y='300'><image><frame-width value='120'/><frame-height value='60'/><frame-type value='none'/>"
    "<frame-line-width value='1'/><frame-corner-radius value='0'/>"
    "<frame-line-color model-type='gray' c1='0' c2='1' type='calibrated-white' white='0' alpha='1'/>"
    "<fill-type value='none'/>"
    "<char-color model-type='gray' c1='1' c2='1' type='calibrated-white' white='1' alpha='1'/>"
    "<adjust-line-spacing value='yes'/><vertical-position value='0'/><wrap-around-type value='none'/>"
    "<wrap-around-extra-space value='1'/><alpha value='1'/>"
    "<image-data><image-ref>IMG-1</image-ref><extension-hint>png</extension-hint></image-data>"
    "<fitting-type value='crop'/><scale-x value='1'/><scale-y value='1'/><offset-x value='0'/>"
    "<offset-y value='0'/><constrain-proportions value='yes'/><image-title>floater</image-title>"
    "</image></element></floating-elements>")


def is_guide(pixel):
    """The page's snapping guides: magenta."""
    r, g, b = pixel[:3]
    return r > 200 and g < 90 and b > 200


class DragTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.sample = window.sample_path()
        pdf = os.path.join(cls.dir, "sample.pdf")
        subprocess.run([PREVIEW, cls.sample, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.words = words_on_page(pdf, 2)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = os.path.join(self.home, "Dragged.tarsin")
        shutil.copy(self.sample, self.document)
        self.run_ = Tarsin(self.document, self.home)
        self.field = None
        self.show_page_two()

    def tearDown(self):
        if self.field:
            self.field.kill()
            self.field.wait()
        self.run_.close()

    # ---- where things are ----

    def show_page_two(self):
        """Page Down from the top brings page 2 (the English text, the table,
        the picture) to the pane's top."""
        self.run_.key("ctrl+Home")
        shot = self.run_.key("Next")
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]

    def word(self, text, nth=0):
        matches = [w for w in self.words if w[0] == text]
        self.assertGreater(len(matches), nth, f"no word {text!r} on the page")
        return matches[nth]

    def on_page(self, x, y):
        return int(round(self.page[0] + x)), int(round(self.page[1] + y))

    def at_word(self, text, fraction=0.5, nth=0):
        _, x0, y0, x1, y1 = self.word(text, nth)
        return self.on_page(x0 + (x1 - x0) * fraction, (y0 + y1) / 2)

    # ---- what a person does ----

    def press_drag_release(self, start, end, steps=8, hold=0.3, while_held=None):
        """Presses at start (after the pointer is there), moves to end in
        steps and releases after holding still there. The pauses are the
        hand's: a drag is judged by its moves over time."""
        xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(0.2)
        xdotool("mousedown", "1")
        for k in range(1, steps + 1):
            xdotool("mousemove", str(start[0] + (end[0] - start[0]) * k // steps),
                    str(start[1] + (end[1] - start[1]) * k // steps))
            time.sleep(0.05)
        time.sleep(hold)
        # A last small move: the drop target has answered for the place
        # the pointer rests at before the button goes up.
        xdotool("mousemove_relative", "--", "1", "0")
        time.sleep(0.2)
        xdotool("mousemove_relative", "--", "-1", "0")
        time.sleep(hold)
        if while_held:
            while_held()
        xdotool("mouseup", "1")
        return self.run_.wait_until_still()

    def value_boxes(self):
        """The small windows tarsin shows beside the pages (a value box),
        as (x, y, width, height) on the screen."""
        found = window.program_windows(self.run_.process.pid)
        boxes = []
        for window_id in found:
            if window_id == self.run_.window or window_id in self.run_.palettes:
                continue
            geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window_id).split())
            width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            if width < 200 and height < 60:
                boxes.append((int(geometry["X"]), int(geometry["Y"]), width, height))
        return boxes

    def click(self, point, repeat=1):
        # The click reaches the page after the move, in its order.
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")
        shot = self.run_.wait_until_still()
        # Past the double-click interval: the next press is a single one.
        time.sleep(0.6)
        return shot

    def edit_menu(self, mnemonic):
        """An item of the Edit menu, chosen by its underlined letter."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", mnemonic)
        self.run_.wait_until_still()

    def undo(self):
        self.edit_menu("u")

    def original(self):
        with zipfile.ZipFile(self.sample) as package:
            return {name: package.read(name) for name in package.namelist()}

    def save(self):
        """File > Save (its key), then the package's entries once written."""
        window.save_by_key(self.run_, self.document)
        deadline = time.time() + window.PATIENCE
        while True:
            try:
                with zipfile.ZipFile(self.document) as package:
                    entries = {name: package.read(name) for name in package.namelist()}
                # Where the caret stood is saved too; the moves and undos
                # here are judged by the text alone.
                entries["main.xml"] = window.without_selection_marks(entries["main.xml"].decode()).encode()
                return entries
            except (zipfile.BadZipFile, OSError):
                if time.time() > deadline:
                    raise
                time.sleep(0.2)

    # ---- the tests ----

    def test_a_column_line_dragged_by_40_pixels_widens_its_column_by_40_points_and_undo_gives_it_back(self):
        self.assertEqual(saved_values(self.original(), "column-width"), [120, 120])
        # The line between the table's columns: where "Hello" begins less
        # the cells' inset, which "English" shows against the text's edge.
        _, hello, *_ = self.word("Hello")
        _, english, y0, _, y1 = self.word("English", nth=1)
        _, margin, *_ = self.word("This")
        line = self.on_page(hello - (english - margin), (y0 + y1) / 2)
        # Undo takes the drag back (a save clears the undo history, so the
        # package is saved after it); dragged again, the line moved between
        # its columns: the first is 40 wider, the second 40 narrower.
        self.press_drag_release(line, (line[0] + 40, line[1]))
        self.undo()
        self.assertEqual(saved_values(self.save(), "column-width"), [120, 120])
        self.show_page_two()
        previews, boxes = [], []

        def look():
            previews.append(screenshot())
            boxes.append(self.value_boxes())
        self.press_drag_release(line, (line[0] + 40, line[1]), while_held=look)
        self.assertEqual(saved_values(self.save(), "column-width"), [160, 80])
        # While the button was down the page showed the line at its new place
        # in the preview's grey blue (99, 134, 139 at half opacity).
        row = [previews[0].getpixel((x, line[1])) for x in range(line[0] + 35, line[0] + 46)]
        self.assertTrue(any(b > r + 10 and g > r + 10 and r < 230 for r, g, b in row), row)
        # The value box stood centred on the moved line, 14 below the
        # pointer, with the width printed in it; it went with the release.
        self.assertEqual(len(boxes[0]), 1, boxes[0])
        x, y, w, h = boxes[0][0]
        self.assertLessEqual(abs(x + w / 2 - (line[0] + 40)), 2, boxes[0])
        self.assertLessEqual(abs(y + h / 2 - (line[1] + 14)), 2, boxes[0])
        inside = previews[0].crop((x + 3, y + 3, x + w - 3, y + h - 3)).convert("L")
        self.assertLess(min(inside.getdata()), 128, "nothing printed in the box")
        self.assertEqual(self.value_boxes(), [])

    def test_a_table_selected_as_an_object_shows_its_three_handles(self):
        _, hello, *_ = self.word("Hello")
        _, english, y0, _, y1 = self.word("English", nth=1)
        _, margin, *_ = self.word("This")
        line = self.on_page(hello - (english - margin), (y0 + y1) / 2)
        before = self.run_.wait_until_still()
        # A quick click on a line of the table selects it as an object.
        selected = self.click(line)
        # On the page only: the ruler above it follows the caret.
        blobs = difference_blobs(selected, before, self.page)
        # Besides the caret that went, three handle squares: one on the
        # table's trailing side, one under it, one at the corner where the
        # two meet; and the table's action bar (62 wide, two buttons), 5
        # below the table, which the handle under the table touches: that
        # handle and the bar's hairline are one blob, the handle on its top.
        bars = [b for b in blobs if abs(b[2] - b[0] - 62) <= 1]
        self.assertEqual(len(bars), 1, blobs)
        bar = bars[0]
        inside_bar = [b for b in blobs if b != bar and b[0] >= bar[0] and b[2] <= bar[2] and b[1] >= bar[1]
                      and b[3] <= bar[3]]
        self.assertEqual(len(inside_bar), 2, "not the bar's two button pictures")
        handles = sorted((b for b in blobs if b[2] - b[0] > 4 and b[3] - b[1] > 4 and b != bar and b not in inside_bar),
                         key=lambda b: (b[1], b[0]))
        self.assertEqual(len(handles), 2, blobs)
        for left, top, right, bottom in handles:
            self.assertLessEqual(right - left, 12, handles)
            self.assertLessEqual(bottom - top, 12, handles)
        side, corner = handles
        self.assertEqual(bar[1], corner[1], "the handle under the table is not on the bar's top")
        bottom = ((bar[0] + bar[2]) // 2 - 5, corner[1], (bar[0] + bar[2]) // 2 + 5, corner[3])
        centre = [((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) for b in (side, bottom, corner)]
        self.assertLessEqual(abs(centre[0][0] - centre[2][0]), 1, handles)
        self.assertLessEqual(abs(centre[1][1] - centre[2][1]), 1, handles)
        self.assertGreater(centre[2][0], line[0] + 100, "the corner is not at the table's trailing side")
        # The caret back in the text: the handles and the bar go.
        after = self.click(self.at_word("written"))
        self.assertEqual([b for b in difference_blobs(after, before, self.page) if b[2] - b[0] > 4], [])

    def test_a_drag_across_two_cells_tints_them_and_a_click_in_the_text_takes_the_tint_away(self):
        before = self.click(self.at_word("written", 0.05))
        # The caret into the first cell (a first press from outside selects
        # the table as an object), then a drag into the next cell.
        for _ in range(2):
            self.click(self.at_word("English", 0.3, nth=1))
        tinted = self.press_drag_release(self.at_word("English", 0.3, nth=1), self.at_word("Hello"))
        # One block over each cell of the first row (the column line
        # between them keeps its ink), besides the caret that went; the row
        # below stays as it was.
        blocks = sorted(b for b in difference_blobs(tinted, before, self.page) if b[2] - b[0] > 4)
        self.assertEqual(len(blocks), 2, blocks)
        row_below = min(w[2] for w in self.words if w[2] > self.word("Hello")[4])
        for (name, nth), (left, top, right, bottom) in zip((("English", 1), ("Hello", 0)), blocks):
            _, x0, y0, x1, y1 = self.word(name, nth)
            (wx0, wy0), (wx1, wy1) = self.on_page(x0, y0), self.on_page(x1, y1)
            self.assertTrue(left <= wx0 and wx1 <= right and top <= wy0 and wy1 <= bottom, (name, blocks))
            self.assertGreater(right - left, 100, (name, blocks))
            self.assertLessEqual(bottom, self.on_page(0, row_below)[1], blocks)
        self.assertEqual(blocks[0][1::2], blocks[1][1::2], "the cells' rows differ")
        self.assertLessEqual(blocks[1][0] - blocks[0][2], 2, "a gap between the cells")
        left, top = blocks[0][:2]
        # The paper in the cells darkened by a tenth, the text's ink kept.
        self.assertEqual(before.getpixel((left + 1, top + 1))[:3], (255, 255, 255))
        self.assertTrue(all(abs(v - 230) <= 1 for v in tinted.getpixel((left + 1, top + 1))[:3]),
                        tinted.getpixel((left + 1, top + 1)))
        # The caret back in the text: the tint goes.
        after = self.click(self.at_word("written", 0.05))
        self.assertEqual([b for b in difference_blobs(after, before, self.page) if b[2] - b[0] > 4], [])

    def open_with_floating_picture(self):
        """The sample with a floating picture on page 2, a 120 by 60 frame
        at (200, 300) showing part of a dark blue image, opened instead."""
        self.run_.close()
        with zipfile.ZipFile(self.sample) as package:
            entries = {name: package.read(name) for name in package.namelist()}
        image = io.BytesIO()
        Image.new("RGB", (240, 120), FLOATER_BLUE).save(image, "PNG")
        entries["Images/IMG-1.png"] = image.getvalue()
        main = entries["main.xml"].decode()
        self.assertEqual(main.count("<page-range style='pgs-0'>"), 1)
        entries["main.xml"] = main.replace("<page-range style='pgs-0'>",
                                           "<page-range style='pgs-0'>" + FLOATING_PICTURE, 1).encode()
        with zipfile.ZipFile(self.document, "w") as package:
            for name, data in entries.items():
                package.writestr(name, data)
        self.run_ = Tarsin(self.document, self.home)
        self.show_page_two()

    def test_a_floating_picture_resized_near_the_pages_middle_snaps_to_it_and_shows_the_guide_while_held(self):
        self.open_with_floating_picture()
        shot = self.run_.wait_until_still()
        left, top, width, _ = self.page
        blue = [(x, y) for x in range(left, left + width) for y in range(top, top + 700)
                if shot.getpixel((x, y)) == FLOATER_BLUE]
        self.assertTrue(blue, "no floating picture on the page")
        x0, x1 = min(x for x, _ in blue), max(x for x, _ in blue) + 1
        y0, y1 = min(y for _, y in blue), max(y for _, y in blue) + 1
        self.assertEqual((x1 - x0, y1 - y0), (120, 60))
        self.click(((x0 + x1) // 2, (y0 + y1) // 2))
        # The right handle let go 2 pixels past the page's middle, with Shift
        # (the proportions free): the edge stands on the middle, where the
        # page shows the guide while the button is down.
        middle = left + width / 2
        shots = []
        xdotool("keydown", "shift")
        try:
            self.press_drag_release((x1, (y0 + y1) // 2), (int(round(middle + 2)), (y0 + y1) // 2),
                                    while_held=lambda: shots.append(screenshot()))
        finally:
            xdotool("keyup", "shift")
        guide_x = int(middle)

        def guide_pixels(image, columns):
            return sum(1 for x in columns for y in range(top, top + 700) if is_guide(image.getpixel((x, y))))
        self.assertGreater(guide_pixels(shots[0], range(guide_x - 1, guide_x + 2)), 100, "no guide at the middle")
        self.assertEqual(guide_pixels(shots[0], [x for x in range(left, left + width) if abs(x - guide_x) > 2]), 0)
        after = self.run_.wait_until_still()
        self.assertEqual(guide_pixels(after, range(left, left + width)), 0, "the guide stayed after the release")
        # The floating element is saved before the main text's picture.
        self.assertEqual(saved_values(self.save(), "frame-width")[0], width / 2 - 200)

    def picture_frame(self, shot):
        """The picture's frame on the screen: its coloured bars stand 10
        points inside its 120 by 60 frame."""
        _, margin, _, _, heading_bottom = self.word("picture")
        _, margin, *_ = self.word("This")
        band = self.on_page(margin + 2, heading_bottom + 2) + self.on_page(margin + 200, heading_bottom + 100)
        region = shot.crop(band)
        bars = ImageChops.difference(region, Image.new("RGB", region.size, (255, 255, 255))).getbbox()
        self.assertIsNotNone(bars, "no picture under its heading")
        # (The bars' edges may fall between pixels.)
        self.assertLessEqual(abs(bars[2] - bars[0] - 100) + abs(bars[3] - bars[1] - 40), 2, "the picture's bars")
        return band[0] + bars[0] - 10, band[1] + bars[1] - 10, band[0] + bars[2] + 10, band[1] + bars[3] + 10

    def drag_picture_corner(self):
        """Selects the picture and drags its bottom right corner 30 pixels
        right and 15 down."""
        left, top, right, bottom = self.picture_frame(self.run_.wait_until_still())
        self.click(((left + right) // 2, (top + bottom) // 2))
        self.press_drag_release((right, bottom), (right + 30, bottom + 15))

    def test_a_corner_handle_dragged_resizes_the_picture_in_proportion(self):
        self.drag_picture_corner()
        self.undo()
        package = self.save()
        self.assertEqual(saved_values(package, "frame-width"), [120])
        self.assertEqual(saved_values(package, "frame-height"), [60])
        # A click in the text first: the selected picture draws its handles.
        self.click(self.at_word("written"))
        self.show_page_two()
        self.drag_picture_corner()
        # 30 by 15 larger, in proportion (the press lands within a pixel of
        # the corner, whose place on the page may fall between pixels).
        package = self.save()
        (width,), (height,) = saved_values(package, "frame-width"), saved_values(package, "frame-height")
        self.assertAlmostEqual(width, 150, delta=1)
        self.assertAlmostEqual(height, 75, delta=1)
        self.assertAlmostEqual(width / height, 2, delta=0.03)

    def open_text_field(self, text):
        """Another program's text field, below the page's text, its text
        selected; its contents are read from the file it writes."""
        self.field_file = os.path.join(self.home, "field.txt")
        self.field = subprocess.Popen([TEXT_FIELD, self.field_file, text])
        deadline = time.time() + window.PATIENCE
        found = []
        while time.time() < deadline and not found:
            found = window.program_windows(self.field.pid)
            time.sleep(0.1)
        self.assertTrue(found, "the text field showed no window")
        self.field_window = found[-1]
        x, y = self.on_page(100, 500)
        xdotool("windowmove", "--sync", found[-1], str(x), str(y))
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", found[-1]).split())
        self.run_.wait_until_still()
        return int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def field_text(self, expected, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        text = None
        while time.time() < deadline:
            if os.path.exists(self.field_file):
                with open(self.field_file, encoding="utf-8") as f:
                    text = f.read()
                if text == expected:
                    break
            time.sleep(0.1)
        return text

    def test_text_dragged_out_lands_in_another_programs_field(self):
        fx, fy, fw, fh = self.open_text_field("outside words")
        # The selected word dropped at the end of the field's text; the page
        # keeps it (a drag to another program copies).
        self.click(self.at_word("sentence"), repeat=2)
        self.press_drag_release(self.at_word("sentence"), (fx + fw - 10, fy + fh // 2), steps=12, hold=0.5)
        self.assertEqual(self.field_text("outside wordssentence"), "outside wordssentence")
        self.edit_menu("a")
        self.edit_menu("c")
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                                timeout=window.PATIENCE).stdout
        self.assertIn("This sentence was added", " ".join(copied.split()))

    def test_a_word_typed_in_another_program_and_dragged_onto_the_page_lands_at_the_drop_point(self):
        fx, fy, fw, fh = self.open_text_field("")
        xdotool("windowfocus", "--sync", self.field_window)
        xdotool("type", "--delay", "60", "Quokka")
        self.assertEqual(self.field_text("Quokka"), "Quokka")
        # The field takes the keys and the press of the drag after them in order.
        xdotool("key", "--clearmodifiers", "ctrl+a")
        # Dropped just inside "written": the insertion point is the word's
        # start, shown while the button is down as a one-point line there.
        # A drag from another program copies.
        before = screenshot()
        held = []
        self.press_drag_release((fx + 15, fy + fh // 2), self.at_word("written", 0.1), steps=12, hold=0.5,
                                while_held=lambda: held.append(screenshot()))
        _, x0, y0, _, y1 = self.word("written")
        left, top = self.on_page(x0, y0)
        _, bottom = self.on_page(x0, y1)
        rows = range(top + 2, bottom - 2)
        # Black down the whole line where the page showed mostly white (the
        # "w" may reach into that column).
        line = [x for x in range(left - 3, left + 2)
                if all(sum(held[0].getpixel((x, y))) < 200 for y in rows)
                and sum(sum(before.getpixel((x, y))) > 600 for y in rows) > len(rows) // 2]
        self.assertEqual(len(line), 1, "no one-pixel insertion line at the start of \"written\"")
        text = plain_text(self.save())
        self.assertIn("This page is Quokkawritten in English. It holds a footnote", text)
        self.assertEqual(text.count("Quokka"), 1)
        self.assertEqual(self.field_text("Quokka"), "Quokka")

    def test_a_selected_word_dragged_to_another_place_on_the_page_moves_and_undo_gives_the_package_back(self):
        before = self.save()
        self.show_page_two()
        # The drag starts over the selection itself, where the page refuses
        # the drop, and moves on to the start of "written".
        self.click(self.at_word("sentence"), repeat=2)
        selected = self.run_.wait_until_still()
        moved = self.press_drag_release(self.at_word("sentence"), self.at_word("written", 0.1), steps=12, hold=0.5)
        self.assertIsNotNone(ImageChops.difference(selected, moved).getbbox(), "the drag changed nothing on the page")
        self.undo()
        self.assertEqual(self.save(), before)
        # Dragged again and saved: the word left its sentence (with the
        # space before it) and stands before "written" with a space after.
        # (A click first: the undo left the word selected, and Control+Home
        # with a selection only goes to the selection's start.)
        self.click(self.at_word("written"))
        self.show_page_two()
        self.click(self.at_word("sentence"), repeat=2)
        self.press_drag_release(self.at_word("sentence"), self.at_word("written", 0.1), steps=12, hold=0.5)
        text = plain_text(self.save())
        self.assertIn("This page is sentence written in English.", text)
        self.assertIn("tracked change. This was added with changes tracked.", text)
        self.assertEqual(text.count("sentence"), 1)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, TEXT_FIELD = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
