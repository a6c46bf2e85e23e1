#!/usr/bin/python3
"""Snippets typed in tarsin's pages under a real X server, as a person
types them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder. Each test has a library folder
of its own (XDG_DATA_HOME). The library holds the snippets as the first
version of the program kept them, one set file; the program's start-up
brings them into today's library; a snippet added in the auto-expander
panel (opened by Control+Shift+E) by keys joins them. A shortcut typed with xdotool gives way
to its snippet, Control+Z takes the whole expansion back in one step, and
after a restart with the old set file gone the same shortcut still expands
from the library the first run wrote. Judged by the saved package.
"""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_typing_test import paragraphs_of_package, press, type_text  # noqa: E402

SHORTCUT = "qsig"
EXPANSION = "Kind regards, Anna"
# The auto-expander panel's size and, from its bottom left (y upwards), the
# add button and the editor's shortcut and text fields beside the list.
PANEL = (640, 400)
ADD_BUTTON = (10, 10, 28, 24)
SHORTCUT_FIELD = (359, 350, 261, 24)
TEXT_FIELD = (359, 310, 261, 24)
HEAD = "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='24' compatibility-version='18'>"


def first_version_set(snippets):
    """The set file of the first version, holding (identification,
    shortcut, text) snippets."""
    inner = "".join(f"<snippet><identification>{i}</identification><text>{t}</text>"
                    f"<abbreviation>{a}</abbreviation></snippet>" for i, a, t in snippets)
    return f"{HEAD}<pooled-objects></pooled-objects><root><name>Default</name><snippets>{inner}</snippets></root></archive>"


class SnippetsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.data = os.path.join(self.dir, "data")
        os.environ["XDG_DATA_HOME"] = self.data
        self.library = os.path.join(self.data, "tarsin", "Library", "Auto Expansion Snippet Sets")
        os.makedirs(self.library)
        self.old_set = os.path.join(self.library, "Default.expansionSet")
        with open(self.old_set, "w", encoding="utf-8") as f:
            f.write(first_version_set([("AES-window-sig", SHORTCUT, EXPANSION)]))
        self.document = window.sample_copy(self.dir, "Snippets.tarsin")
        self.original = paragraphs_of_package(self.document)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def saved_first_paragraph(self, run):
        window.saved_by(self.document, lambda: press(run, "ctrl+s"))
        return paragraphs_of_package(self.document)[0]

    def type_shortcut(self):
        run = self.run_ = window.Tarsin(self.document, self.home)
        # The caret stands at the start of the text.
        type_text(run, SHORTCUT)
        run.wait_until_still()
        return run

    def test_shortcut_expands_undoes_in_one_step_and_survives_a_restart(self):
        first = self.original[0]
        run = self.type_shortcut()
        self.assertEqual(self.saved_first_paragraph(run), EXPANSION + first)
        # A save clears the undo history: the second expansion, typed after
        # it, is the one Control+Z takes back, shortcut and all.
        type_text(run, SHORTCUT)
        press(run, "ctrl+z")
        run.wait_until_still()
        self.assertEqual(self.saved_first_paragraph(run), EXPANSION + first)
        # Typing goes on as usual: the letters stay letters until the
        # shortcut is whole.
        type_text(run, SHORTCUT[:-1])
        run.wait_until_still()
        self.assertEqual(self.saved_first_paragraph(run), EXPANSION + SHORTCUT[:-1] + first)
        run.close()
        self.run_ = None

        # The first start brought the snippet into today's library; the old
        # file is not needed again.
        os.remove(self.old_set)
        today = os.listdir(os.path.join(self.library, "version.2"))
        self.assertEqual(today, ["AES-window-sig.snippet"])
        shutil.copy(window.sample_path(), self.document)
        run = self.type_shortcut()
        self.assertEqual(self.saved_first_paragraph(run), EXPANSION + first)


    def test_a_snippet_added_in_the_panel_by_keys_expands_and_stays_in_the_library(self):
        shortcut, text = "zqx", "Warm wishes"
        first = self.original[0]
        run = self.run_ = window.Tarsin(self.document, self.home)
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+shift+e")
        origin = window.window_of_size(run, PANEL)
        self.assertIsNotNone(origin, "Control+Shift+E opened no auto-expander panel")
        panel = (origin[0], origin[1], origin[0] + PANEL[0], origin[1] + PANEL[1])
        # The add button once the panel has drawn it, then the new
        # snippet's shortcut and text once its row shows, each stored as
        # its field is left.
        window.still_region(panel)
        before = window.screenshot().crop(panel)
        window.click_in_window(origin, PANEL, ADD_BUTTON, pause=0)
        window.region_changed(panel, before, "the new snippet's row")
        window.click_in_window(origin, PANEL, SHORTCUT_FIELD, pause=0)
        window.xdotool("type", "--delay", "60", shortcut)
        window.xdotool("key", "Return")
        window.click_in_window(origin, PANEL, TEXT_FIELD, pause=0)
        window.xdotool("type", "--delay", "60", text)
        window.xdotool("key", "Return")
        window.xdotool("key", "alt+F4")

        window.xdotool("windowfocus", "--sync", run.window)
        type_text(run, shortcut)
        run.wait_until_still()
        self.assertEqual(self.saved_first_paragraph(run), text + first)
        run.close()
        self.run_ = None

        # Another start reads the snippet from the library.
        shutil.copy(window.sample_path(), self.document)
        run = self.run_ = window.Tarsin(self.document, self.home)
        type_text(run, shortcut)
        run.wait_until_still()
        self.assertEqual(self.saved_first_paragraph(run), text + first)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
