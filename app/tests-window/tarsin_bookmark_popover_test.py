#!/usr/bin/python3
"""Bookmarks edited in their popover, under a real X server, as a person
does it: Insert ▸ Bookmark by its keys (Control+Alt+B) puts a bookmark at
the caret and opens its popover; Escape closes it with nothing changed. A
double click on the bookmark's mark in the page (found as what the
insertion drew) opens the popover again; the target ID typed there and
Return rename the bookmark in one undo step. A target ID another bookmark
uses is refused with the uniqueness warning, and an empty one keeps the
popover open. Each step is read from the package Control+S saves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import shutil
import sys
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

NAME = "chapter-one"


def saved_bookmarks(path):
    """The target IDs of the main text's bookmarks, in order."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    return [b.get("target-id") for b in text.iter("bookmark")]


def mark_head(before, after, box):
    """The middle of the blue pixels the second picture has and the first
    lacks inside the box, or None."""
    pts = []
    for py in range(box[1], min(box[3], after.size[1])):
        for px in range(box[0], min(box[2], after.size[0])):
            now = after.getpixel((px, py))[:3]
            if now != before.getpixel((px, py))[:3] and now[2] > 180 and now[0] < 120:
                pts.append((px, py))
    if not pts:
        return None
    return (sum(p[0] for p in pts) // len(pts), sum(p[1] for p in pts) // len(pts))


class BookmarkPopoverTest(unittest.TestCase):

    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.document = window.sample_copy(self.home)
        window.palette_settings(self.home, visible=False)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        shutil.rmtree(self.home)

    def others(self):
        """The program's windows other than the document's."""
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def opened(self, act, what):
        """Does the act and answers the window it opened, once it has the keyboard."""
        before = set(self.others())
        act()
        window.wait_for(lambda: set(self.others()) - before, what)
        opened = sorted(set(self.others()) - before)[-1]
        window.wait_for_keyboard(opened, f"the keyboard in {what}")
        return opened

    def closed(self, popup, keys, what):
        xdotool("key", "--clearmodifiers", keys)
        window.wait_for(lambda: popup not in self.others(), what)
        self.run_.wait_until_still()

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return saved_bookmarks(self.document)

    def insert_bookmark(self):
        return self.opened(lambda: xdotool("key", "--clearmodifiers", "ctrl+alt+b"), "the new bookmark's popover")

    def double_click(self, point):
        def act():
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "--repeat", "2", "--delay", "80", "1")
        return self.opened(act, "the popover of the bookmark clicked")

    def test_a_bookmark_is_inserted_renamed_in_its_popover_and_keeps_its_target_id_unique(self):
        original = saved_bookmarks(self.document)
        x, y, width, height = self.run_.geometry()
        before = self.run_.key("ctrl+Home")

        # Inserted: the popover shows at once; Escape keeps the bookmark as made.
        popover = self.insert_bookmark()
        self.closed(popover, "Escape", "Escape closing the popover")
        after = self.run_.wait_until_still()
        made = self.saved()
        self.assertEqual(len(made), len(original) + 1, made)
        added = [b for b in made if b not in original or made.count(b) > original.count(b)]
        self.assertEqual(len(added), 1, made)
        self.assertTrue(added[0], "the new bookmark has an empty target ID")

        # The mark the insertion drew: its round head, in the marker's blue,
        # takes the double click.
        head = mark_head(before, after, (x, y, x + width, y + height))
        self.assertIsNotNone(head, "the bookmark drew no mark on the page")

        # Renamed in the popover by keys, Return applies.
        popover = self.double_click(head)
        xdotool("type", "--delay", "60", NAME)
        self.closed(popover, "Return", "Return closing the popover")
        renamed = self.saved()
        self.assertEqual(renamed, [NAME if b == added[0] else b for b in made])

        # One undo step takes the name back, redo gives it again.
        self.run_.key("ctrl+z")
        self.assertEqual(self.saved(), made)
        self.run_.key("ctrl+shift+z")
        self.assertEqual(self.saved(), renamed)

        # An empty target ID is refused: Return leaves the popover open,
        # and Escape closes it with nothing changed.
        popover = self.double_click(head)
        xdotool("key", "--clearmodifiers", "BackSpace")
        xdotool("key", "--clearmodifiers", "Return")
        self.run_.wait_until_still()
        self.assertIn(popover, self.others(), "Return with an empty target ID closed the popover")
        self.closed(popover, "Escape", "Escape closing the popover")
        self.assertEqual(self.saved(), renamed)

        # A second bookmark given the first one's ID keeps its own, and the
        # uniqueness warning says so.
        self.run_.key("Down", "Down")
        popover = self.insert_bookmark()
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", NAME)
        warning = self.opened(lambda: xdotool("key", "--clearmodifiers", "Return"), "the uniqueness warning")
        self.assertNotIn(popover, self.others(), "the popover stayed with the warning")
        self.closed(warning, "Return", "the warning's OK")
        both = self.saved()
        self.assertEqual(both.count(NAME), 1, both)
        self.assertEqual(len(both), len(renamed) + 1, both)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
