#!/usr/bin/python3
"""The note-streams window under a real X server, as a person uses it: the
Note menu opened by its key and "Configure Notes..." chosen by the arrow
keys; streams added and named, their numbering chosen, one deleted while
the sample's footnote uses it; OK applies it all as one step to undo,
Cancel leaves the package as it was, and the numbering chosen shows at the
foot of the page in the preview's PDF of the saved package. Edit on a note
style in the style-sets window opens the note style editor; its Save, then
the style sets' Save, reach the saved package.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import re
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

SIZE = (600, 420)
# The controls, from the window's bottom left (y upwards), as laid out.
ADD = (20, 102, 60, 24)
DELETE = (84, 102, 66, 24)
OK = (470, 14, 110, 24)
CANCEL = (350, 14, 110, 24)
NUMBERING = (366, 310, 214, 26)
SYMBOLS = (366, 250, 214, 26)
SHORTCUT = (92, 66, 138, 26)
# The second row of the streams list (18 high, from its top at 382).
GLOSSES_ROW = (20, 346, 210, 18)
# The deleted-streams dialog: the row that moves the notes, and its OK.
DELETED_SIZE = (420, 170)
MOVE_ROW = (20, 70, 180, 22)
DELETED_OK = (280, 14, 120, 24)
DELETED_CANCEL = (150, 14, 120, 24)


def streams_of(path):
    """The note streams a package's container lists, in order: (name,
    shortcut, starting index, the style's or override's indexing type)."""
    with zipfile.ZipFile(path) as package:
        data = package.read("main.xml").decode()
    pooled = {m.group(1): m.group(0) for m in re.finditer(r"<note-stream ref='([^']+)'>.*?</note-stream>", data)}
    container = re.search(r"<note-stream-container.*?</note-stream-container>", data, re.S)
    order = re.findall(r"<note-stream>([^<]+)</note-stream>", container.group(0)) if container else list(pooled)
    found = []
    for ref in order or list(pooled):
        xml = pooled.get(ref, "")
        name = re.search(r"<name>(.*?)</name>", xml)
        found.append(name.group(1) if name else ref)
    return found



def shortcuts_of(path):
    """Each pooled note stream's name and shortcut ("" for none)."""
    with zipfile.ZipFile(path) as package:
        data = package.read("main.xml").decode()
    found = {}
    for stream in re.finditer(r"<note-stream ref='[^']+'>.*?</note-stream>", data, re.S):
        name = re.search(r"<name>(.*?)</name>", stream.group(0))
        shortcut = re.search(r"<shortcut>(.*?)</shortcut>", stream.group(0))
        found[name.group(1) if name else ""] = shortcut.group(1) if shortcut else ""
    return found


class NoteStreamsWindowTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = window.sample_copy(self.home)
        window.hide_palettes(self.home)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def open_streams_window(self):
        """Alt+N opens the Note menu; its last item, "Configure Notes...",
        is one Up away. Back with the window's corner once it has the
        keyboard and has drawn its controls."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+n")
        xdotool("key", "--clearmodifiers", "--delay", "60", "Up")
        xdotool("key", "--clearmodifiers", "Return")
        found, corner = window.dialog_of_size(self.run_, SIZE)
        self.assertIsNotNone(found, "Configure Notes... opened no note-streams window")
        return corner

    def click(self, corner, rect, opens=False):
        return window.click_in_window(corner, SIZE, rect, pause=0 if opens else 0.3, opens=opens)

    def close_with(self, corner, button):
        self.click(corner, button)
        self.assertTrue(window.window_of_size_gone(self.run_, SIZE), "the note-streams window stayed open")
        self.run_.wait_until_still()

    def add_named_stream(self, corner, name):
        self.click(corner, ADD)
        # The new stream's name is selected for typing once its field shows.
        window.still_region((corner[0], corner[1], corner[0] + SIZE[0], corner[1] + SIZE[1]))
        xdotool("type", "--delay", "60", name)
        xdotool("key", "--clearmodifiers", "Return")
        window.still_region((corner[0], corner[1], corner[0] + SIZE[0], corner[1] + SIZE[1]))

    def choose_in_popup(self, corner, rect, downs, up=0):
        """Opens the pop-up (its menu on the item shown) and goes down (or
        up) so many items by the arrow keys before Return."""
        self.click(corner, rect, opens=True)
        for key in ["Down"] * downs + ["Up"] * up + ["Return"]:
            xdotool("key", "--clearmodifiers", "--delay", "80", key)
        window.still_region((corner[0], corner[1], corner[0] + SIZE[0], corner[1] + SIZE[1]))

    def test_a_stream_added_and_named_is_saved_and_undoes_in_one_step(self):
        original = streams_of(self.document)
        self.assertEqual(original, ["Footnotes"])
        corner = self.open_streams_window()
        self.add_named_stream(corner, "Glosses")
        self.close_with(corner, OK)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(streams_of(self.document), ["Footnotes", "Glosses"])
        # The whole change is one step to undo.
        self.run_.key("ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(streams_of(self.document), original)

    def test_a_shortcut_chosen_in_its_popup_is_saved_and_taken_back_to_none(self):
        corner = self.open_streams_window()
        self.add_named_stream(corner, "Glosses")
        # Its menu: "-", then Ctrl+Alt+Z, Ctrl+Alt+X, ...
        self.choose_in_popup(corner, SHORTCUT, 2)
        self.close_with(corner, OK)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(shortcuts_of(self.document).get("Glosses"), "X")
        # Opened again on Glosses, the pop-up shows its X: two up is "-".
        corner = self.open_streams_window()
        self.click(corner, GLOSSES_ROW)
        self.choose_in_popup(corner, SHORTCUT, 0, up=2)
        self.close_with(corner, OK)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(shortcuts_of(self.document).get("Glosses"), "")

    def test_cancel_leaves_the_package_byte_for_byte(self):
        before = window.file_bytes(self.document)
        corner = self.open_streams_window()
        self.add_named_stream(corner, "Glosses")
        self.choose_in_popup(corner, NUMBERING, 1)
        self.close_with(corner, CANCEL)
        # The document has nothing to save: closing it asks nothing and
        # ends the program, and the package is as it was.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+w")
        pid = self.run_.process.pid
        window.wait_for(lambda: self.run_.process.poll() is not None
                        or self.run_.window not in window.program_windows(pid)
                        or len(window.program_windows(pid)) > 1, "the window to close or ask")
        self.assertNotIn(self.run_.window, window.program_windows(pid) if self.run_.process.poll() is None else [],
                         "closing after Cancel asked about unsaved changes")
        self.assertEqual(window.file_bytes(self.document), before)

    def test_deleting_the_footnotes_stream_moves_its_note_and_the_numbering_shows_on_the_page(self):
        corner = self.open_streams_window()
        self.add_named_stream(corner, "Glosses")
        # Lower roman numbers for the new stream: past upper and lower
        # letters' group (1, 6) to the roman group's first (2); and numbers
        # that run through the document, one above the sample's own
        # numbering again on every page.
        self.choose_in_popup(corner, SYMBOLS, 3)
        self.choose_in_popup(corner, NUMBERING, 0, up=1)
        # The sample's footnote stream is the first row.
        self.click(corner, (20, 360, 200, 18))
        self.click(corner, DELETE)
        self.click(corner, OK)
        self.assertTrue(window.window_of_size_gone(self.run_, SIZE), "OK left the note-streams window open")
        found, dialog = window.dialog_of_size(self.run_, DELETED_SIZE)
        self.assertIsNotNone(found, "the deleted stream's notes were not asked about")
        window.click_in_window(dialog, DELETED_SIZE, MOVE_ROW)
        window.click_in_window(dialog, DELETED_SIZE, DELETED_OK)
        self.assertTrue(window.window_of_size_gone(self.run_, DELETED_SIZE), "the dialog stayed open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(streams_of(self.document), ["Glosses"])
        with zipfile.ZipFile(self.document) as package:
            data = package.read("main.xml").decode()
        self.assertNotIn("<name>Footnotes</name>", data)
        text = window.preview_pdf_text(self.document, self.dir)
        # The Hebrew and Arabic lines come wrapped in direction marks.
        text = "\n".join(line.strip() for line in re.sub("[\u202a-\u202e\u2066-\u2069]", "", text).split("\n"))
        # The English page's reference and note, then the Hebrew and the
        # Arabic pages' notes: i, ii, iii at the feet of their pages.
        self.assertIn("footnotei,", text)
        self.assertRegex(text, r"\bi\s+A footnote in English", text)
        # Each number stands twice: the reference's line, then the note's.
        self.assertEqual(re.findall(r"^(i|ii|iii|iv|v)$", text, re.M), ["i", "ii", "ii", "iii", "iii"], text)

# The style-sets window, its first note style's row and Edit button, and
# its Save; the note style editor, its symbols pop-up and its Save.
STYLE_SETS_SIZE = (780, 600)
FIRST_NOTE_STYLE = (590, 384, 170, 16)
EDIT_NOTE_STYLE = (695, 274, 65, 24)
STYLE_SETS_SAVE = (675, 14, 85, 24)
EDITOR_SIZE = (520, 500)
EDITOR_SYMBOLS = (176, 360, 324, 26)
EDITOR_SAVE = (420, 14, 85, 24)


def note_symbol_types(path):
    """The reference symbol type of each note style of a package."""
    with zipfile.ZipFile(path) as package:
        data = package.read("main.xml").decode()
    return re.findall(r"<note-style ref='[^']+'>.*?<reference-symbol-attributes><note-symbol-type value='([^']+)'", data)


class NoteStyleEditorTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = window.sample_copy(self.home)
        window.hide_palettes(self.home)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def test_edit_on_a_note_style_opens_its_editor_and_its_save_reaches_the_document(self):
        self.assertEqual(note_symbol_types(self.document), ["arabic"])
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, sets = window.dialog_of_size(self.run_, STYLE_SETS_SIZE)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        window.click_in_window(sets, STYLE_SETS_SIZE, FIRST_NOTE_STYLE)
        window.click_in_window(sets, STYLE_SETS_SIZE, EDIT_NOTE_STYLE, pause=0)
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit on the note style opened no editor")
        # Lower roman: past the letters' group (two items) to the roman one.
        window.click_in_window(corner, EDITOR_SIZE, EDITOR_SYMBOLS, pause=0, opens=True)
        for key in ["Down"] * 3 + ["Return"]:
            xdotool("key", "--clearmodifiers", "--delay", "80", key)
        window.still_region((corner[0], corner[1], corner[0] + EDITOR_SIZE[0], corner[1] + EDITOR_SIZE[1]))
        window.click_in_window(corner, EDITOR_SIZE, EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.click_in_window(sets, STYLE_SETS_SIZE, STYLE_SETS_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, STYLE_SETS_SIZE), "Save left the style sets open")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(note_symbol_types(self.document), ["roman-small"])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
