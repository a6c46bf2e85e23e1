#!/usr/bin/python3
"""The story pane as a person uses it: View > Outline's shortcut shows the
side pane, a click on its Story tab shows the story points list (the sample
has none, so no rows of ink), a click on the Characters segment shows the
characters list, and two presses of its plus button add two characters,
each a row of ink about an element row's height below the last, the first
renamed by typing into its row's name field. The saved package names the
characters list as the story pane's and holds both characters; the document opened again shows the characters list (its two
rows) when the Story tab is clicked.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import re
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

# The side pane is at least this wide; its tabs share its width in thirds.
PANE_MIN_WIDTH = 170
# Where the middle of each third lies for any pane from the least width up
# to about 260 points: the middle tab, and the middle of the three segments
# of the switch (which leaves room for the sorting popup at its end).
MIDDLE_TAB_X = 90
MIDDLE_SEGMENT_X = 75
HEADER_HEIGHT = 25
SELECTOR_HEIGHT = 26
# A character's row.
ELEMENT_ROW_HEIGHT = 140
# The bottom bar's buttons are 30 points wide from the leading edge: the
# story point mode button, then the plus button.
BUTTON_WIDTH = 30


def dark(pixel):
    return sum(pixel[:3]) < 300


def side_pane_top(before, after, run):
    """The first line from the window's top where the shown side pane
    changed the middle tab's column: the top of the tab header."""
    x0, y0, w, h = run.geometry()
    a, b = before.load(), after.load()
    for y in range(y0, y0 + h // 2):
        if a[x0 + MIDDLE_TAB_X, y] != b[x0 + MIDDLE_TAB_X, y]:
            return y
    raise AssertionError("the side pane did not show")


def ink_rows(shot, run, top):
    """The rows of dark ink in the list area below the switch, top down:
    (top, bottom) in screen pixels."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    rows, current = [], None
    for y in range(top, y0 + h - 60):
        if any(dark(px[x, y]) for x in range(x0 + 4, x0 + PANE_MIN_WIDTH - 40)):
            current = [y, y] if current is None else [current[0], y]
        elif current is not None:
            rows.append(tuple(current))
            current = None
    return rows


def element_starts(rows):
    """The tops of the groups of ink that lie an element row or more apart:
    one a character's row (its name and the importance badge and comment
    lines below it belong to the same group)."""
    starts = []
    for top, _ in rows:
        if not starts or top - starts[-1] >= ELEMENT_ROW_HEIGHT * 0.8:
            starts.append(top)
    return starts


def plus_sign(before, after, run):
    """The middle of the ink that came into the second button's place at
    the pane's foot."""
    x0, y0, w, h = run.geometry()
    a, b = before.load(), after.load()
    ink = [(x, y) for y in range(y0 + h - 70, y0 + h) for x in range(x0 + BUTTON_WIDTH, x0 + 2 * BUTTON_WIDTH)
           if a[x, y] != b[x, y] and dark(b[x, y])]
    if not ink:
        raise AssertionError("no plus button at the characters list's foot")
    bottom = max(y for _, y in ink)
    sign = [(x, y) for x, y in ink if y > bottom - 14]
    xs, ys = [x for x, _ in sign], [y for _, y in sign]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def click(x, y, redraws=True):
    """A click; when it redraws the window, back once what it drew has
    stopped changing (a blinking caret aside): keys or a look after it
    then meet what the click opened."""
    xdotool("mousemove", str(x), str(y))
    before = screenshot()
    xdotool("click", "1")
    if redraws:
        window.wait_for(lambda: (lambda b: b is not None and not window.is_caret_box(b))(
            window.ImageChops.difference(screenshot(), before).getbbox()), "the click to redraw the window")
        window.still_region((0, 0) + before.size)


def settled(previous=None, timeout=window.PATIENCE):
    """The screen once two looks in a row agree (the caret may blink)."""
    deadline = time.time() + timeout
    last = previous or screenshot()
    while time.time() < deadline:
        time.sleep(0.4)
        shot = screenshot()
        box = window.ImageChops.difference(shot, last).getbbox()
        if box is None or window.is_caret_box(box):
            return shot
        last = shot
    return last


def package_xml(path):
    if os.path.isdir(path):
        with open(os.path.join(path, "main.xml"), "rb") as f:
            return f.read().decode("utf-8")
    with zipfile.ZipFile(path) as package:
        return package.read("main.xml").decode("utf-8")


class StoryPaneTest(window.SampleWindowTest):
    def show_story_tab(self, run):
        """Shows the side pane by its shortcut, clicks its Story tab: the
        top of the list area below the switch."""
        before = settled()
        shown = run.key("ctrl+alt+o")
        top = side_pane_top(before, shown, run)
        x0, _, _, _ = run.geometry()
        click(x0 + MIDDLE_TAB_X, top + HEADER_HEIGHT // 2)
        return top + HEADER_HEIGHT

    def test_characters_added_show_as_rows_and_the_list_survives_saving_and_reopening(self):
        run = self.run_
        switch_top = self.show_story_tab(run)
        list_top = switch_top + SELECTOR_HEIGHT + 30
        x0, _, _, _ = run.geometry()
        points = settled()
        # No story points in the sample: the caption is light grey, not ink.
        self.assertEqual(ink_rows(points, run, list_top), [])

        click(x0 + MIDDLE_SEGMENT_X, switch_top + SELECTOR_HEIGHT // 2)
        characters = settled()
        self.assertEqual(ink_rows(characters, run, list_top), [])
        plus = plus_sign(points, characters, run)

        click(*plus)
        # The new character's name is open for typing in its row.
        xdotool("type", "--delay", "40", "Mara")
        xdotool("key", "--clearmodifiers", "Return")
        one = settled()
        self.assertEqual(len(element_starts(ink_rows(one, run, list_top))), 1, ink_rows(one, run, list_top))
        click(*plus)
        two = settled()
        starts = element_starts(ink_rows(two, run, list_top))
        self.assertEqual(len(starts), 2, ink_rows(two, run, list_top))
        self.assertAlmostEqual(starts[1] - starts[0], ELEMENT_ROW_HEIGHT, delta=8)

        window.save_by_key(run, self.document)
        xml = package_xml(self.document)
        self.assertNotIn("Mara", package_xml(window.sample_path()))
        self.assertRegex(xml, re.compile(r"story-pane-subpane.{0,120}character", re.S))
        self.assertEqual(xml.count("untitled character"), 1)
        self.assertIn("Mara", xml)
        run.close()

        self.run_ = again = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        switch_top = self.show_story_tab(again)
        reopened = settled()
        starts = element_starts(ink_rows(reopened, again, switch_top + SELECTOR_HEIGHT + 30))
        self.assertEqual(len(starts), 2, "the characters list shows again")


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
