#!/usr/bin/python3
"""Comments added in tarsin's window under a real X server with a window
manager, as a person adds them: words typed and selected, Add Comment by
its key (Control+Alt+C), from the page's context menu (Comment ▸ Add
Comment, walked by keys) and from the Insert menu, the comment's words
typed into its bubble in the comments pane, Control+Z and Control+Shift+Z
between. Each step is judged on the screen (the bubble shows or goes) and
in the package saved with Control+S; the DOCX exported from File ▸ Export
holds the comment in word/comments.xml, anchored on the words it is on,
and the PDF exported with "Export comments" ticked holds it as a note
(mutool reads its annotations).

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_export_test as exports  # noqa: E402
import tarsin_parts_test as parts  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

WORD = "Zebra"
REMARK = "First remark"
SECOND = "Second remark"


def comments(xml):
    """The saved comments: {id: words}."""
    return {ref: parts.plain(body) for ref, body in
            re.findall(r"<annotation ref='(an-\d+)'[^>]*>(.*?)</annotation>", xml, re.S)}


def commented_words(xml, ref):
    """The words of the main text between the comment's two markers."""
    found = re.search(f"<annotation-start-marker annotation='{ref}'/>(.*?)<annotation-end-marker annotation='{ref}'/>",
                      xml, re.S)
    return parts.plain(found.group(1)) if found else None


def is_bubble_fill(pixel):
    """The fill of a comment's bubble: a light yellow gradient, deeper than
    the highlight of the words it is on (253, 243, 200)."""
    r, g, b = pixel[:3]
    return 236 <= r <= 250 and 226 <= g <= 240 and 183 <= b <= 193


def bubble_pixels(shot, run):
    """How many pixels of the window are a comment bubble's fill."""
    x0, y0, w, h = run.geometry()
    right, bottom = min(x0 + w, shot.size[0]), min(y0 + h, shot.size[1])
    px = shot.load()
    return sum(1 for y in range(max(y0, 0), bottom, 2) for x in range(max(x0, 0), right, 2)
               if is_bubble_fill(px[x, y]))


# The PDF export's option: its row below the panel.
PDF_COMMENTS = 4


class CommentsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = window.sample_copy(self.dir, "Comments.tarsin")
        original = window.Tarsin.wait_until_still
        # The comments pane beside the pages is not the background the
        # shared page finder expects: this test waits by the screen alone.
        window.Tarsin.wait_until_still = lambda self, timeout=window.PATIENCE: parts.wait_until_still(timeout)
        self.addCleanup(setattr, window.Tarsin, "wait_until_still", original)
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))
        self.addCleanup(self.run_.close)

    def key(self, *names):
        return self.run_.key(*names)

    def type(self, text):
        window.type_keys(self.run_.window, text, delay=60)
        return parts.wait_until_still()

    def saved_xml(self):
        window.saved_by(self.document, lambda: self.key("ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            return package.read("main.xml").decode()

    def assert_bubbles(self, shown, what):
        """The first page shows a comment's bubble, or none, once drawn."""
        deadline = time.time() + window.PATIENCE
        while True:
            count = bubble_pixels(parts.wait_until_still(), self.run_)
            if (count > 50) == shown or time.time() > deadline:
                break
        self.assertEqual(count > 50, shown, what)

    # The export panels are driven as the exports' own test drives them.
    open_panel = exports.ExportTest.open_panel
    window_named = exports.ExportTest.window_named
    window_named_gone = exports.ExportTest.window_named_gone
    accessory = exports.ExportTest.accessory
    tick = exports.ExportTest.tick
    save_in_panel = exports.ExportTest.save_in_panel
    export = exports.ExportTest.export

    def export_docx(self, path):
        """File ▸ Export ▸ Word by the menus' keys, the path typed into the
        panel; back once the file is there."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+f")
        window.window_after(lambda: xdotool("key", "x"), "the Export submenu")
        panel = window.window_after(lambda: xdotool("key", "w"), "the DOCX export panel")
        window.wait_for_keyboard(panel, "the keyboard in the export panel")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        xdotool("key", "Return")
        window.wait_for(lambda: os.path.exists(path), "the DOCX file")

    def test_a_comment_by_its_key_is_typed_into_undone_redone_saved_and_exported(self):
        self.key("ctrl+Home")
        self.type(WORD + " ")
        self.key("ctrl+Home")
        self.key("ctrl+shift+Right")
        self.assert_bubbles(False, "a bubble shows before any comment was added")
        self.key("ctrl+alt+c")
        self.assert_bubbles(True, "Control+Alt+C showed no comment's bubble")
        self.type(REMARK)
        # Undo takes back the comment's words, then the comment; redo
        # gives both back.
        self.key("ctrl+z")
        self.assert_bubbles(True, "the first undo took the comment itself")
        self.key("ctrl+z")
        self.assert_bubbles(False, "the second undo left the comment's bubble")
        self.key("ctrl+shift+z")
        self.key("ctrl+shift+z")
        self.assert_bubbles(True, "redo did not bring the comment back")
        xml = self.saved_xml()
        found = {ref: words for ref, words in comments(xml).items() if words == REMARK}
        self.assertEqual(len(found), 1, comments(xml))
        self.assertEqual(commented_words(xml, next(iter(found))), WORD)
        self.assertEqual(window.main_text(self.document).count(WORD), 1)

        docx = os.path.join(self.dir, "Comments.docx")
        self.export_docx(docx)
        with zipfile.ZipFile(docx) as package:
            exported = package.read("word/comments.xml").decode()
            body = package.read("word/document.xml").decode()
        self.assertIn(REMARK, parts.plain(exported))
        ids = re.findall(r"<w:comment [^>]*w:id=['\"](\d+)['\"][^>]*>(.*?)</w:comment>", exported, re.S)
        ours = [i for i, words in ids if REMARK in parts.plain(words)]
        self.assertEqual(len(ours), 1, exported)
        anchored = re.search(f"<w:commentRangeStart w:id=['\"]{ours[0]}['\"]/>(.*?)"
                             f"<w:commentRangeEnd w:id=['\"]{ours[0]}['\"]/>", body, re.S)
        self.assertIsNotNone(anchored, "the comment is anchored on no words in word/document.xml")
        self.assertEqual(parts.plain(anchored.group(1)), WORD)

        pdf = os.path.join(self.dir, "Comments.pdf")
        self.export(self.run_, "PDF", pdf, ticks=[PDF_COMMENTS])
        notes = subprocess.run(["mutool", "show", pdf, "grep"], capture_output=True, text=True, check=True).stdout
        texts = re.findall(r"/Contents\((.*?)\)[^\n]*/Subtype/Text", notes)
        self.assertIn(REMARK, texts, notes)

    def test_a_comment_from_the_context_menu_at_the_caret_then_from_the_insert_menu(self):
        window.click_first_line(self.run_)
        parts.wait_until_still()
        # The context menu's last items: Comment, Language, Marker,
        # Character Style, Paragraph Style; the first Up takes the last.
        # Right opens the Comment submenu on its first item, Add Comment.
        before = set(window.shown_windows())
        menu = window.window_after(lambda: xdotool("click", "3"), "the context menu")
        xdotool("key", "Up", "Up", "Up", "Up", "Up", "Right")
        # The keys after Right go to the submenu once it shows.
        window.wait_for(lambda: set(window.shown_windows()) - before - {menu}, "the Comment submenu")
        xdotool("key", "Return")
        window.windows_gone([menu], "the context menu to close")
        self.assert_bubbles(True, "Add Comment from the context menu showed no bubble")
        # Taken back at once: one step.
        self.key("ctrl+z")
        self.assert_bubbles(False, "one undo left the comment added from the context menu")
        xml = self.saved_xml()
        self.assertEqual(list(comments(xml).values()), ["A comment on these words."])

        # The same from the Insert menu, by its keys: the comment is on the
        # word at the caret (where the right click put it), its words those
        # typed.
        window.open_menu("alt+i")
        xdotool("key", "m")
        self.assert_bubbles(True, "Insert ▸ Add Comment showed no bubble")
        self.type(SECOND)
        xml = self.saved_xml()
        found = [ref for ref, words in comments(xml).items() if words == SECOND]
        self.assertEqual(len(found), 1, comments(xml))
        self.assertIn(commented_words(xml, found[0]), ["Tarsin", "sample", "document"])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
