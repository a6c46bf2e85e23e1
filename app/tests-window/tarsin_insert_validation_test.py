#!/usr/bin/python3
"""Which of the Insert menu's items are on, read over the accessibility bus
as a screen reader reads the menu, for each kind of selection a person
makes in the sample: the caret in the text, a word selected, the caret in
a table cell, the picture selected, the caret in a footnote. An item is on
exactly where its command can act; the table below says where that is.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, given
tarsin, tarsin-page-pictures, the source folder and tarsin-preview (whose
PDF of the sample says where its words stand). The accessibility bus
comes as in tarsin_accessibility_test.py.
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_command_walk_test as walk  # noqa: E402
import tarsin_mouse_test as mouse  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = None
SELECTIONS = ("caret", "range", "cell", "note", "picture")
# Each item: on (1) or off (0) for each selection, in the order above.
# Contents go only into the main text; a section and a table are made of
# selected text of the main text (a cell holds no table, a picture is no
# text to break into rows); a box floats where none can go in at the caret;
# an index needs an index of the document to generate, which the sample has
# not; a selected picture is edited by its own editor, which takes no
# bookmark or comment.
EXPECTED = {
    "Table of Contents": (1, 1, 0, 0, 0),
    "Text Box": (1, 1, 1, 1, 1),
    "Section from Selection": (0, 1, 0, 0, 0),
    "Convert Text to Table": (0, 1, 0, 0, 0),
    "Bookmark": (1, 1, 1, 1, 0),
    "Index…": (0, 0, 0, 0, 0),
    "Add Comment": (1, 1, 1, 1, 0),
}


class InsertValidationTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")
        self.run_ = Tarsin(self.sample, os.path.join(self.dir, "home"))
        self.app = access.application_of(self.run_.process.pid)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def menu_bar(self):
        return walk.CommandWalkTest.menu_bar(self)

    def insert_items(self):
        """The Insert menu's items, opened by its key: title → on."""
        # The menu's key goes to the window with the keyboard: the
        # document's, not a popover the selection opened.
        xdotool("windowfocus", "--sync", self.run_.window)
        opened = window.open_menu("alt+i")
        bar = self.menu_bar()
        menu = next(c for c in walk.children(bar) if c.name == "Insert")
        inner = [c for c in walk.children(menu) if c.getRole() in walk.MENUS]
        items = {item.name: walk.enabled(item) for item in walk.children(inner[0] if inner else menu)
                 if walk.is_item(item) and item.name}
        xdotool("key", "Escape")
        window.windows_gone(opened, "the Insert menu to close")
        return items

    def on_page(self, x, y):
        return int(round(self.page[0] + x)), int(round(self.page[1] + y))

    def at_word(self, text, nth=0):
        matches = [w for w in self.words if w[0] == text]
        self.assertGreater(len(matches), nth, f"no word {text!r} on the page")
        _, x0, y0, x1, y1 = matches[nth]
        return self.on_page((x0 + x1) / 2, (y0 + y1) / 2)

    def click(self, point, times=1):
        for _ in range(times):
            xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
            xdotool("click", "1")
            self.run_.wait_until_still()

    def select(self, selection):
        """The selection made by the pointer and keys on page 2 (the
        English text, its table, its picture and its footnote)."""
        self.run_.key("ctrl+Home")
        self.page = window.find_pages(self.run_.key("Next"), self.run_)[0]
        if selection == "caret":
            self.click(self.at_word("sentence"))
        elif selection == "range":
            self.click(self.at_word("sentence"))
            self.run_.key("ctrl+Left")
            self.run_.key("ctrl+shift+Right")
        elif selection == "cell":
            # The first click selects the table, the next goes into the cell.
            self.click(self.at_word("Hello"), 2)
        elif selection == "picture":
            # The picture stands under its heading, 120 by 60 points.
            _, _, _, _, heading_bottom = next(w for w in self.words if w[0] == "picture")
            _, margin, *_ = next(w for w in self.words if w[0] == "This")
            self.click(self.on_page(margin + 60, heading_bottom + 30))
        elif selection == "note":
            self.click(self.at_word("footnote", 1))

    def test_each_insert_item_is_on_exactly_where_its_command_acts(self):
        pdf = os.path.join(self.dir, "sample.pdf")
        subprocess.run([PREVIEW, self.sample, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.words = mouse.words_on_page(pdf, 2)
        seen = {}
        for column, selection in enumerate(SELECTIONS):
            self.select(selection)
            items = self.insert_items()
            for title in EXPECTED:
                self.assertIn(title, items, f"the Insert menu has no {title}")
                seen.setdefault(title, []).append(int(items[title]))
        self.maxDiff = None
        self.assertEqual({title: tuple(states) for title, states in seen.items()}, EXPECTED)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
