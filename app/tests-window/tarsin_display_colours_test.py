#!/usr/bin/python3
"""The display colours of the Appearance pane, chosen by keys, in tarsin's
window under a real X server, checked by the window's pixels.

The fixture is the sample with a table formula put into its table's
first cell by the test; the sample holds no link, citation or
cross-reference, so their tints are chosen but not looked for. The preferences open with Control+comma; the Appearance pane's
button is found in the row of pane buttons. For each of the eight colours,
its pop-up is opened by a click and "Custom" taken with Up (which wraps
round to the last item) and Return, then a click on its colour well opens
the colour picker, where Alt+H goes to the HTML field and the colour is
typed; Escape closes the picker, and the well must then show the colour.

Each colour is one the sample never shows (checked before). The pages'
background and the full-screen background (after F11) are solid fills in
the exact colour: over a thousand pixels of it must show. The caret is a
thin stroke that blinks: it is looked for in several readings, counting
pixels within a distance of 60 (sum of the three channels' differences)
of the colour. The tints of links, citations, autotitles, cross-references
and formulas are chosen here too, but not yet read from the pages: that
needs a fixture holding each of them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_preferences_test as prefs  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The rows of the Appearance pane, top down, and the colour each is given.
COLOURS = [
    ("insertion point", "#ff2000"),
    ("document background", "#20e0a0"),
    ("full screen background", "#e0a020"),
    ("hyperlinks", "#ff00ff"),
    ("citations", "#00b0ff"),
    ("autotitles", "#a0ff20"),
    ("cross-references", "#ffb0e0"),
    ("table formulas", "#8040ff"),
]
# The pane's rows are 28 points apart from the first pop-up down; a row's
# colour well stands right of its pop-up.
FIRST_ROW_Y = prefs.CONTROLS["appearance"]["insertion point"][1]
ROW_STEP = 28
POPUP = (190, 220, 24)
WELL = (420, 40, 22)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def make_document(path):
    """The sample with a table formula at the start of its table's first cell."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    cell = xml.index("<contents>", xml.index("<table>", xml.index("<document-text")))
    words = xml.index(">English<", cell) + 1
    xml = xml[:words] + "<table-formula code='1+1'>2</table-formula>" + xml[words:]
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


class DisplayColoursTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.close()
        super().tearDown()

    def start(self):
        document = os.path.join(self.dir, "Colours.tarsin")
        make_document(document)
        window.hide_palettes(self.home)
        run = window.Tarsin(document, self.home)
        self.runs.append(run)
        return run

    def show_appearance(self, run, origin):
        """A click on the second button of the row of pane buttons."""
        band = window.screenshot().crop((origin[0], origin[1] + prefs.TOOLBAR // 2, origin[0] + prefs.window_width,
                                         origin[1] + prefs.TOOLBAR - 4))
        px = band.load()
        dark = [x for x in range(band.width) if any(sum(px[x, y]) < 300 for y in range(band.height))]
        labels = []
        for x in dark:
            if labels and x - labels[-1][1] <= 7:
                labels[-1][1] = x
            else:
                labels.append([x, x])
        self.assertGreater(len(labels), 2, f"the row's labels: {labels}")
        self.buttons = {"appearance": sum(labels[1]) // 2}
        return prefs.PreferencesTest.show_pane(self, run, origin, "appearance")

    def choose(self, run, origin, row, colour):
        """Custom from the row's pop-up, then the colour typed in the picker
        its well opens."""
        size = prefs.size_of("appearance")
        y = FIRST_ROW_Y - ROW_STEP * row
        menus = len(prefs.visible_sizes(run))
        window.click_in_window(origin, size, prefs.in_window((POPUP[0], y, POPUP[1], POPUP[2])))
        window.wait_for(lambda: len(prefs.visible_sizes(run)) > menus, "the colour's pop-up")
        # Up from the first item wraps round to the last, "Custom".
        xdotool("key", "Up", "Return")
        window.wait_for(lambda: len(prefs.visible_sizes(run)) == menus, "the pop-up to close")
        shown = window.shown_windows()
        window.click_in_window(origin, size, prefs.in_window((WELL[0], y, WELL[1], WELL[2])))
        picker = sorted(window.wait_for(lambda: window.shown_windows() - shown, "the colour picker"))[-1]
        window.wait_for_keyboard(picker, "the keyboard in the colour picker")
        xdotool("key", "--clearmodifiers", "alt+h")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", colour)
        xdotool("key", "--clearmodifiers", "Escape")
        window.windows_gone([picker], "the colour picker to close")
        # The well, uncovered, shows the colour the manager took.
        rect = prefs.screen_rect(origin, "appearance", (WELL[0], y, WELL[1], WELL[2]))
        middle = ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        window.wait_for(lambda: window.screenshot().convert("RGB").getpixel(middle) == rgb(colour),
                        f"the well to show {colour}")

    def pixels_near(self, run, colour, distance):
        x, y, w, h = run.geometry()
        shot = window.screenshot().crop((x, y, x + w, y + h)).convert("RGB")
        target = rgb(colour)
        return sum(count for count, pixel in shot.getcolors(w * h)
                   if sum(abs(a - b) for a, b in zip(pixel, target)) <= distance)

    def test_each_display_colour_chosen_by_keys_shows_in_the_window(self):
        run = self.start()
        for name, colour in COLOURS:
            self.assertEqual(self.pixels_near(run, colour, 60), 0, f"{colour} shows before it is chosen for {name}")
        origin = prefs.PreferencesTest.open_preferences(self, run)
        origin = self.show_appearance(run, origin)
        for row, (name, colour) in enumerate(COLOURS):
            with self.subTest(name):
                self.choose(run, origin, row, colour)
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: prefs.pane_showing(run) is None, "the preferences to close")
        run.key("ctrl+Home")
        run.wait_until_still()

        # The caret, blinking, in one of several readings at the start.
        found = {name: 0 for name, _ in COLOURS}
        tints = dict(COLOURS)
        for _ in range(8):
            found["insertion point"] = max(found["insertion point"], self.pixels_near(run, tints["insertion point"], 60))
            if found["insertion point"]:
                break
            time.sleep(0.3)
        found["document background"] = self.pixels_near(run, tints["document background"], 0)
        run.key("F11")
        window.wait_for(lambda: self.pixels_near(run, tints["full screen background"], 0) > 1000 or None,
                        "the full-screen background")
        found["full screen background"] = self.pixels_near(run, tints["full screen background"], 0)
        run.key("F11")
        least = {"insertion point": 5, "document background": 1000, "full screen background": 1000}
        for name, count in least.items():
            with self.subTest(name):
                self.assertGreaterEqual(found[name], count, f"{name}: {found}")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
