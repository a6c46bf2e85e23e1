#!/usr/bin/python3
"""The default template chosen in the preferences as a person does it: the
preferences opened by Control+comma, the Open & Save pane shown, its button
for the default template pressed with the pointer, the second template of
the library picked in the browser sheet with the arrow key and Return. The
settings file holds the new default at once; with "Use the default
template" clicked, File > New (Control+N) opens a document with that
template's text.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import re
import shutil
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_preferences_test as prefs  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# The browser sheet's size.
SHEET = (720, 540)
# Controls of the Open & Save pane (x, y from its bottom left, width, height).
DEFAULT_TEMPLATE_BROWSE = (455, 238, 85, 24)
USE_DEFAULT_TEMPLATE = (190, 71, 330, 22)
SAMPLE_TITLE = "Tarsin sample document"
MEMO_TITLE = "Memo of the sample kind"


def make_template(folder, name, title=None):
    """The sample as a template package (a folder) in the library folder,
    its first line replaced by the title when one is given."""
    path = os.path.join(folder, name + ".tartem")
    os.makedirs(path)
    with zipfile.ZipFile(window.sample_path()) as package:
        package.extractall(path)
    if title:
        main = os.path.join(path, "main.xml")
        with open(main, encoding="utf-8") as f:
            text = f.read()
        assert SAMPLE_TITLE in text
        with open(main, "w", encoding="utf-8") as f:
            f.write(text.replace(SAMPLE_TITLE, title, 1))
    return path


class TemplateSheetTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        # The run's library: two templates of the person's own, listed by
        # name ("Annual" first).
        templates = os.path.join(window.data_home(), "tarsin", "Library", "Templates", "Reports")
        self.templates = [make_template(templates, "Annual"), make_template(templates, "Memo", MEMO_TITLE)]
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        for path in self.templates:
            shutil.rmtree(path, ignore_errors=True)
        super().tearDown()

    def settings(self):
        return prefs.PreferencesTest.settings(self)

    def click_in_pane(self, origin, rect):
        window.click_in_window(origin, prefs.size_of("openandsave"), prefs.in_window(rect))

    def test_a_template_picked_in_the_sheet_becomes_the_default_for_new_documents(self):
        run = self.run_ = Tarsin(window.sample_copy(self.dir), self.home)
        origin = prefs.PreferencesTest.open_preferences(self, run)
        prefs.PreferencesTest.find_buttons(self, run, origin)
        origin = prefs.PreferencesTest.show_pane(self, run, origin, "openandsave")
        # The window keeps its top edge as the taller pane shows: moved up,
        # as a person would, so that the whole pane is on the screen.
        found, _ = window.window_and_corner_of_size(run, prefs.size_of("openandsave"))
        self.assertIsNotNone(found)
        # Back once the server has moved it: the program hears of the move
        # before the clicks that follow, and a click reaches the control
        # under it wherever the window stands.
        xdotool("windowmove", "--sync", found, "100", "40")
        origin = prefs.preferences_window(run, "openandsave")

        # The pointer on the default template's button: the sheet over the
        # window, on the first template (the blank default is not in the
        # library), of every template: the shipped ones, then the
        # library's. Right past the shipped ones and the first of the
        # library's, and Return, choose the library's second.
        self.click_in_pane(origin, DEFAULT_TEMPLATE_BROWSE)
        sheet, _ = window.window_and_corner_of_size(run, SHEET)
        self.assertIsNotNone(sheet, "the button opened no template browser")
        # The keys wait for the sheet to have the keyboard and to have drawn
        # the library's templates; it takes them in their order then.
        xdotool("windowfocus", "--sync", sheet)
        window.wait_for_keyboard(sheet, "the keyboard in the template browser")
        _, corner = window.window_and_corner_of_size(run, SHEET)
        window.still_region((corner[0], corner[1], corner[0] + SHEET[0], corner[1] + SHEET[1]))
        shipped = [name for name in os.listdir(os.path.join(os.path.dirname(os.path.dirname(
            os.path.abspath(window.TARSIN))), "resources", "factory_templates")) if name.endswith(".tartem")]
        xdotool("key", "--clearmodifiers", "--delay", "120", *(["Right"] * (len(shipped) + 1)))
        xdotool("key", "--clearmodifiers", "Return")
        deadline = time.time() + window.PATIENCE
        stored = None
        while time.time() < deadline and not stored:
            stored = re.search(r"^VXTarsinDocumentControllerDefaultTemplateID[^=]*=(.*)$", self.settings(), re.M)
            time.sleep(0.2)
        self.assertIsNotNone(stored, "no default template stored")
        self.assertIn("Memo.tartem", stored.group(1))
        self.assertIn("Reports", stored.group(1))
        self.assertTrue(window.window_of_size_gone(run, SHEET), "the sheet stayed")

        # New documents from the default template, then Control+N in the
        # document's window.
        origin = prefs.preferences_window(run, "openandsave")
        self.click_in_pane(origin, USE_DEFAULT_TEMPLATE)
        self.assertIn("skip-template-browser=true", self.settings())
        before = set(window.program_windows(run.process.pid))
        xdotool("windowfocus", "--sync", run.window)
        xdotool("key", "--clearmodifiers", "ctrl+n")
        new = []
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not new:
            new = [w for w in window.program_windows(run.process.pid) if w not in before]
            time.sleep(0.2)
        self.assertTrue(new, "Control+N opened no document")
        run.window = new[-1]
        run.wait_until_still()
        text = window.copied_text(run, done=lambda t: MEMO_TITLE in t or SAMPLE_TITLE in t)
        self.assertTrue(text.startswith(MEMO_TITLE), text[:80])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
