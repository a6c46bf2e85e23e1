#!/usr/bin/python3
"""An index mark edited in its popover, under openbox, as a person does it,
on a copy of the sample that holds one empty index and whose text the test
types over. The quick index panel (Control+Alt+I) marks "apple" and
"plum"; the dot the page then draws beside the line is clicked, the picker
it opens lists the line's marks, and the row clicked opens the mark's
popover, whose record picker has the keyboard in its filter. Escape there
changes nothing; "plum" typed in the filter and Return (the first record
listed is picked, and the popover closes) move the mark to the plum record,
keeping its identity, as one undo step; a prefix typed and Return put the
mark back with it, as one undo step. Each step is read from the package
Control+S saves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_quick_index_test as quick  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

TEXT = "An apple and a plum."
PREFIX = "see "
# From the picker's filter to the prefix field, in reading order: the
# records' list, the type and scope pop-ups and the paragraph count beside
# the scope (read only for a mark of the Word scope).
PREFIX_TABS = ["Tab"] * 5


def new_pixels(before, after, box):
    """The pixels inside the box that differ between the two pictures."""
    pts = []
    for py in range(box[1], min(box[3], after.size[1])):
        for px in range(box[0], min(box[2], after.size[0])):
            if after.getpixel((px, py))[:3] != before.getpixel((px, py))[:3]:
                pts.append((px, py))
    return pts


class IndexMarkPopoverTest(quick.QuickIndexTest):
    # Only this file's session runs here.
    test_mark_all_marks_each_occurrence_once_and_undo_takes_it_back_whole = None
    test_a_paragraph_count_of_0_typed_becomes_1 = None

    def others(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def opened(self, act, what):
        before = set(self.others())
        act()
        window.wait_for(lambda: set(self.others()) - before, what)
        return sorted(set(self.others()) - before)[-1]

    def geometry(self, window_id):
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window_id).split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def mark_all(self, word):
        panel, _, _ = self.open_panel()
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", word)
        self.assertEqual(self.field_text(), word)
        self.type("Return")
        self.close_panel(panel)

    def records(self, marks):
        return {name: len(found) for name, found in marks.items()}

    def test_an_index_mark_picked_at_its_dot_is_edited_in_its_popover(self):
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", TEXT)
        self.type("ctrl+End")
        before = self.run_.wait_until_still()
        self.mark_all("plum")
        self.mark_all("apple")
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+End")
        after = self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(self.records(marks), {"apple": 1, "plum": 1})
        first_apple = dict(marks["apple"][0].attrib)

        # The dot the marks drew: outside the text column, beside the line.
        x, y, width, height = self.run_.geometry()
        page = window.find_pages(after, self.run_)[0]
        changed = new_pixels(before, after, (page[0], page[1], page[0] + page[2], page[1] + page[3]))
        self.assertTrue(changed, "the marks drew nothing on the page")
        left = min(p[0] for p in changed)
        dot = [p for p in changed if p[0] <= left + 10]
        point = (sum(p[0] for p in dot) // len(dot), sum(p[1] for p in dot) // len(dot))

        # Escape in the mark's popover changes nothing.
        popover = self.popover_of_first_mark(point)
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: popover not in self.others(), "Escape closing the popover")
        self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(self.records(marks), {"apple": 1, "plum": 1})

        # The record picked in the picker's filter: the apple's mark moves
        # to the plum record, the same mark, as one undo step.
        popover = self.popover_of_first_mark(point)
        xdotool("type", "--delay", "40", "plum")
        self.assertEqual(self.field_text(), "plum")
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: popover not in self.others(), "Return closing the popover")
        self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(self.records(marks), {"plum": 2})
        moved = [m.attrib for m in marks["plum"] if m.get("unique-id") == first_apple.get("unique-id")]
        self.assertEqual(len(moved), 1, marks["plum"])
        self.assertEqual((moved[0].get("scope"), moved[0].get("type")), (first_apple.get("scope"), first_apple.get("type")))
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+z")
        self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(self.records(marks), {"apple": 1, "plum": 1})
        self.assertEqual(dict(marks["apple"][0].attrib), first_apple)

        # A prefix typed in its field (Tab from the filter, past the list,
        # the type and scope pop-ups and the count); Return puts the mark back with it, keeping its
        # record, type and scope, as one undo step.
        popover = self.popover_of_first_mark(point)
        self.type(*PREFIX_TABS)
        xdotool("type", "--delay", "40", PREFIX)
        self.assertEqual(self.field_text(), PREFIX)
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: popover not in self.others(), "Return closing the popover")
        self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(self.records(marks), {"apple": 1, "plum": 1})
        apple = marks["apple"][0].attrib
        self.assertEqual(apple.get("prefix"), PREFIX, apple)
        self.assertEqual((apple.get("scope"), apple.get("type")), (first_apple.get("scope"), first_apple.get("type")))
        self.assertEqual(apple.get("unique-id"), first_apple.get("unique-id"))
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+z")
        self.run_.wait_until_still()
        _, marks = self.saved()
        self.assertEqual(dict(marks["apple"][0].attrib), first_apple)

    def popover_of_first_mark(self, point):
        """The dot clicked opens the picker of the line's marks; its first
        row (the apple's mark, first in the text) opens that mark's popover."""
        xdotool("windowactivate", "--sync", self.run_.window)

        def click_dot():
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "1")
        picker = self.opened(click_dot, "the picker of the line's marks")
        px, py, pw, ph = self.geometry(picker)
        self.assertGreaterEqual(ph, 2 * 25, "the picker shows fewer than the line's two marks")
        popover = self.opened(lambda: (xdotool("mousemove", str(px + pw // 2), str(py + 4 + 12)),
                                       xdotool("click", "1")), "the mark's popover")
        window.wait_for(lambda: picker not in self.others(), "the picker to close")
        window.wait_for_keyboard(popover, "the keyboard in the mark's popover")
        return popover

if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
