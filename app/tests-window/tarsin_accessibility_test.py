#!/usr/bin/python3
"""What a screen reader finds of tarsin's pages and of a rich-text field,
read over the desktop's accessibility bus with pyatspi while the keys come
from xdotool.

The script starts itself again inside a D-Bus session of its own with the
accessibility bus running (dbus-run-session, at-spi-bus-launcher) and lets
Qt's bridge talk on it always. The pages of a document are one text area
over the text being edited: its text read by ranges equals the package's
main text, the caret stands where a click and the arrow keys put it, a
selection made with Shift and the arrows reads as its text, and a letter
typed is heard as an insertion at the caret. The field alone in its window
answers the same.

With the caret in a table cell of a field, the field reads as that cell's
text, its caret and selection in the cell, and a letter typed there is
heard as an insertion in the cell's text.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-field-window and
tarsin-field-gallery.
"""
import os
import subprocess
import sys
import time
import unittest

BUS_MARK = "TARSIN_ACCESSIBILITY_BUS"


def in_accessibility_session():
    """Runs this script again in a session bus of its own with the
    accessibility bus launched, and answers its outcome; None when this
    already is that run."""
    if os.environ.get(BUS_MARK):
        return None
    # The bus is there once the launcher owns its name on the session bus.
    bus_up = ("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
              "org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true")
    inner = (f"/usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!; "
             f"for i in $(seq 1800); do {bus_up} && break; sleep 0.1; done; "
             f"{BUS_MARK}=1 \"$@\"; status=$?; kill $launcher; exit $status")
    return subprocess.call(["dbus-run-session", "--", "bash", "-c", inner, "bash", sys.executable, *sys.argv])


if __name__ == "__main__":
    outcome = in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_header_test as headers  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window", "tests-window"))
import field_window_test as gallery  # noqa: E402

FIELD = None
FIELD_TEXT = "Header of the chapter"
# Past how many pixels from the last press a press is no second click of
# a double click (the toolkit's reach is five).
DOUBLE_CLICK_REACH = 8
SENTENCES = ("This page is written in English. It holds a footnote",
             "בטבלה שבעמוד הקודם יש ברכה בכל אחת משלוש השפות.",
             "يُكتب النص العربي من اليمين إلى اليسار، مثل العبرية.")


def pump(seconds):
    """Lets the bus's events arrive for a while."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def pump_until(condition, timeout=window.PATIENCE):
    """Lets the bus's events arrive until the condition holds: its value,
    or its last one once the time runs out (for the caller to judge)."""
    deadline = time.time() + timeout
    while True:
        pump(0.05)
        value = condition()
        if value or time.time() >= deadline:
            return value


class Heard:
    """The events of the kinds named, as they come."""

    def __init__(self, *kinds):
        self.events = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.events.append, kind)

    def close(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.events.append, kind)

    def wait_for(self, check, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            pump(0.1)
            found = [e for e in self.events if check(e)]
            if found:
                return found
        return []


def application_of(pid, timeout=window.PATIENCE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        time.sleep(0.3)
    raise AssertionError(f"no application of process {pid} on the accessibility bus")


def text_areas(node, found=None, depth=0):
    """The accessible objects under the node that offer text and are
    multi-line editable text (our views), depth first."""
    found = [] if found is None else found
    if node is None or depth > 30:
        return found
    try:
        if node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_MULTI_LINE):
            found.append(node)
        for i in range(node.childCount):
            text_areas(node.getChildAtIndex(i), found, depth + 1)
    except Exception:
        pass
    return found


def text_area_of(pid, timeout=window.PATIENCE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        areas = text_areas(application_of(pid))
        if areas:
            return areas[0].queryText()
        time.sleep(0.3)
    raise AssertionError("no text area in the window")


def selection(text):
    return text.getSelection(0) if text.getNSelections() else None


def window_rect(window_id):
    """The window's rectangle on the screen as xwininfo gives it (xdotool's
    corner counts the window manager's frame a second time)."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True, check=True).stdout
    values = dict((k.strip(), v.strip()) for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line))
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


def assert_character_found_where_it_stands(test, text, offset, window_id):
    """The character's rectangle on the screen lies in the window, and the
    offset at its middle is the character's."""
    x, y, w, h = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
    left, top, width, height = window_rect(window_id)
    test.assertGreater(w * h, 0, f"no rectangle for offset {offset}")
    test.assertTrue(left <= x and x + w <= left + width and top <= y and y + h <= top + height,
                    f"character {offset} at {(x, y, w, h)} outside the window {(left, top, width, height)}")
    test.assertEqual(text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS), offset)


class AccessibilityTest(window.ManagedWindowTest):
    def tearDown(self):
        if getattr(self, "heard", None):
            self.heard.close()
        super().tearDown()

    def test_the_pages_read_as_the_main_text_with_caret_selection_and_typing_heard(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        expected = window.main_text(document)
        # The document's views alone: the palettes' fields would read too.
        window.hide_palettes(os.path.join(self.dir, "home"))
        run = window.Tarsin(document, os.path.join(self.dir, "home"))
        try:
            window.click_first_line(run)
            run.key("ctrl+Home")
            text = text_area_of(run.process.pid)
            count = text.characterCount
            whole = text.getText(0, -1)
            self.assertEqual(len(whole), count)
            # The main text's paragraphs of prose, in the three scripts, as
            # the package holds them (its placeholders stand for headings'
            # numbers and objects there).
            for sentence in SENTENCES:
                self.assertIn(sentence, expected)
                self.assertIn(sentence, whole)
                at = whole.index(sentence)
                self.assertEqual(text.getText(at, at + len(sentence)), sentence, "read as a range")
            self.assertTrue(whole.startswith("Tarsin sample document"), whole[:40])
            # The English paragraph stands on several lines of the page: its
            # first line is read as a line, not as the paragraph.
            at = whole.index(SENTENCES[0])
            line, start, end = text.getTextAtOffset(at + 2, pyatspi.TEXT_BOUNDARY_LINE_START)
            paragraph_end = whole.index("\r", at)
            self.assertEqual(start, at, line)
            self.assertTrue(at + 10 < end < paragraph_end, (line, start, end, paragraph_end))
            self.assertEqual(line, whole[start:end])
            self.assertEqual(text.caretOffset, 0, "Control+Home puts the caret first")

            self.heard = Heard("object:text-caret-moved", "object:text-changed:insert", "object:text-selection-changed")
            run.key("Right", "Right", "Right")
            moved = self.heard.wait_for(lambda e: e.type.startswith("object:text-caret-moved") and e.detail1 == 3)
            self.assertTrue(moved, f"no caret move to 3 heard: {[(e.type, e.detail1) for e in self.heard.events]}")
            self.assertEqual(text.caretOffset, 3)

            run.key("shift+Right", "shift+Right", "shift+Right", "shift+Right")
            pump_until(lambda: selection(text) == (3, 7) and
                       [e for e in self.heard.events if e.type.startswith("object:text-selection-changed")])
            self.assertEqual(selection(text), (3, 7))
            self.assertEqual(text.getText(3, 7), expected[3:7])
            self.assertTrue([e for e in self.heard.events if e.type.startswith("object:text-selection-changed")])

            run.key("Left")
            pump_until(lambda: selection(text) is None)
            self.assertIsNone(selection(text), "Left ends the selection")
            caret = text.caretOffset
            window.type_keys(run.window, "Q")
            inserted = self.heard.wait_for(lambda e: e.type.startswith("object:text-changed:insert"))
            self.assertTrue(inserted, "the typed letter was not heard")
            self.assertEqual((inserted[0].detail1, inserted[0].detail2, inserted[0].any_data), (caret, 1, "Q"))
            self.assertEqual(text.getText(caret - 1, caret + 2), whole[caret - 1] + "Q" + whole[caret])
            self.assertEqual(text.characterCount, count + 1)
            self.assertEqual(text.caretOffset, caret + 1)

            assert_character_found_where_it_stands(self, text, caret, run.window)

            # A screen reader's own selection lands in the editor.
            self.assertTrue(text.setSelection(0, 10, 14))
            pump_until(lambda: selection(text) == (10, 14))
            self.assertEqual(selection(text), (10, 14))
        finally:
            run.close()

    def test_a_header_opened_for_editing_reads_as_the_headers_text(self):
        document = os.path.join(self.dir, "Headed.tarsin")
        headers.make_document(document)
        # The document's views alone: the palettes' fields would read too.
        window.hide_palettes(os.path.join(self.dir, "home"))
        run = window.Tarsin(document, os.path.join(self.dir, "home"))
        try:
            text = text_area_of(run.process.pid)
            self.assertTrue(text.getText(0, -1).startswith("Tarsin sample document"))
            shot = window.screenshot()
            left, top, width, _ = window.find_pages(shot, run)[0]
            px = shot.load()
            at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                       if sum(px[x, y]) < 300), None)
            self.assertIsNotNone(at, "no header text at the first page's top")
            self.heard = Heard("object:text-changed:insert")
            window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
            window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
            deadline = time.time() + window.PATIENCE
            while time.time() < deadline and not text.getText(0, -1).startswith(headers.HEADERS["first"]):
                pump(0.2)
            self.assertTrue(text.getText(0, -1).startswith(headers.HEADERS["first"]), text.getText(0, 40))
            run.key("End")
            window.type_keys(run.window, "Z")
            inserted = self.heard.wait_for(lambda e: e.type.startswith("object:text-changed:insert"))
            self.assertTrue(inserted, "the letter typed in the header was not heard")
            self.assertEqual(inserted[0].any_data, "Z")
            self.assertEqual(text.getText(0, -1).rstrip("\x03\n\r"), headers.HEADERS["first"] + "Z")
            run.key("Escape")
            pump_until(lambda: text.getText(0, -1).startswith("Tarsin sample document"))
            self.assertTrue(text.getText(0, -1).startswith("Tarsin sample document"), "Escape reads the main text again")
        finally:
            run.close()

    def test_the_field_reads_as_its_text_with_caret_selection_and_typing_heard(self):
        process = subprocess.Popen([FIELD, FIELD_TEXT], env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        try:
            text = text_area_of(process.pid)
            self.assertEqual(text.getText(0, -1).rstrip("\x03"), FIELD_TEXT)
            self.assertEqual(text.getText(10, 13), FIELD_TEXT[10:13])
            found = window.xdotool("search", "--sync", "--onlyvisible", "--pid", str(process.pid)).split()
            field_window = found[-1]
            window.xdotool("windowfocus", "--sync", field_window)
            window.wait_for_keyboard(field_window)

            self.heard = Heard("object:text-caret-moved", "object:text-changed:insert")
            self.assertTrue(text.setSelection(0, 7, 9))
            pump_until(lambda: selection(text) == (7, 9))
            self.assertEqual(selection(text), (7, 9))
            self.assertEqual(text.getText(7, 9), FIELD_TEXT[7:9])
            self.assertTrue(text.setCaretOffset(6))
            moved = self.heard.wait_for(lambda e: e.type.startswith("object:text-caret-moved") and e.detail1 == 6)
            self.assertTrue(moved, "no caret move heard")
            self.assertEqual(text.caretOffset, 6)

            window.type_keys(field_window, "X")
            inserted = self.heard.wait_for(lambda e: e.type.startswith("object:text-changed:insert"))
            self.assertTrue(inserted, "the typed letter was not heard")
            self.assertEqual((inserted[0].detail1, inserted[0].any_data), (6, "X"))
            self.assertEqual(text.getText(0, -1).rstrip("\x03"), FIELD_TEXT[:6] + "X" + FIELD_TEXT[6:])
            self.assertEqual(text.caretOffset, 7)
            assert_character_found_where_it_stands(self, text, 2, field_window)
        finally:
            process.kill()
            process.wait()

    def test_with_the_caret_in_a_table_cell_the_field_reads_as_the_cells_text(self):
        window.remember_us_keycodes()
        g = gallery.FieldGallery(self.dir)
        try:
            areas = []
            deadline = time.time() + window.PATIENCE
            while time.time() < deadline and not areas:
                areas = [a.queryText() for a in text_areas(application_of(g.process.pid))
                         if a.queryText().getText(0, 5) == "Visit"]
                time.sleep(0.3)
            self.assertTrue(areas, "no text area reads the field's text")
            text = areas[0]
            # Into the table's first cell: the first click takes the table,
            # the next puts the caret in the cell. The second lands a few
            # pixels beside the first, so that however soon it follows it
            # is a click of its own, not the second of a double click.
            x, y, w, h = g.frames["table"]
            cell = (int(x + 12), int(g.screen_height - (y + h * 0.75)))
            g.click(cell)
            g.click((cell[0] + DOUBLE_CLICK_REACH, cell[1]))
            deadline = time.time() + window.PATIENCE
            while time.time() < deadline and text.characterCount != 3:
                pump(0.2)
            self.assertEqual(text.getText(0, -1), "A1\x03", "the field does not read as the cell's text")
            # The reader's caret lands in the cell; Shift and Left select
            # its last letter.
            self.assertTrue(text.setCaretOffset(2))
            pump_until(lambda: text.caretOffset == 2)
            self.assertEqual(text.caretOffset, 2)
            g.key("shift+Left")
            pump_until(lambda: selection(text) == (1, 2))
            self.assertEqual(selection(text), (1, 2))
            self.assertEqual(text.getText(0, -1), "A1\x03", "the keys left the cell")

            self.heard = Heard("object:text-changed:insert")
            g.key("Right")
            window.press_keycodes(g, "q")
            inserted = self.heard.wait_for(lambda e: e.type.startswith("object:text-changed:insert"))
            self.assertTrue(inserted, "the letter typed in the cell was not heard")
            self.assertEqual((inserted[0].detail1, inserted[0].any_data), (2, "q"))
            self.assertEqual(text.getText(0, -1), "A1q\x03")
            self.assertEqual(text.caretOffset, 3)
            assert_character_found_where_it_stands(self, text, 1, g.window)
        finally:
            g.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, FIELD, gallery.PROGRAM = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
