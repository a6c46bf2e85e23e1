#!/usr/bin/python3
"""The header and footer dialog in tarsin's window under a real X server,
as a person uses it.

The sample is given different headers on its first, even and odd pages.
With the caret on the first page, Insert ▸ Header… is opened by its keys
(Alt+I, H): the dialog's title names the first page. English typed there
and Escape leave the document as it was. Opened again, English typed with
xdotool and Hebrew typed by its key codes on the "il" layout, then Save
clicked and Control+S: the package's first-page header holds the words,
the odd and even headers none of them, and tarsin-preview's PDF shows them
on the first page only. A word selected in the dialog and dragged with
xdotool past the end of its text moves there; dragged again and taken back
by Control+Z, the header stays as the first drag left it. The number of
the height measure left of the page strip, dragged up with xdotool, makes
the saved header taller and its height no longer automatic.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import types
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_header_test as headers  # noqa: E402

PREVIEW = None
ENGLISH = "typed"
CANCELLED = "dropped"
# Hebrew layout: a ש, k ל, u ו, o ם.
HEBREW_KEYS, HEBREW = "akuo", "שלום"
# The dots of the height measure's hatched bar.
MEASURE_HATCH = (0x62, 0x95, 0x73)


def dialog_of(run, timeout=window.PATIENCE):
    """The program's visible header dialog (its title ends in the side it
    edits): its id, top left corner and size."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for found in subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(run.process.pid),
                                     "--name", ": (Header|Footer)$"], capture_output=True, text=True).stdout.split():
            info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
            values = dict((k.strip(), v.strip()) for k, v in
                          (line.split(":", 1) for line in info.splitlines() if ":" in line))
            if int(values.get("Width", 0)) > 300:
                return (found, (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                        (int(values["Width"]), int(values["Height"])))
        time.sleep(0.2)
    return None


def hatched_box(shot, origin, size):
    """The box (left, top, right, bottom) of the measure's hatch dots in
    the dialog's left part."""
    found = [(x, y) for y in range(origin[1], origin[1] + size[1]) for x in range(origin[0], origin[0] + 60)
             if shot.getpixel((x, y))[:3] == MEASURE_HATCH]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def gone(run, dialog, timeout=window.PATIENCE):
    """Whether the dialog went, waiting for it to go."""
    deadline = time.monotonic() + timeout
    while dialog in window.program_windows(run.process.pid):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.2)
    return True


class HeaderDialogTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Headed.tarsin")
        headers.make_document(self.document)
        self.run_ = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def open_dialog(self):
        run = self.run_
        window.xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+i")
        window.xdotool("key", "h")
        found = dialog_of(run)
        self.assertIsNotNone(found, "Alt+I, H opened no dialog")
        window.wait_for_keyboard(found[0], "the keyboard in the header dialog")
        return found

    def type_into(self, dialog, text):
        """Types at the end of the dialog's text; what is pressed or clicked
        in the dialog next follows the keys in their order."""
        window.press_keys(dialog, "ctrl+End")
        window.type_keys(dialog, text, delay=80)

    def test_text_typed_in_the_dialog_is_the_first_pages_header_and_escape_drops_it(self):
        headers.set_layout("us")
        window.remember_us_keycodes()
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")

        dialog, _, _ = self.open_dialog()
        title = window.xdotool("getwindowname", dialog).strip()
        self.assertTrue(title.endswith(": First Page: Header"), title)
        self.type_into(dialog, " " + CANCELLED)
        # To the focused dialog, not by its id: Escape's press closes it, and a
        # release sent to a window that is gone is an X error.
        window.xdotool("windowfocus", "--sync", dialog)
        window.xdotool("key", "Escape")
        self.assertTrue(gone(run, dialog), "Escape left the dialog open")

        dialog, origin, size = self.open_dialog()
        self.type_into(dialog, " " + ENGLISH + " ")
        headers.set_layout("il")
        # Pressed into the dialog, which has the keyboard.
        window.press_keycodes(types.SimpleNamespace(window=dialog), HEBREW_KEYS, pause=0.08)
        headers.set_layout("us")
        # Save, the dialog's default button, at its bottom right.
        window.xdotool("mousemove", str(origin[0] + size[0] - 20 - 45), str(origin[1] + size[1] - 16 - 12))
        window.xdotool("click", "1")
        self.assertTrue(gone(run, dialog), "Save left the dialog open")

        window.save_by_key(run, self.document)
        saved = headers.saved_headers(self.document)
        self.assertEqual(saved["first"], f"{headers.HEADERS['first']} {ENGLISH} {HEBREW}")
        self.assertEqual(saved["odd"], headers.HEADERS["odd"])
        self.assertEqual(saved["even"], headers.HEADERS["even"])

        pdf = os.path.join(self.dir, "Headed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        first = headers.pdf_header_words(pdf, 1)
        for word in ("First", "page", "header", ENGLISH, HEBREW):
            self.assertTrue(headers.has_word(first, word), f"{word} not on the first page: {first[:20]}")
        self.assertFalse(headers.has_word(first, CANCELLED), "the cancelled edit was kept")
        for page, kind in ((2, "Even"), (3, "Odd")):
            found = headers.pdf_header_words(pdf, page)
            self.assertIn(kind, found, f"page {page}")
            for word in (ENGLISH, HEBREW):
                self.assertFalse(headers.has_word(found, word), f"{word} on page {page}")

    def changed_box(self, before, after, within):
        """The bounding box (left, top, right, bottom) on the screen of what
        differs between two screenshots inside a box (x, y, w, h)."""
        x, y, w, h = within
        changed = ImageChops.difference(before.crop((x, y, x + w, y + h)), after.crop((x, y, x + w, y + h)))
        box = changed.convert("L").point(lambda v: 255 if v > 24 else 0).getbbox()
        self.assertIsNotNone(box, "nothing changed in the dialog")
        return (x + box[0], y + box[1], x + box[2], y + box[3])

    def drag_first_word_past_the_end(self, dialog, origin, size):
        """Selects the header's first word with the keys, then drags it from
        inside the selection to past the text's end, as a person does."""
        # The dialog takes the keys, and the drag after them, in order.
        def key(name):
            window.press_keys(dialog, name)
        # Right of the height measure, whose bar follows the text's height.
        within = (origin[0] + 48, origin[1], size[0] - 48, size[1] - 60)
        box = (within[0], within[1], within[0] + within[2], within[1] + within[3])
        key("ctrl+End")
        window.still_region(box)
        shown = window.screenshot()
        # Where the text stands: what goes when it is deleted (and comes
        # back with the undo).
        key("shift+Home")
        key("Delete")

        def text_gone():
            changed = ImageChops.difference(shown.crop(box), window.screenshot().crop(box))
            found = changed.convert("L").point(lambda v: 255 if v > 24 else 0).getbbox()
            return found and not window.is_caret_box(found)
        window.wait_for(text_gone, "the deleted text to go from the dialog")
        window.still_region(box)
        empty = window.screenshot()
        left, top, right, bottom = self.changed_box(shown, empty, within)
        key("ctrl+z")

        def dark(image, x, y):
            return sum(image.getpixel((x, y))) < 300
        # The text's ink: dark before the delete and not after, in the rows
        # above the line that marks the header's height (which moves up
        # with the text). The first word ends at the first gap of a space's
        # width, the text at the first far wider one.
        rows = [y for y in range(top, bottom)
                if sum(dark(shown, x, y) for x in range(left, right)) < (right - left) // 2]
        rows = [y for y in rows if y < min(set(range(top, bottom)) - set(rows), default=bottom)]
        inked = [any(dark(shown, x, y) and not dark(empty, x, y) for y in rows) for x in range(left, right)]

        def gap_after(width):
            return next(left + i for i in range(1, len(inked)) if not any(inked[i:i + width]))
        word_right, right = gap_after(3), gap_after(20)
        key("ctrl+Home")
        key("ctrl+shift+Right")
        middle = (rows[0] + rows[-1]) // 2
        start = (left + (word_right - left) // 2, middle)
        end = (right + 12, middle)
        # The pauses are the hand's: a drag is judged by its moves over time.
        window.xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(0.2)
        window.xdotool("mousedown", "1")
        for k in range(1, 11):
            window.xdotool("mousemove", str(start[0] + (end[0] - start[0]) * k // 10), str(middle))
            time.sleep(0.05)
        time.sleep(0.4)
        # The target answers for the place the pointer rests at.
        window.xdotool("mousemove_relative", "--", "1", "0")
        time.sleep(0.3)
        window.xdotool("mouseup", "1")

        def ink(image):
            """The text's dark pixels (the blue caret is not dark)."""
            return {(x, y) for y in rows for x in range(left, end[0] + 40) if dark(image, x, y)}
        return ink, ink(shown)

    def save_dialog(self, run, dialog, origin, size):
        window.xdotool("mousemove", str(origin[0] + size[0] - 20 - 45), str(origin[1] + size[1] - 16 - 12))
        window.xdotool("click", "1")
        self.assertTrue(gone(run, dialog), "Save left the dialog open")
        window.save_by_key(run, self.document)
        return headers.saved_headers(self.document)

    def test_a_word_dragged_in_the_dialog_moves_and_control_z_takes_the_move_back(self):
        headers.set_layout("us")
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")

        dialog, origin, size = self.open_dialog()
        self.drag_first_word_past_the_end(dialog, origin, size)
        saved = self.save_dialog(run, dialog, origin, size)
        moved = saved["first"]
        # Control+Shift+Right took the word without its space.
        self.assertEqual(moved, " page headerFirst")
        self.assertEqual(saved["odd"], headers.HEADERS["odd"])

        dialog, origin, size = self.open_dialog()
        ink, before = self.drag_first_word_past_the_end(dialog, origin, size)
        # The words stand elsewhere; a few edge pixels may differ where the
        # selection given back is drawn over them.
        window.wait_for(lambda: len(ink(window.screenshot()) ^ before) > len(before) // 5,
                        "the second drag to move the word")
        window.press_keys(dialog, "ctrl+z")
        window.wait_for(lambda: len(ink(window.screenshot()) ^ before) < len(before) // 20,
                        "Control+Z to put the text back as it was before the drag")
        saved = self.save_dialog(run, dialog, origin, size)
        self.assertEqual(saved["first"], moved, "one Control+Z takes the whole move back")

    def test_the_measures_number_dragged_up_makes_the_saved_header_taller_and_fixed(self):
        headers.set_layout("us")
        run = self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        run.key("ctrl+Home")
        height, automatic = headers.saved_first_header_height(self.document)

        dialog, origin, size = self.open_dialog()
        # The dialog may show before it has drawn its strip: the measure
        # is taken once it is there and stays put.
        def measure_drawn():
            first = hatched_box(window.screenshot(), origin, size)
            return first if first and first == hatched_box(window.screenshot(), origin, size) else None
        before = window.wait_for(measure_drawn, "the height measure beside the page strip")
        # The number stands in the middle of the hatched bar.
        x, y = (before[0] + before[2]) // 2, (before[1] + before[3]) // 2
        # The pauses are the hand's: a drag is judged by its moves over time.
        window.xdotool("mousemove", str(x), str(y))
        time.sleep(0.2)
        window.xdotool("mousedown", "1")
        for k in range(1, 11):
            window.xdotool("mousemove", str(x), str(y - 3 * k))
            time.sleep(0.05)
        time.sleep(0.3)
        window.xdotool("mouseup", "1")
        # The bar follows the drag once drawn: read when it stands still
        # and has grown.
        window.wait_for(lambda: (lambda b: b and b[3] - b[1] > before[3] - before[1])(
            hatched_box(window.screenshot(), origin, size)), "the height measure to grow")
        shot = window.still_region((0, 0) + window.screenshot().size)
        after = hatched_box(shot, origin, size)
        self.assertIsNotNone(after)
        grown = (after[3] - after[1]) - (before[3] - before[1])
        self.assertAlmostEqual(grown, 30, delta=2, msg=f"the bar went from {before} to {after}")

        self.save_dialog(run, dialog, origin, size)
        saved, saved_automatic = headers.saved_first_header_height(self.document)
        self.assertAlmostEqual(saved, height + 30, delta=1, msg=f"was {height} ({automatic})")
        self.assertEqual(saved_automatic, "no")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    headers.PREVIEW = PREVIEW
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
