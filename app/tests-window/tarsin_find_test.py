#!/usr/bin/python3
"""The find strip under a real X server and a window manager, as a person uses it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. One session on a copy of the sample: a new first
paragraph is typed with a Hebrew word in it (on the Hebrew layout), Ctrl+F
opens the strip with the keyboard in its find field, a word is typed and
Return finds it; Escape closes the strip and what is typed next replaces the
match in the pages. Ctrl+F again, Tab to the replace field, a replacement,
and a click on Replace All (found on the screen by the pixels of its title
in the strip's top band); Escape, and the next letter goes to the pages.
Each step is judged by the package Ctrl+S saves.
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The band of the strip's buttons along its top.
BAND_HEIGHT = 23
# Where the buttons may start: past the cogwheel and the status field's start.
BAND_BUTTONS_FROM = 44
WORD = "qzxw"


def strip_top(geometry, shown, hidden):
    """The screen row of the strip's top in a window of the geometry: where
    the lower half of the window's leading edge (grey beside the page, the
    cogwheel in the strip) differs between a screen with the strip and one
    without; None when they do not differ."""
    x0, y0, w, h = geometry
    half = (x0 + 2, y0 + h // 2, x0 + BAND_BUTTONS_FROM, min(y0 + h, shown.height))
    changed = window.ImageChops.difference(shown.crop(half), hidden.crop(half)).getbbox()
    return None if changed is None else half[1] + changed[1]


def band_runs(geometry, shot, top):
    """The runs of dark pixels along the strip's top band, left to right,
    as (first x, last x, y) on the screen: the status text and the buttons'
    titles."""
    x0, y0, w, h = geometry
    px = shot.load()
    rows = range(top + 5, top + BAND_HEIGHT - 5)
    dark = [any(sum(px[x, y][:3]) < 330 for y in rows) for x in range(x0, x0 + w)]
    runs, start, gap = [], None, 0
    for i, d in enumerate(dark):
        if d:
            if start is None:
                start = i
            gap, end = 0, i
        elif start is not None:
            gap += 1
            if gap > 6:
                runs.append((x0 + start, x0 + end, top + BAND_HEIGHT // 2))
                start = None
    if start is not None:
        runs.append((x0 + start, x0 + end, top + BAND_HEIGHT // 2))
    # Titles are words: the separators and the window's edge are lines.
    return [r for r in runs if r[0] >= x0 + BAND_BUTTONS_FROM and r[1] - r[0] >= 4]


def set_layout(name):
    window.subprocess.run(["setxkbmap", name], check=True)
    time.sleep(0.5)


class FindStripTest(window.ManagedWindowTest, window.SampleWindowTest):
    sample_name = "Found.tarsin"

    def press(self, *keys):
        xdotool("windowfocus", "--sync", self.run_.window)
        for k in keys:
            xdotool("key", "--window", self.run_.window, "--clearmodifiers", k)
            time.sleep(0.15)
        time.sleep(0.4)

    def type_text(self, text):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("type", "--window", self.run_.window, "--delay", "60", text)
        time.sleep(0.4)

    def saved_text(self):
        window.save_by_key(self.run_, self.document)
        time.sleep(0.5)
        return window.main_text(self.document)

    def strip_top(self, shown, hidden):
        top = strip_top(self.run_.geometry(), shown, hidden)
        self.assertIsNotNone(top, "the strip did not show")
        return top

    def band_titles(self, shot, top):
        return band_runs(self.run_.geometry(), shot, top)

    def test_find_then_replace_all_from_the_strip(self):
        original = window.main_text(self.document)
        self.assertNotIn(WORD, original)
        # A first paragraph of its own: the word, Hebrew, the word twice.
        self.press("Return", "Left")
        self.type_text(WORD + " ")
        set_layout("us")
        window.remember_us_keycodes()
        set_layout("il")
        window.press_keycodes(self.run_, ["a", "k", "u", "o"])   # שלום
        set_layout("us")
        self.type_text(f" {WORD} {WORD}.")
        typed = f"{WORD} שלום {WORD} {WORD}."
        self.assertTrue(self.saved_text().startswith(typed))

        # Find from the top: Return lands on the first match, Escape gives
        # the keyboard back, and typing replaces the match.
        self.press("ctrl+Home")
        hidden = window.screenshot()
        self.press("ctrl+f")
        top = self.strip_top(window.screenshot(), hidden)
        self.type_text(WORD)
        self.press("Return", "Escape")
        self.type_text("Lion")
        after_find = self.saved_text()
        self.assertTrue(after_find.startswith(f"Lion שלום {WORD} {WORD}."), after_find[:40])
        self.assertEqual(after_find[len(typed):], original)

        # The strip again: its find field holds the word; Tab to the
        # replace field, a replacement, then Replace All by the pointer.
        self.press("ctrl+f")
        self.press("Tab")
        self.type_text("Cat")
        shot = self.run_.wait_until_still()
        titles = self.band_titles(shot, top)
        if len(titles) != 6:
            shot.save(os.path.join(window.tempfile.gettempdir(), "tarsin-find-strip.png"))
        # Replace All, Replace & Find, Replace, Previous, Next, Done.
        self.assertEqual(len(titles), 6, f"the strip's buttons are not on the screen: {titles}")
        first, last, y = titles[0]   # Replace All
        xdotool("mousemove", str((first + last) // 2), str(y))
        time.sleep(0.2)
        xdotool("click", "1")
        time.sleep(0.8)
        # Escape: the strip goes and the next letter is the page's.
        self.press("Escape")
        self.type_text("!")
        saved = self.saved_text()
        self.assertNotIn(WORD, saved)
        self.assertEqual(saved.count("!"), original.count("!") + 1)
        self.assertTrue(saved.replace("!", "", 1).startswith("Lion שלום Cat Cat."), saved[:40])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
