#!/usr/bin/python3
"""The rich-text field alone in a window, under a real X server with a
window manager, used as a person uses it: typed keys (by key code), Return
in a field of paragraphs and in a field of one line, a selection made with
the mouse and copied to another program, text pasted from another program
and a paste of five megabytes refused, the selection dragged to another
place, a table drawn in the field, a drag across its cells selecting and
copying them as cells, links clicked through the window's link policy,
a word dragged out of a cell into the field's text and back by one undo,
and a text box inserted in the field, its text typed into in English and
Hebrew where it stands, the typing undone as a step, and a click outside
giving the keys back to the field's text.

Started by scripts/run-under-xvfb.sh with the path of tarsin-field-gallery.
The program reports what its fields tell their owner (their text after each
change, links opened or asked about) into a file that each step waits on.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app", "tests-window"))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import clipboard, press_keycodes, screenshot, xdotool  # noqa: E402

PROGRAM = None
START = "Visit our site or the file.|[table][table]End"
PLACEHOLDER = "Enter your text here"
HEBREW_KEYS, HEBREW = "akuo", "\u05e9\u05dc\u05d5\u05dd"


def set_layout(name):
    subprocess.run(["setxkbmap", name], check=True)
    time.sleep(0.5)


def wait_until(condition, timeout=window.PATIENCE, pause=0.1):
    """Waits while the condition does not hold, at most the timeout."""
    deadline = time.time() + timeout
    while time.time() < deadline and not condition():
        time.sleep(pause)


def drag(start, end, steps, pause=0.05, rest=0.0):
    """A press at start moved to end in steps, released there after resting."""
    xdotool("mousemove", *map(str, start))
    xdotool("mousedown", "1")
    for step in range(1, steps + 1):
        xdotool("mousemove", str(start[0] + (end[0] - start[0]) * step // steps),
                str(start[1] + (end[1] - start[1]) * step // steps))
        time.sleep(pause)
    time.sleep(rest)
    xdotool("mouseup", "1")


def drag_slowly(start, end):
    """A drag as the field's own drag of a selection needs it: in fifteen
    steps, resting at the end before the release."""
    drag(start, end, 15, pause=0.08, rest=0.3)


def copied_by_another_program(timeout=window.PATIENCE):
    """The clipboard's text as another program reads it, once there is some."""
    copied = b""

    def read():
        nonlocal copied
        copied = clipboard("UTF8_STRING")
        return copied
    wait_until(read, timeout)
    return copied.decode()


def dark_pixels(gray, xs, ys, below):
    """How many pixels of the rows and columns are darker than the level."""
    return sum(1 for px in xs for py in ys if gray.getpixel((px, py)) < below)


def split_box(text):
    """The field's reported text as (the box's text, the text around it)."""
    found = re.fullmatch(r"(.*?)\[box:([^\]]*)\](.*)", text or "")
    return (found.group(2), found.group(1) + found.group(3)) if found else (None, text)


class FieldGallery:
    def __init__(self, folder):
        self.report = os.path.join(folder, "report.txt")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([PROGRAM, "--report", self.report], env=env)
        self.wait_for("ready")
        self.frames = {}
        for line in self.lines():
            parts = line.split()
            if parts[0] == "frame":
                self.frames[parts[1]] = tuple(float(v) for v in parts[2:6])
            elif parts[0] == "screen":
                self.screen_height = float(parts[1])
        # Polled: the window may be mapped and named well after the report
        # says ready on a loaded machine.
        self.window = window.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "Tarsin field gallery"],
            capture_output=True, text=True).stdout.split(), "the field gallery's window")[0]

    def close(self):
        self.process.kill()
        self.process.wait()

    def lines(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def wait_for(self, text, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.lines():
                return
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended before saying {text!r}")
            time.sleep(0.05)
        raise AssertionError(f"the program never said {text!r}; its last lines: {self.lines()[-6:]}")

    def text(self, field="rich"):
        """The field's text as it last reported it."""
        texts = [line[len(f"text {field} "):] for line in self.lines() if line.startswith(f"text {field} ")]
        return texts[-1] if texts else None

    def point(self, name, fx=0.5, fy=0.5):
        """A point of a reported frame, in X's pixels (origin top left)."""
        x, y, w, h = self.frames[name]
        return int(x + w * fx), int(self.screen_height - (y + h * fy))

    def key(self, *keys):
        xdotool("windowfocus", "--sync", self.window)
        for k in keys:
            xdotool("key", "--clearmodifiers", k)
            time.sleep(0.05)

    def click(self, point, repeat=1):
        xdotool("mousemove", *map(str, point))
        time.sleep(0.1)
        xdotool("click", "--repeat", str(repeat), "--delay", "80", "1")
        time.sleep(0.3)

    def click_into_cell(self, point):
        """The first click takes the table as a whole, the next puts the
        caret in the cell."""
        self.click(point)
        time.sleep(0.6)
        self.click(point)
        time.sleep(0.6)

    def table_row(self, fy):
        """The table's left and the screen row at that fraction of its
        height from its bottom, in X's pixels."""
        x, y, w, h = self.frames["table"]
        return x, int(self.screen_height - (y + h * fy))

    def wait_for_text(self, condition, timeout=window.PATIENCE):
        """The field's text once the condition holds for it, or the last
        reported when the time is up."""
        wait_until(lambda: condition(self.text()), timeout)
        return self.text()


def offer_on_clipboard(data):
    """Another program owning the clipboard with the text."""
    holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-loops", "20"],
                              stdin=subprocess.PIPE)
    holder.stdin.write(data.encode())
    holder.stdin.close()
    time.sleep(0.5)
    return holder


class FieldWindowTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        window.remember_us_keycodes()
        self.gallery = FieldGallery(self.dir)
        self.holders = []

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        for holder in self.holders:
            holder.kill()
        self.gallery.close()
        super().tearDown()

    def type_letters(self, letters):
        press_keycodes(self.gallery, letters)

    def preview_ink(self, name):
        shot = screenshot().convert("L")
        x, y, w, h = self.gallery.frames[name]
        top = int(self.gallery.screen_height - y - h)
        # Inside the frame line and the margins: the text's pixels only.
        return dark_pixels(shot, range(int(x) + 10, int(x + w) - 10), range(top + 4, int(top + h) - 4), 128)

    def test_typing_in_the_preview_shows_the_typed_text(self):
        g = self.gallery
        before = self.preview_ink("preview")
        self.assertGreater(before, 30, "the sample text is not drawn")
        x, y, w, h = g.frames["preview"]
        g.click((x + w - 12, g.screen_height - y - h + 12))
        self.type_letters("mmmm")
        wait_until(lambda: self.preview_ink("preview") > before + 30, pause=0.2)
        self.assertGreater(self.preview_ink("preview"), before + 30, "the typed letters show no ink")

    def test_a_session_of_keys_mouse_clipboard_drags_tables_and_links(self):
        g = self.gallery
        # Typing after the last word, then a Backspace.
        end_x, end_y = g.point("end", 1.0, 0.5)
        g.click((end_x + 5, end_y))
        self.type_letters("ing")
        g.wait_for(f"text rich {START}ing")
        g.key("BackSpace")
        g.wait_for(f"text rich {START}in")

        # The table stands drawn in the field: its cells' text is ink.
        shot = screenshot().convert("L")
        x, y, w, h = g.frames["table"]
        top = int(g.screen_height - y - h)
        inked = dark_pixels(shot, range(int(x), int(x + 180)), range(top, top + 40), 128)
        self.assertGreater(inked, 20, "the table's cells show no text")

        # Return in a field of paragraphs breaks the paragraph.
        g.key("Return")
        g.wait_for(f"text rich {START}in|")
        g.key("BackSpace")
        g.wait_for(f"text rich {START}in")

        # A selection made by dragging over "Visit", copied to another program.
        visit_start = g.point("visit", 0.0, 0.5)
        visit_start = (visit_start[0] - 2, visit_start[1])
        visit_end = g.point("visit", 1.0, 0.5)
        visit_end = (visit_end[0] + 1, visit_end[1])
        start = visit_start
        drag(visit_start, (visit_end[0], start[1]), 5)
        time.sleep(0.3)
        g.key("ctrl+c")
        self.assertEqual(copied_by_another_program(), "Visit", "the dragged selection reached another program")

        # Text from another program goes in at the caret, before "Visit".
        self.holders.append(offer_on_clipboard("Hello "))
        g.click((visit_start[0] - 1, start[1]))
        g.key("ctrl+Home", "ctrl+v")
        g.wait_for(f"text rich Hello {START}in")

        # Five megabytes on the clipboard: refused, nothing lost, and the
        # field still answers.
        self.holders.append(offer_on_clipboard("x" * (5 * 1024 * 1024)))
        g.key("ctrl+v")
        time.sleep(1.0)
        self.assertEqual(g.text(), f"Hello {START}in")
        g.key("ctrl+End")
        self.type_letters("z")
        g.wait_for(f"text rich Hello {START}inz")
        self.assertIsNone(g.process.poll())

        # The selected word dragged to the end of the last paragraph moves there.
        g.key("ctrl+Home", "shift+ctrl+Right")
        time.sleep(0.3)
        press = (visit_start[0] + 8, start[1])
        drag_slowly(press, (end_x + 60, end_y))
        # (Control+Shift+Right takes the word without the space after it.)
        g.wait_for(f"text rich  {START}inzHello")

        # The web link opens; the file link asks first and, refused, opens nothing.
        g.click(g.point("link"))
        g.wait_for("opened https://example.org/")
        time.sleep(0.6)
        g.click(g.point("filelink"))
        g.wait_for("asked file:///etc/hostname")
        time.sleep(0.6)
        self.assertNotIn("opened file:///etc/hostname", g.lines())

        # Return in the field of one line is the window's default button.
        g.click(g.point("line", 0.5, 0.5))
        g.wait_for("focus line")
        self.type_letters("ok")
        g.wait_for("text line ok")
        g.key("Return")
        g.wait_for("default button")
        self.assertEqual(g.text("line"), "ok")

    def test_a_drag_across_the_tables_cells_selects_and_copies_them_as_cells(self):
        g = self.gallery
        x, row = g.table_row(0.75)
        first, second = (int(x + 12), row), (int(x + 90 + 12), row)
        g.click_into_cell(first)

        def darkness(shot):
            gray = shot.convert("L")
            return sum(255 - gray.getpixel((px, py)) for px in range(second[0] + 30, second[0] + 60)
                       for py in range(row - 3, row + 4))
        before = darkness(screenshot())
        drag(first, second, 7)
        time.sleep(0.4)
        self.assertGreater(darkness(screenshot()), before + 200, "the second cell is not tinted as selected")
        g.key("ctrl+c")
        text = copied_by_another_program()
        self.assertIn("A1", text)
        self.assertIn("B1", text)
        self.assertNotIn("A2", text, "the second row was copied too")
        self.assertIsNone(g.text(), "the field told of a change of its text")

    def blinking_pixels(self, shots=10, pause=0.15):
        """The screen's pixels that change while nothing happens: the
        caret's, as it blinks."""
        grays = [screenshot().convert("L") for _ in range(shots) if time.sleep(pause) is None]
        width, height = grays[0].size
        lows, highs = list(grays[0].getdata()), list(grays[0].getdata())
        for gray in grays[1:]:
            for i, v in enumerate(gray.getdata()):
                lows[i] = min(lows[i], v)
                highs[i] = max(highs[i], v)
        return [(i % width, i // width) for i in range(width * height) if highs[i] - lows[i] > 100]

    def drawn_box(self):
        """The text box as drawn in the rich field: the frame's left and
        right edges are the field's only long dark vertical lines (left,
        top, width and height in X's pixels)."""
        g = self.gallery
        gray = screenshot().convert("L")
        fx, fy, fw, fh = g.frames["rich"]
        left, top = int(fx), int(g.screen_height - fy - fh)
        columns = []
        for px in range(left + 2, left + int(fw) - 2):
            run = best = start = best_start = 0
            for py in range(top, top + int(fh)):
                if gray.getpixel((px, py)) < 170:
                    start = py if run == 0 else start
                    run += 1
                    if run > best:
                        best, best_start = run, start
                else:
                    run = 0
            if best >= 100:
                columns.append((px, best_start, best))
        self.assertTrue(columns, "no text box is drawn in the field")
        x0, x1 = columns[0][0], columns[-1][0]
        self.assertAlmostEqual(x1 - x0, 200, delta=4, msg="the box is not 200 points wide")
        return x0, columns[0][1], x1 - x0, columns[0][2]

    def insert_text_box(self):
        """A new text box at the start of the rich field's text, as drawn."""
        g = self.gallery
        g.key("ctrl+Home", "ctrl+shift+b")
        g.wait_for(f"text rich [box:{PLACEHOLDER}]{START}")
        time.sleep(0.5)
        return self.drawn_box()

    def test_a_text_box_in_the_field_is_edited_where_it_stands(self):
        g = self.gallery
        x, top, w, h = self.insert_text_box()

        # A click near the box's first line puts the caret in its text; End
        # goes to the line's end, in the box.
        g.click((int(x + 30), int(top + 10)))
        g.key("End")
        self.type_letters("hello")
        g.wait_for(f"text rich [box:{PLACEHOLDER}hello]{START}")
        set_layout("il")
        press_keycodes(g, HEBREW_KEYS, pause=0.08)
        set_layout("us")
        g.wait_for(f"text rich [box:{PLACEHOLDER}hello{HEBREW}]{START}")

        # The caret blinks inside the box, nowhere else.
        xdotool("mousemove", "1", "1")
        blinking = self.blinking_pixels()
        self.assertTrue(blinking, "no caret blinks")
        for px, py in blinking:
            self.assertTrue(x <= px <= x + w and top <= py <= top + h,
                            f"a pixel at {px},{py} blinks outside the box {x},{top},{w},{h}")
        xs = {px for px, _ in blinking}
        ys = {py for _, py in blinking}
        self.assertLessEqual(max(xs) - min(xs), 4, "what blinks is no caret")
        self.assertGreaterEqual(max(ys) - min(ys), 6, "what blinks is no caret")

        # Control+Z takes the typing back as one step (typing on at the
        # caret is one step, whatever the layout), in the box.
        g.key("ctrl+z")
        undone, around = split_box(g.wait_for_text(lambda text: split_box(text)[0] != f"{PLACEHOLDER}hello{HEBREW}"))
        self.assertEqual(undone, PLACEHOLDER, f"the undo did not take the typing back: {g.lines()[-8:]}")
        self.assertEqual(around, START)

        # A click outside the box, right of it on its line: the letters land
        # in the field's text.
        fx, _, fw, _ = g.frames["rich"]
        g.click((int(fx + fw - 10), int(top + h - 4)))
        self.type_letters("k")
        box_text, around = split_box(g.wait_for_text(lambda text: split_box(text)[1] != START))
        self.assertEqual(box_text, undone, "the letter went into the box")
        self.assertEqual(len(around), len(START) + 1)
        self.assertIn("k", around)
        self.assertIsNone(g.process.poll())

    def test_a_word_dragged_out_of_a_text_box_moves_into_the_fields_text_as_one_step(self):
        g = self.gallery
        x, top, w, h = self.insert_text_box()

        # A double click on the box's first word selects it in the box.
        word = (int(x + 20), int(top + 10))
        g.click(word, repeat=2)
        time.sleep(0.3)
        # Pressed on the selected word and dragged out, right of the box on
        # its line: the word leaves the box for the field's text.
        fx, _, fw, _ = g.frames["rich"]
        drag_slowly(word, (int(fx + fw - 10), int(top + h - 4)))
        box_text, around = split_box(g.wait_for_text(lambda text: split_box(text)[0] != PLACEHOLDER))
        self.assertIsNotNone(box_text, f"the box is gone: {g.lines()[-6:]}")
        self.assertTrue(PLACEHOLDER.endswith(box_text) and len(box_text) < len(PLACEHOLDER),
                        f"the word did not leave the box: {box_text!r}")
        moved = PLACEHOLDER[:len(PLACEHOLDER) - len(box_text)]
        self.assertIn("Enter", moved)
        # (The word goes in with its space on the side the spot needs.)
        self.assertIn("Enter", around, "the word did not reach the field's text")
        self.assertEqual(len(around), len(START) + len(moved))

        # Control+Z takes the whole move back as one step.
        g.key("ctrl+z")
        undone = g.wait_for_text(lambda text: split_box(text) == (PLACEHOLDER, START))
        self.assertEqual(split_box(undone), (PLACEHOLDER, START), f"not undone as one step: {g.lines()[-6:]}")
        self.assertIsNone(g.process.poll())


    def cell_ink(self, cell):
        """The dark pixels of the text in a cell of the table's first row
        (cells are 90 points wide)."""
        x, middle = self.gallery.table_row(0.5)
        gray = screenshot().convert("L")
        left = int(x + 90 * cell)
        # Inside the cell's lines: its text's pixels only.
        return dark_pixels(gray, range(left + 6, left + 84), range(middle - 5, middle + 5), 170)

    def test_a_word_dragged_out_of_a_table_cell_moves_into_the_fields_text_as_one_step(self):
        g = self.gallery
        x, row = g.table_row(0.75)
        word = (int(x + 12), row)
        inked = self.cell_ink(0)
        self.assertGreater(inked, 15, f"the first cell shows no text ({inked})")
        # The caret in the first cell, then three clicks select its text there.
        g.click_into_cell(word)
        g.click(word, repeat=3)
        time.sleep(0.6)
        # Pressed on the selected word and dragged right of "End": the word
        # leaves the cell for the field's text.
        ex, ey, ew, eh = g.frames["end"]
        drag_slowly(word, (int(ex + ew + 20), int(g.screen_height - (ey + eh / 2))))
        moved = g.wait_for_text(lambda text: text is not None) or ""
        self.assertTrue(moved.startswith(START), f"the field's own text changed: {moved!r}")
        self.assertEqual(moved[len(START):].strip(), "A1", f"the word did not reach the field's text: {moved!r}")
        time.sleep(0.3)
        self.assertLess(self.cell_ink(0), inked // 3, "the word stayed in the cell")

        # Control+Z takes the whole move back as one step.
        g.key("ctrl+z")
        self.assertEqual(g.wait_for_text(lambda text: text == START), START, f"not undone as one step: {g.lines()[-6:]}")
        time.sleep(0.3)
        self.assertGreater(self.cell_ink(0), inked * 2 // 3, "the word did not come back into the cell")
        self.assertIsNone(g.process.poll())

if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
