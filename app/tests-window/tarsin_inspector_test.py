#!/usr/bin/python3
"""The character palette in tarsin's window under a real X server, as a
person uses it: the sample's first word selected by keys, its size and then
its family and face chosen in the palette with the pointer (each pop-up
opened by a click, its item taken by the arrow keys and Return). Control+Z
must take back the last change (the face) alone; the face chosen again and
the document saved by its key, the package's first word must carry the new
size and a bold face, the rest of the line the old ones. Then the upper
arrow of the tracking stepper, pressed twice: Control+Z takes back one
press, and the saved first word tracks by one unit.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# Where the palette's controls stand, from its window's top left: the
# centre of the family pop-up (first row), the face and size pop-ups
# (second row).
FAMILY = (60, 34)
FACE = (60, 57)
SIZE = (200, 57)
# The upper arrow of the tracking stepper (ninth row, the stepper at the
# end of the field's half of the row).
TRACKING_UP = (111, 34 + 8 * 23 - 6)


def palette_window(run, timeout=window.PATIENCE):
    """The top left corner of the program's palette window (its only other
    window at launch)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for found in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                                    capture_output=True, text=True).stdout.split():
            if found == run.window:
                continue
            info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
            values = dict((k.strip(), v.strip()) for k, v in
                          (line.split(":", 1) for line in info.splitlines() if ":" in line))
            if int(values.get("Width", 0)) < 500:
                return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        time.sleep(0.2)
    return None


def first_line_runs(path):
    """The first paragraph of the main text as (text, size, face) runs: a
    run's own overrides first, else its style's first variation."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    def values(element):
        face = element.find(".//main-font/font-face")
        size = element.find(".//main-font-size")
        return (face.text if face is not None else None, size.get("value") if size is not None else None)
    overrides = {e.get("ref"): values(e) for e in root.iter("character-overrides")}
    styles = {e.get("ref"): values(e) for e in root.iter("character-style")}
    paragraph = next(root.find(".//document-text").iter("p"))
    runs = []
    for run in paragraph.iter("c"):
        face, size = overrides.get(run.get("over"), (None, None))
        style_face, style_size = styles.get(run.get("style"), (None, None))
        runs.append(("".join(run.itertext()), size or style_size, face or style_face))
    return runs


def first_line_tracking(path):
    """The first paragraph of the main text as (text, tracking) runs, the
    tracking a run's own override (None without one)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    overrides = {}
    for element in root.iter("character-overrides"):
        tracking = element.find(".//tracking")
        overrides[element.get("ref")] = tracking.get("value") if tracking is not None else None
    paragraph = next(root.find(".//document-text").iter("p"))
    return [("".join(run.itertext()), overrides.get(run.get("over"))) for run in paragraph.iter("c")]


class InspectorTest(window.ManagedWindowTest):
    def choose(self, origin, control, keys):
        """The pop-up opened by a click, its item chosen by the keys."""
        xdotool("mousemove", str(origin[0] + control[0]), str(origin[1] + control[1]))
        # Keys pressed before the pop-up's menu shows go to the page, and a
        # click sent while it still shows closes it and reaches nothing else.
        menu = window.window_after(lambda: xdotool("click", "1"), "the pop-up's menu")
        xdotool("key", *keys, "Return")
        window.windows_gone([menu], "the pop-up's menu to close")

    def test_size_and_bold_chosen_in_the_palette_are_saved_and_undone_one_step_at_a_time(self):
        document = window.sample_copy(self.dir)
        before = first_line_runs(document)
        run = Tarsin(document, os.path.join(self.dir, "home"))
        try:
            origin = palette_window(run)
            self.assertIsNotNone(origin, "the character palette did not show")
            run.key("ctrl+Home")
            run.key("ctrl+shift+Right")
            word = before[0][0].split(" ")[0]

            # The size: the item below the shown one (13 points: 14).
            self.choose(origin, SIZE, ["Down"])
            # A family that has its faces on this machine (the sample's is
            # a stand-in, without a bold face), then its bold face.
            self.choose(origin, FAMILY, ["Home", "Down"])
            self.choose(origin, FACE, ["Home", "Down"])

            # Undo takes back the face alone. (A save empties the undo
            # list, so the undo comes before the first save.)
            xdotool("windowactivate", "--sync", run.window)
            run.key("ctrl+z")
            window.save_by_key(run, document)
            undone = first_line_runs(document)
            self.assertEqual(undone[0][0].strip(), word, undone)
            self.assertEqual(float(undone[0][1]), float(before[0][1]) + 1, undone)
            self.assertNotIn("Bold", undone[0][2] or "", undone)

            self.choose(origin, FACE, ["Home", "Down"])
            window.save_by_key(run, document)
            runs = first_line_runs(document)
            self.assertEqual(runs[0][0].strip(), word, runs)
            self.assertEqual(float(runs[0][1]), float(before[0][1]) + 1, runs)
            self.assertIn("Bold", runs[0][2] or "", runs)
            self.assertEqual("".join(r[0] for r in runs), "".join(r[0] for r in before))
            self.assertEqual(runs[-1][1:], before[-1][1:], "the rest of the line changed too")
        finally:
            run.close()

    def test_a_size_typed_over_the_size_list_is_taken_as_typed(self):
        """16 typed over the open list is 16 (the list's type-ahead would
        land on 11), a size the list lacks is taken too, and one beyond a
        font's sizes is refused, the list staying open for another."""
        document = window.sample_copy(self.dir)
        before = first_line_runs(document)
        run = Tarsin(document, os.path.join(self.dir, "home"))
        try:
            origin = palette_window(run)
            self.assertIsNotNone(origin, "the character palette did not show")
            run.key("ctrl+Home")
            run.key("ctrl+shift+Right")
            word = before[0][0].split(" ")[0]
            for keys, size in ((["1", "6"], 16), (["1", "7", "period", "5"], 17.5),
                               (["9", "9", "9", "9", "9", "Return", "2", "2"], 22)):
                self.choose(origin, SIZE, keys)
                window.save_by_key(run, document)
                runs = first_line_runs(document)
                self.assertEqual(runs[0][0].strip(), word, runs)
                self.assertEqual(float(runs[0][1]), size, (keys, runs))
                self.assertEqual(runs[-1][1:], before[-1][1:], "the rest of the line changed too")
        finally:
            run.close()

    def test_tracking_stepped_in_the_palette_is_saved_and_undone_one_press_at_a_time(self):
        document = window.sample_copy(self.dir)
        before = first_line_tracking(document)
        run = Tarsin(document, os.path.join(self.dir, "home"))
        try:
            origin = palette_window(run)
            self.assertIsNotNone(origin, "the character palette did not show")
            run.key("ctrl+Home")
            run.key("ctrl+shift+Right")
            word = before[0][0].split(" ")[0]
            # The tracking row left of its stepper (which the pointer lights
            # up): the field there shows the value each press sets.
            row = (origin[0], origin[1] + TRACKING_UP[1] - 12, origin[0] + TRACKING_UP[0] - 10,
                   origin[1] + TRACKING_UP[1] + 8)
            for _ in range(2):
                shown = window.screenshot().crop(row)
                xdotool("mousemove", str(origin[0] + TRACKING_UP[0]), str(origin[1] + TRACKING_UP[1]))
                xdotool("click", "1")
                window.region_changed(row, shown, "the tracking field to show the press")
            xdotool("windowactivate", "--sync", run.window)
            run.key("ctrl+z")
            window.save_by_key(run, document)
            runs = first_line_tracking(document)
            self.assertEqual(runs[0][0].strip(), word, runs)
            self.assertEqual(float(runs[0][1] or 0), 1, runs)
            self.assertEqual("".join(r[0] for r in runs), "".join(r[0] for r in before))
            self.assertEqual(runs[-1][1], before[-1][1], "the rest of the line changed too")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
