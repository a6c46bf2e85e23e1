#!/usr/bin/python3
"""A tracked change accepted and rejected from its bubble in the annotations
pane of tarsin's window under a real X server, as a person does it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The sample's annotations pane is shown (a setting of its
package). The pointer rests on the bubble of the sample's tracked insertion,
whose accept and reject buttons then show; a click on one of them is judged
on the screen (the bubble goes, or comes back after Control+Z) and in the
package saved with Control+S.

The comment's bubble stands beside the line of the words it is on, a line
joins its right edge to their highlight, and three paragraphs made with
Return before the comment's move the words and the bubble down alike, the
line still joining them.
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


def is_comment_fill(pixel):
    """The fill of a comment's bubble (a light yellow gradient, a little
    deeper than the highlight of the words it is on)."""
    r, g, b = pixel[:3]
    return r >= 244 and 232 <= g <= 247 and 185 <= b <= 196


def is_connection(pixel):
    """The comment's pale yellow connection line, smoothed."""
    r, g, b = pixel[:3]
    return r >= 225 and 18 <= r - b <= 70 and g >= r - 16 and pixel[:3] != ANCHOR_HIGHLIGHT


# The highlight of a comment's words on the page.
ANCHOR_HIGHLIGHT = (253, 243, 200)


def pixel_box(points):
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


class PaneTest(window.FolderTest):
    """The sample opened with its annotations pane, on its English page,
    the caret in that page's first paragraph."""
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
        window.press_keys(self.run_.window, name)
        return parts.wait_until_still()


class BubbleButtonsTest(PaneTest):
    def bubble(self):
        return insertion_bubble(parts.wait_until_still(), self.run_, self.left)

    def press_button(self, index):
        """Rests the pointer on the insertion's bubble until its buttons
        show, and clicks button index (0 accept, 1 reject)."""
        box = self.bubble()
        self.assertIsNotNone(box, "no bubble of the tracked insertion beside the page")
        centre = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        buttons = []
        deadline = time.time() + window.PATIENCE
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
        window.saved_by(self.document, lambda: window.press_keys(self.run_.window, "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            return package.read("main.xml").decode()

    def wait_for_bubble(self, shown):
        deadline = time.time() + window.PATIENCE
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


class CommentBubbleTest(PaneTest):
    def comment_and_anchor(self):
        """The comment's bubble in the pane and its highlighted words on
        the page (boxes left, top, right, bottom), and the screen."""
        shot = parts.wait_until_still()
        x0, y0, w, h = self.run_.geometry()
        px = shot.load()
        bubble = pixel_box([(x, y) for y in range(y0, y0 + h) for x in range(x0, self.left)
                            if is_comment_fill(px[x, y])])
        lit = [(x, y) for y in range(y0, y0 + h) for x in range(self.left, x0 + w) if px[x, y][:3] == ANCHOR_HIGHLIGHT]
        # The words run onto a second line: the connection goes to their
        # first line's part.
        anchor = pixel_box([(x, y) for x, y in lit if y < lit[0][1] + 16]) if lit else None
        if bubble is None or anchor is None:
            shot.save(os.path.join(self.dir, "..", "tarsin-comment-bubble.png"))
        self.assertIsNotNone(bubble, "no comment's bubble in the pane")
        self.assertIsNotNone(anchor, "no highlight on the comment's words")
        return bubble, anchor, shot

    def assert_connected(self, bubble, anchor, shot):
        """The bubble stands beside its words' line, and a line runs from
        its right edge to the words."""
        self.assertLess(abs(bubble[1] - anchor[1]), 24, f"the bubble at {bubble} is not beside its words at {anchor}")
        px = shot.load()
        columns = range(bubble[2] + 2, anchor[0] - 1)
        rows = {x: [y for y in range(min(bubble[1], anchor[1]) - 10, max(bubble[3], anchor[3]) + 10)
                    if is_connection(px[x, y])] for x in columns}
        # Glyphs of the line of text the connection runs under may hide it.
        missing = [x for x in columns if not rows[x]]
        self.assertLess(len(missing), len(columns) // 10,
                        f"no connection from the bubble at {bubble} to the words at {anchor}: gaps at {missing[:10]}")
        # Its ends: the first and last columns it shows in, near the bubble
        # and the words.
        first = next(x for x in columns if rows[x])
        # (Short of the highlight's smoothed edge.)
        last = next(x for x in reversed(columns[:-5]) if rows[x])
        self.assertLess(first - bubble[2], 8, f"the connection starts at {first}, the bubble ends at {bubble[2]}")
        self.assertLess(anchor[0] - last, 12, f"the connection ends at {last}, the words start at {anchor[0]}")
        start, end = rows[first], rows[last]
        self.assertTrue(bubble[1] <= start[0] <= bubble[3], f"the connection leaves the bubble {bubble} at {start}")
        self.assertTrue(anchor[1] <= end[-1] <= anchor[3] + 3, f"the connection reaches the words {anchor} at {end}")

    def test_a_comments_bubble_stands_beside_its_words_joined_to_them_and_follows_an_edit_above(self):
        bubble, anchor, shot = self.comment_and_anchor()
        self.assert_connected(bubble, anchor, shot)
        # Three new paragraphs before the one the comment is in.
        self.key("Home")
        for _ in range(3):
            self.key("Return")
        moved, moved_anchor, shot = self.comment_and_anchor()
        down = moved_anchor[1] - anchor[1]
        self.assertGreater(down, 30, f"the words went from {anchor} to {moved_anchor}")
        self.assertAlmostEqual(moved[1] - bubble[1], down, delta=3,
                               msg=f"the bubble went from {bubble} to {moved}, its words by {down}")
        self.assert_connected(moved, moved_anchor, shot)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
