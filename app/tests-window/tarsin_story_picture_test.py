#!/usr/bin/python3
"""A character's picture as a person gives it, the form's fields found
over the accessibility bus: a character added by the characters list's
plus button and opened by a double click on its row; a
click on the empty Picture well opens the open panel, and a PNG of
3000 × 2000 pixels chosen there shows in the well, which grows to the
picture's proportions, and is saved shrunk to 720 × 480; the well's delete
button takes it out (the package then has none) and Control+Z brings it
back; a PNG of 600 × 400 dropped on the well from another program takes
its place, saved as dropped; the document opened again shows it in the
character's row, and a double click there opens the form with it. Each step is read from the package Control+S saves and
from the well's pixels.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, the source
folder and tarsin-drag-source.
"""
import io
import os
import re
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

from PIL import Image  # noqa: E402

import tarsin_list_style_editor_access_test as access  # noqa: E402
import tarsin_story_pane_test as story  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

DRAG_SOURCE = None
NAME = "Mara"
BLUE = (20, 40, 220)
RED = (220, 30, 30)


def near(pixel, colour):
    return all(abs(a - b) < 40 for a, b in zip(pixel[:3], colour))


def saved_picture(path):
    """The pixel size of the picture the package keeps for the character,
    or None when it keeps none: the soup's character names its image by a
    reference into the package's Images folder."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml").decode("utf-8")
        found = re.search(r"<element [^>]*type='story-character'>(.*?)</element>", xml, re.S)
        assert found, "the package holds no character"
        image = re.search(r"<image><image-ref>([^<]+)</image-ref><extension-hint>([^<]+)</extension-hint>", found.group(1))
        if not image:
            return None
        name = f"Images/{image.group(1)}.{image.group(2)}"
        assert name in package.namelist(), f"the picture {name} is not in the package"
        return Image.open(io.BytesIO(package.read(name))).size


class StoryPictureTest(window.SampleWindowTest):
    def setUp(self):
        super().setUp()
        self.pid = self.run_.process.pid

    def picture(self, name, size, colour):
        path = os.path.join(self.dir, name)
        Image.new("RGB", size, colour).save(path)
        return path

    def others(self):
        return [w for w in window.program_windows(self.pid) if w != self.run_.window]

    def well(self):
        """The Picture well's box on the screen, once the form shows it."""
        node = access.nodes_when(self, self.pid, ["Picture"], what="character form")["Picture"]
        box = node.queryComponent().getExtents(0)
        return box.x, box.y, box.width, box.height

    def well_shows(self, colour):
        """The well, once its middle shows the colour (its picture)."""
        def shown():
            x, y, w, h = self.well()
            return (x, y, w, h) if near(screenshot().getpixel((x + w // 2, y + h // 2)), colour) else None
        return window.wait_for(shown, "the picture in the well")

    def show_characters(self):
        """The side pane's Story tab, its Characters segment: the top of
        the list, and the screen before and after the segment's click."""
        switch_top = story.StoryPaneTest.show_story_tab(self, self.run_)
        points = story.settled()
        story.click(self.run_.geometry()[0] + story.MIDDLE_SEGMENT_X, switch_top + story.SELECTOR_HEIGHT // 2)
        return switch_top + story.SELECTOR_HEIGHT + 30, points, story.settled()

    def picture_in_row_again(self):
        """The document opened again shows the side pane as it was saved,
        the characters list, the character's row with its picture: the
        middle of the picture there."""
        shot = story.settled()
        x0, y0, w, h = self.run_.geometry()
        red = [(x, y) for y in range(y0, y0 + h // 2, 2) for x in range(x0, x0 + 250, 2) if near(shot.getpixel((x, y)), RED)]
        self.assertTrue(red, "the character's row shows its picture")
        xs, ys = [x for x, _ in red], [y for _, y in red]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

    def add_character(self, points, characters):
        """The plus button that the characters list brought; the name typed
        into the new row."""
        story.click(*story.plus_sign(points, characters, self.run_))
        xdotool("type", "--delay", "40", NAME)
        xdotool("key", "--clearmodifiers", "Return")
        story.settled()

    def row_start(self, list_top):
        rows = story.element_starts(story.ink_rows(story.settled(), self.run_, list_top))
        self.assertEqual(len(rows), 1, "one character's row")
        return self.run_.geometry()[0] + 60, rows[0] + 6

    def open_form(self, at):
        """A double click on the character's row opens its form, its name
        read over the bus."""
        xdotool("mousemove", str(at[0]), str(at[1]))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        access.nodes_when(self, self.pid, ["Character name", "Picture"],
                          lambda nodes: (access.text_or_none(nodes["Character name"]) or "") == NAME, "character form")

    def choose_in_open_panel(self, path):
        """A click on the empty well; the path typed into the open panel
        that opens, which closes on Return (the panel takes the typed name
        even while its completion list shows; should the list alone close,
        a second Return opens the file)."""
        x, y, w, h = self.well()
        before = set(self.others())
        xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        xdotool("click", "1")
        panel = window.wait_for(lambda: sorted(set(self.others()) - before), "the open panel")[-1]
        window.wait_for_keyboard(panel, "the keyboard in the open panel")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        window.wait_for(lambda: len(set(self.others()) - before) > 1, "the name field's completion list")
        window.return_closes_panel(lambda: panel in self.others(), "the open panel to close")

    def saved(self):
        window.save_by_key(self.run_, self.document)
        return saved_picture(self.document)

    def test_a_picture_chosen_deleted_and_dropped_is_saved_shrunk_and_shown_again(self):
        list_top, points, characters = self.show_characters()
        self.add_character(points, characters)
        self.open_form(self.row_start(list_top))
        empty = self.well()
        self.choose_in_open_panel(self.picture("large.png", (3000, 2000), BLUE))
        x, y, w, h = self.well_shows(BLUE)
        # Two thirds as tall as it is wide, where the empty well was short.
        self.assertLess(empty[3], 40)
        self.assertAlmostEqual(h, w * 2 / 3, delta=24)
        self.assertEqual(self.saved(), (720, 480))

        # The delete button at the well's top, right of its middle.
        xdotool("mousemove", str(x + w // 2 + 12), str(y + 15))
        xdotool("click", "1")
        window.wait_for(lambda: self.well()[3] < 40, "the well to empty")
        self.assertIsNone(self.saved())
        self.run_.key("ctrl+z")
        self.well_shows(BLUE)
        self.assertEqual(self.saved(), (720, 480))

        x, y, w, h = self.well()
        heard, source = window.drop_from_source(DRAG_SOURCE, self.dir, "file", self.picture("small.png", (600, 400), RED),
                                                (max(0, x + w + 40), y), (x + w // 2, y + h // 2))
        source.kill()
        source.wait()
        self.assertEqual(heard, "taken")
        self.well_shows(RED)
        self.assertEqual(self.saved(), (600, 400))

        self.run_.close()
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        self.pid = self.run_.process.pid
        self.open_form(self.picture_in_row_again())
        self.well_shows(RED)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE, DRAG_SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
