#!/usr/bin/python3
"""A tracked change accepted and rejected from its bubble in the annotations
pane of tarsin's window under a real X server, as a person does it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The sample's annotations pane is shown (a setting of its
package). The pointer rests on the bubble of the sample's tracked insertion,
whose accept and reject buttons then show; a click on one of them is judged
on the screen (the bubble goes, or comes back after Control+Z) and in the
package saved with Control+S.
"""
import os
import re
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_parts_test as parts  # noqa: E402

INSERTED = "This sentence was added with changes tracked."
COMMENT = "A comment on these words."
# The border and the round buttons of a bubble under the pointer.
BUTTON = (88, 145, 231)


def make_document(path):
    """The sample with its annotations pane shown."""
    with zipfile.ZipFile(window.sample_path()) as package:
        names = package.namelist()
        contents = {name: package.read(name) for name in names}
    xml = contents["main.xml"].decode()
    xml = xml.replace("<annotations-pane-visible value='no'/>", "<annotations-pane-visible value='yes'/>")
    contents["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, contents[name])


def is_insertion_fill(pixel):
    """The fill of the blue author's bubble (a light gradient)."""
    r, g, b = pixel
    return b == 231 and 185 <= r <= 206 and 200 <= g <= 215


def insertion_bubble(shot, run, right_of):
    """The box of the tracked insertion's bubble left of the page, or None."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    found = [(x, y) for y in range(y0, y0 + h) for x in range(x0, right_of) if is_insertion_fill(px[x, y])]
    if len(found) < 200:
        return None
    xs = [p[0] for p in found]
    ys = [p[1] for p in found]
    return min(xs), min(ys), max(xs), max(ys)


def bubble_buttons(shot, box):
    """The centres of the round buttons along the bubble's top, from left to
    right (accept, then reject), found by their colour inside its border."""
    px = shot.load()
    left, top, right, _ = box
    points = [(x, y) for y in range(top + 2, top + 24) for x in range(left + 4, right - 3)
              if all(abs(a - b) <= 3 for a, b in zip(px[x, y], BUTTON))]
    clusters = []
    for x, y in sorted(points):
        if clusters and x - clusters[-1][-1][0] <= 3:
            clusters[-1].append((x, y))
        else:
            clusters.append([(x, y)])
    centres = [(sum(p[0] for p in c) // len(c), sum(p[1] for p in c) // len(c)) for c in clusters if len(c) >= 12]
    return centres[-2:]


class BubbleButtonsTest(window.FolderTest):
    def setUp(self):
        super().setUp()
        self.document = os.path.join(self.dir, "Bubbles.tarsin")
        make_document(self.document)
        original = window.Tarsin.wait_until_still
        # The pane beside the pages is not the background the shared page
        # finder expects; this test waits by its own rule.
        window.Tarsin.wait_until_still = lambda self, timeout=60: parts.wait_until_still(timeout)
        try:
            self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))
        finally:
            window.Tarsin.wait_until_still = original
        parts.wait_until_still()
        window.xdotool("windowfocus", "--sync", self.run_.window)
        self.key("Next")
        self.left, top = parts.page_left_and_top(parts.wait_until_still(), self.run_)
        # The caret into the English page's first paragraph, as a reader
        # clicks before working on its changes: undo brings it back there.
        window.xdotool("mousemove", str(self.left + 120), str(top + 118))
        window.xdotool("click", "1")
        parts.wait_until_still()

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def key(self, name):
        window.xdotool("key", "--window", self.run_.window, "--clearmodifiers", name)
        return parts.wait_until_still()

    def bubble(self):
        return insertion_bubble(parts.wait_until_still(), self.run_, self.left)

    def press_button(self, index):
        """Rests the pointer on the insertion's bubble until its buttons
        show, and clicks button index (0 accept, 1 reject)."""
        box = self.bubble()
        self.assertIsNotNone(box, "no bubble of the tracked insertion beside the page")
        centre = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        buttons = []
        deadline = time.time() + 20
        while time.time() < deadline and len(buttons) < 2:
            window.xdotool("mousemove", str(centre[0]), str(centre[1]))
            time.sleep(0.3)
            window.xdotool("mousemove", str(centre[0] + 1), str(centre[1]))
            buttons = bubble_buttons(parts.wait_until_still(), box)
        self.assertEqual(len(buttons), 2, f"the bubble at {box} shows no accept and reject buttons")
        window.xdotool("mousemove", str(buttons[index][0]), str(buttons[index][1]))
        time.sleep(0.2)
        window.xdotool("click", "1")
        # The pointer leaves the pane, so that no hover stands in the screens.
        window.xdotool("mousemove", str(self.left + 300), str(box[3] + 300))

    def saved_xml(self):
        before = os.path.getmtime(self.document)
        window.xdotool("key", "--window", self.run_.window, "--clearmodifiers", "ctrl+s")
        deadline = time.time() + 20
        while time.time() < deadline and os.path.getmtime(self.document) == before:
            time.sleep(0.2)
        time.sleep(0.5)
        with zipfile.ZipFile(self.document) as package:
            return package.read("main.xml").decode()

    def wait_for_bubble(self, shown):
        deadline = time.time() + 20
        while time.time() < deadline and (self.bubble() is not None) != shown:
            time.sleep(0.2)
        self.assertEqual(self.bubble() is not None, shown, "the insertion's bubble " + ("never came back" if shown else "stayed"))

    def test_accepting_keeps_the_sentence_as_plain_text(self):
        self.press_button(0)
        self.wait_for_bubble(False)
        xml = self.saved_xml()
        # The sample's one tracked change is gone; its words stay.
        self.assertEqual(re.sub(r"<[^>]*>", "", xml).count(INSERTED), 1)
        self.assertNotIn("insertion=", xml)
        self.assertIn(COMMENT, xml)

    def test_an_accept_undone_then_a_reject_after_a_menu_removes_the_sentence(self):
        self.press_button(0)
        self.wait_for_bubble(False)
        self.key("ctrl+z")
        self.wait_for_bubble(True)
        # A menu opened and dismissed by keys between the two clicks.
        self.key("alt+v")
        self.key("Escape")
        self.press_button(1)
        self.wait_for_bubble(False)
        xml = self.saved_xml()
        self.assertNotIn(INSERTED[:20], xml)
        self.assertIn("and a tracked change.", xml)
        self.assertIn(COMMENT, xml)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
