#!/usr/bin/python3
"""The gallery's list page under a real X server, used as a person uses it.

Started by scripts/run-under-xvfb.sh with the gallery program's path. The
page holds a new table view of 100,000 rows and the palettes' simple list;
xdotool clicks, types and drags, the screen's pixels and the page's report
say what happened.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import ImageGrab

GALLERY = None
ACCENT = (0x01, 0x5E, 0xFF)
INDICATOR = (68, 103, 209)


class Page:
    def __init__(self, *flags):
        self.dir = tempfile.TemporaryDirectory()
        self.report = os.path.join(self.dir.name, "report.txt")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([GALLERY, "--report", self.report, *flags], env=env)
        self.wait_for("ready")
        self.frames = {}
        self.values = {}
        for line in self.lines():
            parts = line.split()
            if parts[0] == "frame":
                self.frames[parts[1]] = tuple(float(v) for v in parts[2:6])
            elif len(parts) == 2 and parts[0] in ("screen", "rowheight", "listrowheight"):
                self.values[parts[0]] = float(parts[1])
        self.screen_height = self.values["screen"]
        time.sleep(0.3)

    def close(self):
        self.process.kill()
        self.process.wait()
        self.dir.cleanup()

    def lines(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]

    def wait_for(self, text, timeout=180):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.lines():
                return
            if self.process.poll() is not None:
                raise AssertionError(f"the gallery ended before saying {text!r}")
            time.sleep(0.05)
        raise AssertionError(f"the gallery never said {text!r}; it said {self.lines()[-8:]}")

    def last(self, prefix):
        said = [l for l in self.lines() if l.startswith(prefix)]
        return said[-1] if said else None

    def offset(self):
        said = self.last("offset ")
        return float(said.split()[1]) if said else 0.0

    def top(self, name):
        x, y, w, h = self.frames[name]
        return self.screen_height - (y + h)

    def row_y(self, row, fraction=0.5):
        """The screen y of a point in the row, from the report's offset."""
        return int(self.top("tableVisible") + (row + fraction) * self.values["rowheight"] - self.offset())

    def table_x(self, fraction):
        x, y, w, h = self.frames["tableVisible"]
        return int(x + w * fraction)

    def list_point(self, row, x):
        lx, ly, lw, lh = self.frames["list"]
        return int(lx + x), int(self.top("list") + (row + 0.5) * self.values["listrowheight"])


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def screenshot():
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")


def near(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def drag(points, hold=0.4):
    """Presses at the first point, moves through the others in small steps
    and stays at the last for a while; the caller releases."""
    xdotool("mousemove", *points[0], "mousedown", "1")
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for step in range(1, 11):
            xdotool("mousemove", int(x0 + (x1 - x0) * step / 10), int(y0 + (y1 - y0) * step / 10))
            time.sleep(0.02)
    time.sleep(hold)


def ink_columns(shot, y, x0, x1, background):
    return [x for x in range(x0, x1) if not near(shot.getpixel((x, y)), background, 40)]


class TableWindowTest(unittest.TestCase):
    def select_and_check(self, page, background):
        """Clicks with Shift and Control, then keys: the report and the
        screen follow every step."""
        click_x = page.table_x(0.8)
        xdotool("mousemove", click_x, page.row_y(2), "click", "1")
        page.wait_for("selection 2 count 1")
        xdotool("keydown", "shift", "mousemove", click_x, page.row_y(5), "click", "1", "keyup", "shift")
        page.wait_for("selection 2,3,4,5 count 4")
        xdotool("keydown", "ctrl", "mousemove", click_x, page.row_y(8), "click", "1", "keyup", "ctrl")
        page.wait_for("selection 2,3,4,5,8 count 5")
        time.sleep(0.3)
        shot = screenshot()
        for row, selected in [(1, False), (2, True), (5, True), (6, False), (8, True)]:
            seen = shot.getpixel((page.table_x(0.95), page.row_y(row)))
            self.assertEqual(near(seen, ACCENT, 3), selected, f"row {row}: {seen}")
            if not selected:
                self.assertTrue(near(seen, background, 3), f"row {row}: {seen}")
        # Control-click again takes a row out.
        xdotool("keydown", "ctrl", "mousemove", click_x, page.row_y(4), "click", "1", "keyup", "ctrl")
        page.wait_for("selection 2,3,5,8 count 4")
        time.sleep(0.6)
        xdotool("key", "Down")
        page.wait_for("selection 9 count 1")
        xdotool("key", "shift+Down", "shift+Down")
        page.wait_for("selection 9,10,11 count 3")
        xdotool("key", "shift+Up")
        page.wait_for("selection 9,10 count 2")
        xdotool("key", "Up")
        page.wait_for("selection 8 count 1")

    def test_selecting_typing_scrolling_editing_and_reordering(self):
        page = Page("--page", "table")
        try:
            self.select_and_check(page, (255, 255, 255))

            # A name typed finds its row far down and brings it into sight.
            xdotool("type", "--delay", "60", "zeb")
            page.wait_for("typed zeb row 54321")
            xdotool("type", "u")
            page.wait_for("typed zebu row 54322")
            time.sleep(0.4)
            self.assertGreater(page.offset(), 54000 * 22)
            shot = screenshot()
            self.assertTrue(near(shot.getpixel((page.table_x(0.95), page.row_y(54322))), ACCENT, 3))
            self.assertFalse(near(shot.getpixel((page.table_x(0.95), page.row_y(54321))), ACCENT, 3))

            # The scroll bar's thumb dragged to the end shows the last rows.
            sx = int(page.frames["tableVisible"][0] + page.frames["tableVisible"][2] + 6)
            top = int(page.top("tableVisible"))
            height = int(page.frames["tableVisible"][3])
            thumb = top + int((page.offset() + 200) / (100000 * 22) * height)
            drag([(sx, thumb), (sx, top + height + 40)], hold=0.3)
            xdotool("mouseup", "1")
            time.sleep(0.5)
            self.assertAlmostEqual(page.offset(), 100000 * 22 - height, delta=2)
            shot = screenshot()
            text_x0, text_x1 = page.table_x(0.0), page.table_x(0.6)
            self.assertTrue(ink_columns(shot, page.row_y(99999), text_x0, text_x1, (255, 255, 255)),
                            "the last row shows no name")

            # Back at the top by typing; the first row is selected in sight.
            time.sleep(1.1)
            xdotool("type", "--delay", "60", "meadow")
            page.wait_for("typed meadow row 12")
            time.sleep(0.6)
            # A second click on the only selected row edits its name in place.
            xdotool("mousemove", page.table_x(0.5), page.row_y(12), "click", "1")
            page.wait_for("editing 12")
            time.sleep(0.3)
            xdotool("type", "--delay", "30", "Pasture")
            xdotool("key", "Return")
            page.wait_for("renamed 12 Pasture")

            # Typed "row 1": the first row, and the view at the top.
            time.sleep(1.1)
            xdotool("type", "--delay", "60", "row 1")
            page.wait_for("typed row 1 row 0")
            time.sleep(0.5)
            self.assertEqual(page.offset(), 0)

            # Row 2 dragged onto the top sixth of row 5: the indicator's line
            # lies along row 5's top edge, and the row lands above it. The
            # row is held at its left end and dropped far right, so that its
            # picture under the pointer leaves most of the line in sight.
            start = (page.table_x(0.05), page.row_y(1))
            xdotool("mousemove", *start, "click", "1")
            page.wait_for("selection 1 count 1")
            time.sleep(0.6)
            drag([start, (page.table_x(0.9), page.row_y(4, 0.1))])
            shot = screenshot()
            edge = page.row_y(4, 0.0)
            line = [y for y in range(edge - 4, edge + 5) if near(shot.getpixel((page.table_x(0.4), y)), INDICATOR, 30)]
            self.assertTrue(line, "no drop line along the row's top edge")
            self.assertFalse(near(shot.getpixel((page.table_x(0.6), page.row_y(4, 0.5))), INDICATOR, 30))
            xdotool("mouseup", "1")
            page.wait_for("moved to 3 order Row 1|Row 3|Row 4|Row 2|Row 5|Row 6|Row 7|Row 8")

            # Over the middle of a row, this flat list shows the line below it.
            drag([(page.table_x(0.05), page.row_y(0)), (page.table_x(0.9), page.row_y(6, 0.5))])
            shot = screenshot()
            edge = page.row_y(7, 0.0)
            line = [y for y in range(edge - 4, edge + 5) if near(shot.getpixel((page.table_x(0.4), y)), INDICATOR, 30)]
            # No box around the row: its middle keeps the list's background.
            self.assertFalse(near(shot.getpixel((page.table_x(0.4), page.row_y(6, 0.05))), INDICATOR, 30))
            self.assertTrue(line, "no drop line below the row")
            xdotool("mouseup", "1")
            page.wait_for("moved to 6 order Row 3|Row 4|Row 2|Row 5|Row 6|Row 7|Row 1|Row 8")
        finally:
            page.close()

    def test_a_row_dragged_to_another_program_carries_its_name_as_text(self):
        page = Page("--page", "table")
        target = Page("--page", "droptarget")
        try:
            tx, ty, tw, th = target.frames["target"]
            centre = (int(tx + tw / 2), int(target.screen_height - ty - th / 2))
            xdotool("mousemove", page.table_x(0.5), page.row_y(3), "click", "1")
            page.wait_for("selection 3 count 1")
            time.sleep(0.6)
            drag([(page.table_x(0.5), page.row_y(3)), centre])
            xdotool("mouseup", "1")
            target.wait_for("dropped text Row 4")
            types = target.last("dropped types ").split()[2:]
            self.assertTrue([t for t in types if t.startswith("text/plain")], types)
            self.assertNotIn("text/uri-list", types)
            self.assertFalse([t for t in types if "file" in t or "uri" in t], types)
            # Nothing moved in the table: the drop went to the other program.
            self.assertIsNone(page.last("moved"))
        finally:
            target.close()
            page.close()

    def test_the_simple_list_selects_opens_and_draws_its_images(self):
        page = Page("--page", "table")
        try:
            xdotool("mousemove", *page.list_point(0, 100), "click", "1")
            page.wait_for("list selected 0")
            time.sleep(0.3)
            shot = screenshot()
            self.assertTrue(near(shot.getpixel(page.list_point(0, 180)), ACCENT, 3))
            self.assertFalse(near(shot.getpixel(page.list_point(1, 180)), ACCENT, 3))
            # The image column: red squares before styles, green before headings.
            self.assertTrue(near(shot.getpixel(page.list_point(1, 16)), (217, 26, 26), 3))
            self.assertTrue(near(shot.getpixel(page.list_point(2, 26)), (26, 179, 26), 3))
            # The disabled row cannot be chosen; a double click opens a row.
            xdotool("mousemove", *page.list_point(5, 100), "click", "1")
            time.sleep(0.6)
            self.assertNotIn("list selected 5", page.lines())
            xdotool("mousemove", *page.list_point(2, 100), "click", "--repeat", "2", "--delay", "80", "1")
            page.wait_for("list opened 2")
        finally:
            page.close()

    def test_dark_and_right_to_left(self):
        page = Page("--page", "table", "--dark")
        try:
            self.select_and_check(page, (31, 31, 31))
        finally:
            page.close()
        page = Page("--page", "table", "--rtl")
        try:
            self.select_and_check(page, (255, 255, 255))
            # Names stand at the right end of their rows, checkmarks at the list's right.
            shot = screenshot()
            x, y, w, h = page.frames["tableVisible"]
            ink = ink_columns(shot, page.row_y(0), int(x), int(x + w), (255, 255, 255))
            self.assertTrue(ink)
            self.assertGreater(min(ink), x + w / 2, "the name is not at the right")
            lx, ly, lw, lh = page.frames["list"]
            check = ink_columns(shot, page.list_point(1, 0)[1], int(lx), int(lx + lw), (255, 255, 255))
            self.assertGreater(max(check), lx + lw - 10, "no checkmark at the right end")
        finally:
            page.close()


if __name__ == "__main__":
    GALLERY = sys.argv.pop(1)
    unittest.main(verbosity=2)
