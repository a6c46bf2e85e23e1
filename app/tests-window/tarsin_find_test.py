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
Each step is judged by the package Ctrl+S saves. Control+J (Jump to
Selection) from the strip, with the pages scrolled away from the caret by
Alt+Page Down: the strip goes, the caret's page shows as it was, and the
next letter reaches the caret.

On a text of 20,000 a's, (a*)*b pasted into the find field (another
program offers it on the clipboard, as a copy from a find field) spends the
search's budget: the strip's status, read off the screen by tesseract, says
the search stopped and offers Go On, where a word the text lacks is
"Nothing Found" with no such offer.
"""
import os
import subprocess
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
# (a*)*b as the find field copies it: the regex pasteboard type's XML.
EXPLODING = ("<regex><group min-repeats='0' max-repeats='0' capturing='yes' negated='no'>"
             "<group min-repeats='0' max-repeats='0' capturing='no' negated='no'>a</group></group>b</regex>")
# The strip's buttons in its expanded top band.
BAND_BUTTONS = 6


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


def window_box(run):
    x, y, w, h = run.geometry()
    return (x, y, x + w, y + h)


def set_layout(name):
    # The server sends the program the new map ahead of the keys pressed
    # after; keys pressed before must be drawn before another change (the
    # program reads the map the server has when it handles a change).
    window.subprocess.run(["setxkbmap", name], check=True)


class FindStripTest(window.ManagedWindowTest, window.SampleWindowTest):
    sample_name = "Found.tarsin"

    def press(self, *keys):
        # The keys reach the window in their order; the delay is a typist's.
        window.press_keys(self.run_.window, *keys, delay=150)

    def type_text(self, text):
        window.type_keys(self.run_.window, text, delay=60)

    def saved_text(self):
        window.save_by_key(self.run_, self.document)
        return window.main_text(self.document)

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
        window.drawn_after(window_box(self.run_), lambda: window.press_keycodes(self.run_, ["a", "k", "u", "o"]),
                           "the Hebrew")   # שלום
        set_layout("us")
        self.type_text(f" {WORD} {WORD}.")
        typed = f"{WORD} שלום {WORD} {WORD}."
        self.assertTrue(self.saved_text().startswith(typed))

        # Find from the top: Return lands on the first match, Escape gives
        # the keyboard back, and typing replaces the match.
        self.press("ctrl+Home")
        hidden = self.run_.wait_until_still()
        self.press("ctrl+f")
        top = window.wait_for(lambda: strip_top(self.run_.geometry(), window.screenshot(), hidden), "the find strip")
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
        window.drawn_after(window_box(self.run_), lambda: xdotool("click", "1"), "the replacements")
        # Escape: the strip goes and the next letter is the page's.
        self.press("Escape")
        self.type_text("!")
        saved = self.saved_text()
        self.assertNotIn(WORD, saved)
        self.assertEqual(saved.count("!"), original.count("!") + 1)
        self.assertTrue(saved.replace("!", "", 1).startswith("Lion שלום Cat Cat."), saved[:40])


    def test_jump_to_selection_leaves_the_strip_for_the_caret(self):
        """Control+J from the find strip: the strip goes, the pages scroll
        back to the caret, and the next letter is the text's."""
        box = window_box(self.run_)
        self.press("ctrl+Home")
        at_start = self.run_.wait_until_still()
        # Alt+Page Down scrolls and leaves the caret at the start.
        before = window.still_region(box)
        self.press("alt+Next", "alt+Next", "alt+Next")
        away = window.region_changed(box, before, "the pages to scroll", beyond_caret=True)
        self.press("ctrl+f")
        window.wait_for(lambda: strip_top(self.run_.geometry(), window.screenshot(), at_start), "the find strip")
        self.press("ctrl+j")
        window.wait_for(lambda: strip_top(self.run_.geometry(), window.screenshot(), at_start) is None,
                        "the strip to go")
        back = window.still_region(box)
        self.assertIsNotNone(window.ImageChops.difference(back, away).getbbox(), "the pages did not scroll back")
        self.assertEqual(window.unexplained_differences(back, at_start.crop(box)), [],
                         "the caret's page is not shown as it was")
        self.type_text("Q")
        self.assertTrue(self.saved_text().startswith("Q"), "the letter did not reach the caret")


class FindStoppedTest(window.ManagedWindowTest):
    """A search the budget stops, told apart from one that finds nothing."""

    def setUp(self):
        super().setUp()
        self.document = os.path.join(self.dir, "Letters.txt")
        with open(self.document, "w") as f:
            f.write("a" * 20000 + "\n")
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def press(self, *keys):
        window.press_keys(self.run_.window, *keys)

    def status(self, top):
        """What the top band shows before its buttons, read by tesseract; the
        empty string while nothing stands there."""
        shot = window.screenshot()
        runs = band_runs(self.run_.geometry(), shot, top)
        if len(runs) <= BAND_BUTTONS:
            return ""
        first, last = runs[0][0], runs[-BAND_BUTTONS - 1][1]
        crop = shot.crop((first - 6, top + 2, last + 6, top + BAND_HEIGHT - 2))
        crop = crop.resize((crop.width * 4, crop.height * 4), window.Image.LANCZOS)
        picture = os.path.join(self.dir, "status.png")
        crop.save(picture)
        return subprocess.run(["tesseract", picture, "-", "--psm", "7"], capture_output=True,
                              text=True).stdout.strip()

    def wait_for_status(self, top, wanted, timeout=120):
        deadline = time.time() + timeout
        seen = ""
        while time.time() < deadline:
            seen = self.status(top)
            if wanted(seen):
                return seen
            time.sleep(0.5)
        window.screenshot().save(os.path.join(window.tempfile.gettempdir(), "tarsin-find-stopped.png"))
        self.fail(f"the strip's status never changed as awaited: {seen!r}")

    def test_a_stopped_search_says_so_and_a_missing_word_is_nothing_found(self):
        hidden = self.run_.wait_until_still()
        self.press("ctrl+f")
        top = window.wait_for(lambda: strip_top(self.run_.geometry(), window.screenshot(), hidden), "the find strip")
        # Another program offers the expression; Ctrl+V pastes it into the
        # find field, and Return searches.
        holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "application/x-VXRegexXMLType",
                                   "-loops", "20"], stdin=subprocess.PIPE)
        holder.stdin.write(EXPLODING.encode())
        holder.stdin.close()
        try:
            window.drawn_after(window_box(self.run_), lambda: self.press("ctrl+v"), "the pasted expression")
            self.press("Return")
            stopped = self.wait_for_status(top, lambda s: "Stopped" in s)
        finally:
            holder.kill()
            holder.wait()
        self.assertIn("Search Stopped", stopped)
        self.assertIn("Go On", stopped)

        # A word the text lacks in place of the expression (Backspace takes
        # one element at a time): nothing found, and no offer to go on.
        self.press(*["BackSpace"] * 12)
        window.type_keys(self.run_.window, WORD, delay=60)
        self.press("Return")
        missed = self.wait_for_status(top, lambda s: "Found" in s)
        self.assertEqual(missed, "Nothing Found")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
