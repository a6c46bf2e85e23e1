#!/usr/bin/python3
"""Delete All Comments by its Edit menu mnemonic (Alt+E then D) in a real
window, as a session checked after every step by the saved package: with
the caret at the top of the sample the question comes first, and Escape
deletes nothing; asked again, Return deletes the comment (its words stay);
Control+Z brings the comment back whole.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder, under openbox.
"""
import os
import re
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

COMMENT = re.compile(r"<annotation ref='([^']+)'[^>]*>.*?</annotation>")


def comments(path):
    """The comments of the saved package: each definition and the markers
    that place it."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml").decode()
    return sorted((m.group(0), xml.count(f"annotation='{m.group(1)}'")) for m in COMMENT.finditer(xml))


class DeleteCommentsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir)
        self.original = comments(self.document)
        self.text = window.main_text(self.document)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def edit_menu(self, letter):
        menu = window.open_menu("alt+e")
        xdotool("key", "--clearmodifiers", letter)
        window.windows_gone(menu, "the Edit menu to close")

    def answer_question(self, key):
        """Delete All Comments by its keys, its question answered by the key
        once it has the keyboard."""
        self.edit_menu("d")
        alert = window.wait_for(lambda: set(window.program_windows(self.run_.process.pid)) - {self.run_.window}
                                - set(self.run_.palettes), "the question before deleting the comments")
        window.wait_for(lambda: window.focused_window() in alert, "the keyboard in the question")
        xdotool("key", key)
        # The answer is acted on before the keys that follow: the save
        # that judges it comes after.
        window.windows_gone(alert, "the question to close")

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return comments(self.document)

    def test_the_comments_go_only_when_the_person_says_so_and_come_back_with_undo(self):
        self.assertTrue(self.original, "the sample holds a comment")
        xdotool("windowfocus", "--sync", self.run_.window)
        self.run_.key("ctrl+Home")
        self.assertEqual(self.saved(), self.original)
        kept = self.original

        self.answer_question("Escape")
        self.assertEqual(self.saved(), kept, "Escape deleted a comment")

        self.answer_question("Return")
        self.assertEqual(self.saved(), [], "the comment is still there")
        self.assertEqual(window.main_text(self.document), self.text, "the commented words went too")

        # (The pages show beside the comments' pane once the comment is
        # gone: the save, not the screen, says when the undo is done.)
        xdotool("key", "--clearmodifiers", "ctrl+z")
        self.assertEqual(self.saved(), kept, "Undo did not bring the comment back whole")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
