#!/usr/bin/python3
"""A story point written as a person does it, by keys and the pane's
buttons, with its form read over the accessibility bus after every step:
two characters added in the characters list; in the story points list the
plus button puts a story point at the caret and opens it in its row, its
name ready for typing; "ma" typed in its characters field lists Mara (and
not Tomas), Down and Return make her a badge; a new location typed and
confirmed in "Create <token>?" becomes a location of the story and a badge;
the saved package then equals the model the test keeps of the session.
Undo takes back the location, then Mara, then the name, then the point,
one step each, each seen in the package. Insert ▸ Story Point opens the
new point's popover, which Escape closes.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402


if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_list_style_editor_access_test as access  # noqa: E402
import tarsin_story_pane_test as story  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

FIRST_SEGMENT_X = 25
# The points list's bottom bar: details, story point mode, plus.
POINTS_PLUS_SLOT = 2


def saved_story(path):
    """What the package holds of the story: its story points in text order
    as (name, character names, location names), and the names of the
    story's characters and locations."""
    root = ET.fromstring(story.package_xml(path))
    names, kinds = {}, {}
    for node in root.iter("element"):
        if node.get("id") and node.get("type") in ("story-character", "story-location"):
            name = node.find("name")
            names[node.get("id")] = name.text if name is not None else ""
            kinds[node.get("id")] = node.get("type")
    points = []
    for point in root.iter("story-point"):
        characters = [names.get(c.get("identification")) for c in point.iter("character")]
        locations = [names.get(c.get("identification")) for c in point.iter("location")]
        points.append((point.get("name"), characters, locations))
    listed = {"story-character": [], "story-location": []}
    for key, kind in kinds.items():
        listed[kind].append(names[key])
    return {"points": points, "characters": sorted(listed["story-character"]),
            "locations": sorted(listed["story-location"])}


def button_at(without, with_button, run, slot):
    """The middle of the ink that the bottom bar's button in the slot
    (counted from the leading edge) adds between two looks at the pane."""
    x0, y0, w, h = run.geometry()
    a, b = without.load(), with_button.load()
    left = x0 + slot * story.BUTTON_WIDTH
    bottom_edge = min(y0 + h, with_button.size[1])
    ink = [(x, y) for y in range(bottom_edge - 70, bottom_edge) for x in range(left, left + story.BUTTON_WIDTH)
           if a[x, y] != b[x, y] and story.dark(b[x, y])]
    if not ink:
        raise AssertionError(f"no button in slot {slot} of the bottom bar")
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


class StoryPointEditorTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir)
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        self.pid = self.run_.process.pid

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def nodes(self, wanted, check=lambda nodes: True):
        return access.nodes_when(self, self.pid, wanted, check, "form's fields")

    def field_reads(self, name, value):
        return self.nodes([name], lambda nodes: access.text_or_none(nodes[name]) == value)

    def assert_saved(self, model, what):
        window.save_by_key(self.run_, self.document)
        self.assertEqual(saved_story(self.document), model, what)

    def badges(self, name, count):
        """The field of badges reads one object character a badge."""
        return self.nodes([name], lambda nodes: (access.text_or_none(nodes[name]) or "").count("\ufffc") == count)

    def test_a_story_point_added_and_written_in_its_row_is_saved_and_undone_step_by_step(self):
        run = self.run_
        # The caret at the start of the text.
        window.click_first_line(run)
        run.key("ctrl+Home")
        switch_top = story.StoryPaneTest.show_story_tab(self, run)
        x0, y0, w, h = run.geometry()
        points = story.settled()
        story.click(x0 + story.MIDDLE_SEGMENT_X, switch_top + story.SELECTOR_HEIGHT // 2)
        characters = story.settled()
        plus = button_at(points, characters, run, 1)
        points_plus = button_at(characters, points, run, POINTS_PLUS_SLOT)
        for name in ("Mara", "Tomas"):
            story.click(*plus)
            xdotool("type", "--delay", "40", name)
            xdotool("key", "--clearmodifiers", "Return")
            story.settled()
        model = {"points": [], "characters": ["Mara", "Tomas"], "locations": []}
        self.assert_saved(model, "the two characters")

        # The points list's plus: a point at the caret, open, its name
        # selected for typing.
        story.click(x0 + FIRST_SEGMENT_X, switch_top + story.SELECTOR_HEIGHT // 2)
        story.click(*points_plus)
        self.field_reads("Story point name", "untitled story point")
        history = [dict(model)]
        model["points"] = [("untitled story point", [], [])]
        self.assert_saved(model, "the new story point at the caret")

        xdotool("type", "--delay", "40", "Harbour")
        self.field_reads("Story point name", "Harbour")
        xdotool("key", "--clearmodifiers", "Tab")
        history.append(dict(model))
        model["points"] = [("Harbour", [], [])]
        self.assert_saved(model, "the name, written as the field was left")

        # "ma" lists Mara only; Down puts her name in place, Return makes it
        # her badge.
        xdotool("type", "--delay", "60", "ma")
        self.field_reads("Characters", "ma\x03")
        xdotool("key", "--clearmodifiers", "Down")
        self.field_reads("Characters", "Mara\x03")
        xdotool("key", "--clearmodifiers", "Return")
        self.badges("Characters", 1)
        history.append(dict(model))
        model["points"] = [("Harbour", ["Mara"], [])]
        self.assert_saved(model, "Mara chosen from the completions")

        # A new location: its badge and the question, Return makes it.
        xdotool("key", "--clearmodifiers", "Tab")
        xdotool("type", "--delay", "60", "Quay")
        self.field_reads("Locations", "Quay\x03")
        xdotool("key", "--clearmodifiers", "Return")
        self.nodes(["Create Quay?"])
        self.assert_saved(model, "an unconfirmed location changes nothing")
        xdotool("key", "--clearmodifiers", "Return")
        self.badges("Locations", 1)
        history.append(dict(model))
        model["points"] = [("Harbour", ["Mara"], ["Quay"])]
        model["locations"] = ["Quay"]
        self.assert_saved(model, "the location made in the dialog")

        # Undo from the text, one step at a time.
        window.click_first_line(run)
        for step, expected in enumerate(reversed(history)):
            run.key("ctrl+z")
            self.assert_saved(expected, f"undo step {step + 1}")
            if expected["points"]:
                self.field_reads("Story point name", expected["points"][0][0])

    def test_insert_story_point_from_the_menu_by_its_keys_is_one_undo_step(self):
        run = self.run_
        window.click_first_line(run)
        run.key("ctrl+End")
        # Insert ▸ Story Point by its letters (Alt+I, I).
        menu = window.open_menu("alt+i")
        popover = window.window_after(lambda: xdotool("key", "--clearmodifiers", "i"), "the story point's popover")
        window.windows_gone(menu, "the Insert menu to close")
        # The new point's popover has the keyboard; Escape keeps the point.
        self.field_reads("Story point name", "untitled story point")
        window.wait_for_keyboard(popover, "the keyboard in the story point's popover")
        xdotool("key", "--clearmodifiers", "Escape")
        window.windows_gone([popover], "Escape closing the popover")
        run.wait_until_still()
        self.assert_saved({"points": [("untitled story point", [], [])], "characters": [], "locations": []},
                          "Insert > Story Point put a point at the caret")
        run.key("ctrl+z")
        self.assert_saved({"points": [], "characters": [], "locations": []}, "one undo takes it away")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
