#!/usr/bin/python3
"""The tooltip of a tracked change's bubble in tarsin's window under a real
X server, as a person meets it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The sample's annotations pane is shown (a setting of its
package). The pointer rests on the bubble of the sample's tracked insertion:
a tooltip window of the program shows beside the pointer, and goes when the
pointer moves off the bubble onto the page's text, where none shows.
"""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_parts_test as parts  # noqa: E402
import tarsin_bubbles_test as bubbles  # noqa: E402


def tooltip_windows(pid):
    """The program's tooltip windows on the screen now."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    tips = []
    for w in found:
        kind = subprocess.run(["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
        if "_NET_WM_WINDOW_TYPE_TOOLTIP" in kind:
            tips.append(w)
    return tips


def geometry_of(w):
    out = window.xdotool("getwindowgeometry", "--shell", w)
    values = dict(line.split("=") for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class ChangeTooltipTest(window.FolderTest):
    def setUp(self):
        super().setUp()
        self.document = os.path.join(self.dir, "Tooltips.tarsin")
        bubbles.make_document(self.document)
        original = window.Tarsin.wait_until_still
        # The pane beside the pages is not the background the shared page
        # finder expects; this test waits by its own rule.
        window.Tarsin.wait_until_still = lambda self, timeout=60: parts.wait_until_still(timeout)
        try:
            self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        finally:
            window.Tarsin.wait_until_still = original
        parts.wait_until_still()
        window.press_keys(self.run_.window, "Next")
        self.left, self.top = parts.page_left_and_top(parts.wait_until_still(), self.run_)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def rest_at(self, x, y):
        """The pointer moved to the point and resting there."""
        window.xdotool("mousemove", str(x - 1), str(y))
        time.sleep(0.1)
        window.xdotool("mousemove", str(x), str(y))

    def wait_for_tips(self, shown, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        tips = tooltip_windows(self.run_.process.pid)
        while time.time() < deadline and bool(tips) != shown:
            time.sleep(0.2)
            tips = tooltip_windows(self.run_.process.pid)
        return tips

    def test_a_changes_bubble_shows_its_tip_until_the_pointer_leaves_it(self):
        box = bubbles.insertion_bubble(parts.wait_until_still(), self.run_, self.left)
        self.assertIsNotNone(box, "no bubble of the tracked insertion beside the page")
        self.assertEqual(tooltip_windows(self.run_.process.pid), [], "a tip before the pointer rests anywhere")
        # Low in the bubble, clear of its buttons along the top.
        centre = ((box[0] + box[2]) // 2, box[3] - 4)
        self.rest_at(*centre)
        tips = self.wait_for_tips(True)
        self.assertEqual(len(tips), 1, "no tooltip over the change's bubble")
        x, y, w, h = geometry_of(tips[0])
        # Beside the pointer, with room for a line of the description.
        self.assertLess(abs(x - centre[0]), 60, (x, y, w, h, centre))
        self.assertLess(abs(y - centre[1]), 60, (x, y, w, h, centre))
        self.assertGreater(w, 60)

        # Off the bubble onto the page's text: the tip goes, and none
        # comes while the pointer rests there.
        self.rest_at(self.left + 150, self.top + 118)
        self.assertEqual(self.wait_for_tips(False), [], "the tip stayed after the pointer left the bubble")
        time.sleep(2)
        self.assertEqual(tooltip_windows(self.run_.process.pid), [], "a tip over plain text")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
