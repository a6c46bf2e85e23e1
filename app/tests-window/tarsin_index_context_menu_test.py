#!/usr/bin/python3
"""The Index items of the text's context menu, under openbox, read and
chosen through the accessibility bus on a copy of the sample that holds one
empty index and whose text the test types over. With "apple" selected the
three items are on; New Record & Mark opens the index pane, makes the
record "apple" and marks the word; Index Mark then finds that record by
the selected word and opens the new mark's popover (Escape keeps it). Each step is read from the package Control+S saves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_quick_index_test as quick  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

TEXT = "An apple and a plum."
ITEMS = ("Index Mark", "New Record", "New Record & Mark")
MENUS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def role(node):
    """A node's role, or None for one already gone from the bus."""
    try:
        return node.getRole() if node is not None else None
    except Exception:
        return None


def middle(node):
    box = node.queryComponent().getExtents(0)
    return box.x + box.width // 2, box.y + box.height // 2


class IndexContextMenuTest(quick.QuickIndexTest):
    # Only this file's session runs here.
    test_mark_all_marks_each_occurrence_once_and_undo_takes_it_back_whole = None
    test_a_paragraph_count_of_0_typed_becomes_1 = None

    def others(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def select_apple(self):
        """Selects the line's second word by a double click on it, found as
        the second run of ink along the first line; its middle."""
        xdotool("windowactivate", "--sync", self.run_.window)
        shot = self.run_.wait_until_still()
        x, y, w, h = window.find_pages(shot, self.run_)[0]
        px = shot.load()
        dark = lambda c, r: sum(px[c, r][:3]) < 300  # noqa: E731
        top = next(r for r in range(y + 2, y + h) for c in range(x + 20, x + w - 2) if dark(c, r))
        rows = range(top, top + 12)
        inked = [c for c in range(x + 20, x + w - 2) if any(dark(c, r) for r in rows)]
        words, start, last = [], inked[0], inked[0]
        for c in inked[1:]:
            if c - last > 3:
                words.append((start, last))
                start = c
            last = c
        words.append((start, last))
        self.assertGreaterEqual(len(words), 2, "no second word on the first line")
        at = ((words[1][0] + words[1][1]) // 2, top + 6)
        xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        self.run_.wait_until_still()
        return at

    def context_menu(self, at):
        """The context menu opened by a right click on the selected word,
        as the reader is told it showed."""
        heard = bus.Heard("object:state-changed:showing")
        self.addCleanup(heard.close)
        xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
        xdotool("click", "3")
        shown = heard.wait_for(lambda e: e.detail1 == 1 and role(e.source) in MENUS)
        self.assertTrue(shown, "no context menu showed")
        return shown[-1].source

    def index_items(self, menu):
        """The Index submenu's items by title, once it shows."""
        index = next((c for c in children(menu) if c.name == "Index"), None)
        if index is None:
            return None
        heard = bus.Heard("object:state-changed:showing")
        self.addCleanup(heard.close)
        xdotool("mousemove", "--sync", *map(str, middle(index)))
        inner = [c for c in children(index) if c.getRole() in MENUS]
        submenu = inner[0] if inner else index
        window.wait_for(lambda: any(c.name == ITEMS[0] and c.getState().contains(pyatspi.STATE_SHOWING)
                                    for c in children(submenu)), "the Index submenu")
        return {c.name: c for c in children(submenu) if c.name}

    def choose(self, item):
        xdotool("mousemove", "--sync", *map(str, middle(item)))
        xdotool("click", "1")

    def test_the_index_items_of_the_context_menu_mark_the_selected_word(self):
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", TEXT)
        _, marks = self.saved()
        self.assertEqual(marks, {})

        # New Record & Mark: the record named by the selection, marked.
        items = self.index_items(self.context_menu(self.select_apple()))
        self.assertIsNotNone(items, "the context menu has no Index submenu")
        for title in ITEMS:
            self.assertIn(title, items)
            self.assertTrue(items[title].getState().contains(pyatspi.STATE_ENABLED), f"{title} is off")
        self.choose(items["New Record & Mark"])
        window.wait_for(lambda: self.records(self.saved()[1]) == {"apple": 1}, "a record apple with one mark",
                        timeout=60)

        # Index Mark: the record found by the selected word, its mark opened.
        items = self.index_items(self.context_menu(self.select_apple()))
        before = set(self.others())
        self.choose(items["Index Mark"])
        window.wait_for(lambda: set(self.others()) - before, "the new mark's popover")
        popover = sorted(set(self.others()) - before)[-1]
        window.wait_for_keyboard(popover, "the keyboard in the mark's popover")
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: popover not in self.others(), "Escape closing the popover")
        self.assertEqual(self.records(self.saved()[1]), {"apple": 2})
        # One undo takes the last mark back.
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+z")
        self.assertEqual(self.records(self.saved()[1]), {"apple": 1})

    def records(self, marks):
        return {name.rstrip("\x03"): len(found) for name, found in marks.items()}


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
