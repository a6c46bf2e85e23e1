#!/usr/bin/python3
"""A story point edited over the page, as a person does it, with its
fields read over the accessibility bus: Insert ▸ Story Point by its keys
(Alt+I, I) puts a point at the caret and opens its popover, the name
selected; Escape keeps it as made. A double click on the point where the
text shows it (the sample's story shows points in the text, by name)
opens the popover again, the fields showing the point. A new name (Tab commits it), a time
typed over as a date in its field (Tab commits it) and a tag
(Return commits it) are each one step; Escape closes with all three in
the package, and one Control+Z takes back the tag alone, the next the
time. Delete in the popover
removes the point. Each step is read from the package Control+S saves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import calendar
import time
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402


if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_list_style_editor_access_test as access  # noqa: E402
import tarsin_story_pane_test as story  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

NAME = "Harbour"
TAG = "urgent"


def saved_points(path):
    """The story points of the package in text order, as (name, tags); a
    point names its tag set by a reference into the package's pool."""
    root = ET.fromstring(story.package_xml(path))
    pooled = {}
    for node in root.iter():
        values = [t.get("value") for t in node.iter("tag")]
        if values:
            for value in node.attrib.values():
                pooled.setdefault(value, sorted(values))
    points = []
    for point in root.iter("story-point"):
        reference = point.get("tags")
        points.append((point.get("name"), pooled.get(reference, ["?"]) if reference else []))
    return points


def saved_times(path):
    """The story points' times in text order, in seconds since 2001."""
    root = ET.fromstring(story.package_xml(path))
    return [float(point.get("time") or 0) for point in root.iter("story-point")]


# The time typed, and its seconds since 2001 read as local time, as the
# program reads it.
TYPED_TIME = "2027-01-03 14:30"
TYPED_SECONDS = (time.mktime((2027, 1, 3, 14, 30, 0, 0, 0, -1))
                 - calendar.timegm((2001, 1, 1, 0, 0, 0, 0, 0, 0)))


def new_pixels(before, after, box):
    return [(px, py) for py in range(box[1], min(box[3], after.size[1]))
            for px in range(box[0], min(box[2], after.size[0]))
            if after.getpixel((px, py))[:3] != before.getpixel((px, py))[:3]]


class StoryPointPopoverTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir)
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        self.pid = self.run_.process.pid

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def others(self):
        return [w for w in window.program_windows(self.pid) if w != self.run_.window]

    def opened(self, act, what, keyboard=True):
        before = set(self.others())
        act()
        window.wait_for(lambda: set(self.others()) - before, what)
        opened = sorted(set(self.others()) - before)[-1]
        if keyboard:
            window.wait_for_keyboard(opened, f"the keyboard in {what}")
        return opened

    def closed(self, popover, keys, what):
        xdotool("key", "--clearmodifiers", keys)
        window.wait_for(lambda: popover not in self.others(), what)
        self.run_.wait_until_still()

    def nodes(self, wanted, check=lambda nodes: True):
        return access.nodes_when(self, self.pid, wanted, check, "popover's fields")

    def field_reads(self, name, value):
        return self.nodes([name], lambda nodes: (access.text_or_none(nodes[name]) or "").rstrip("\x03") == value)

    def click_node(self, name):
        node = self.nodes([name])[name]
        box = node.queryComponent().getExtents(0)
        xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
        xdotool("click", "1")

    def click_button_in(self, window_id, title):
        """Clicks the button of that title that lies in the window."""
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window_id).split())
        left, top, width, height = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

        def inside(node, depth=0):
            found = []
            try:
                if node.name == title:
                    box = node.queryComponent().getExtents(0)
                    if left <= box.x < left + width and top <= box.y < top + height:
                        found.append(box)
                if depth < 40:
                    for i in range(node.childCount):
                        found += inside(node.getChildAtIndex(i), depth + 1)
            except Exception:
                pass
            return found
        box = window.wait_for(lambda: (inside(bus.application_of(self.pid)) or [None])[0],
                              f"the {title} button in the popover")
        xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
        xdotool("click", "1")

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return saved_points(self.document)

    def popover_at(self, point):
        """A double click on the point in the page opens its popover."""
        xdotool("windowactivate", "--sync", self.run_.window)

        def double_click():
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "--repeat", "2", "--delay", "80", "1")
        return self.opened(double_click, "the story point's popover")

    def test_a_story_point_clicked_in_the_page_is_edited_in_its_popover_one_step_a_commit(self):
        run = self.run_
        original = saved_points(self.document)
        window.click_first_line(run)
        before = run.key("ctrl+End")

        # Inserted from the menu: the popover opens, the name selected.
        window.open_menu("alt+i")
        popover = self.opened(lambda: xdotool("key", "--clearmodifiers", "i"), "the new story point's popover")
        self.field_reads("Story point name", "untitled story point")
        self.closed(popover, "Escape", "Escape closing the popover")
        made = original + [("untitled story point", [])]
        self.assertEqual(self.saved(), made, "Insert > Story Point and Escape")
        xdotool("windowactivate", "--sync", run.window)
        after = run.key("ctrl+End")

        # The point as the sample's story shows it: its name in a bar of
        # its own in the text, which a double click opens.
        page = window.find_pages(after, run)[0]
        changed = new_pixels(before, after, (page[0], page[1], page[0] + page[2], page[1] + page[3]))
        self.assertGreater(len(changed), 100, "the story point drew nothing on the page")
        bar = (sum(p[0] for p in changed) // len(changed), sum(p[1] for p in changed) // len(changed))

        popover = self.popover_at(bar)
        window.wait_for_keyboard(popover, "the keyboard in the story point's popover")
        nodes = self.field_reads("Story point name", "untitled story point")
        for field in ("Characters", "Locations", "Importance", "Comment", "Tags"):
            self.assertIn(field, nodes, f"the popover has no {field} field")

        # The name, committed by Tab: one step.
        xdotool("type", "--delay", "40", NAME)
        self.field_reads("Story point name", NAME)
        xdotool("key", "--clearmodifiers", "Tab")
        renamed = original + [(NAME, [])]
        untimed = saved_times(self.document)
        # The time, typed over in its field, committed by Tab: a step.
        self.click_node("Time")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", TYPED_TIME)
        self.field_reads("Time", TYPED_TIME)
        xdotool("key", "--clearmodifiers", "Tab")
        # A tag, committed by Return in its field: another step.
        self.click_node("Tags")
        xdotool("type", "--delay", "40", TAG)
        self.field_reads("Tags", TAG)
        xdotool("key", "--clearmodifiers", "Return")
        tagged = original + [(NAME, [TAG])]
        self.assertIn(popover, self.others(), "Return in the tags field closed the popover")
        self.closed(popover, "Escape", "Escape closing the popover")
        self.assertEqual(self.saved(), tagged, "the name and the tag, after Escape")
        self.assertEqual(saved_times(self.document)[-1], TYPED_SECONDS, "the time typed")

        # One undo takes back the tag alone, the next the time, the next
        # the name.
        xdotool("windowactivate", "--sync", run.window)
        run.key("ctrl+z")
        self.assertEqual(self.saved(), renamed, "one undo after the popover closed")
        self.assertEqual(saved_times(self.document)[-1], TYPED_SECONDS, "the first undo took the time too")
        run.key("ctrl+z")
        self.assertEqual(self.saved(), renamed, "a second undo")
        self.assertEqual(saved_times(self.document), untimed, "the second undo left the time")
        run.key("ctrl+z")
        self.assertEqual(self.saved(), made, "a third undo")
        run.key("ctrl+shift+z")
        self.assertEqual(self.saved(), renamed, "redo")

        # Delete in the popover takes the point out of the text.
        popover = self.popover_at(bar)
        self.field_reads("Story point name", NAME)
        self.click_button_in(popover, "Delete")
        window.wait_for(lambda: popover not in self.others(), "Delete closing the popover")
        run.wait_until_still()
        self.assertEqual(self.saved(), original, "Delete in the popover")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
