#!/usr/bin/python3
"""The display colours of the Appearance pane, chosen by keys, in tarsin's
window under a real X server, checked by the window's pixels.

The fixture is the plain sample with, in its first line, a hyperlink, a
temporary citation and a cross-reference to the first heading (an
autotitle), the contents' page break taken out so that the headings stand
on the first page, and a table formula in its table's first cell. The
preferences open with Control+comma; the Appearance pane's button is found
in the row of pane buttons. For each of the eight colours, its pop-up is
opened by a click and "Custom" taken with Up (which wraps round to the last
item) and Return, then a click on its colour well opens the colour picker,
where Alt+H goes to the HTML field and the colour is typed; Escape closes
the picker, and the well must then show the colour.

Each colour is one the fixture never shows (checked before). The pages'
background and the full-screen background (after F11) are solid fills in
the exact colour: over a thousand pixels of it must show. The caret is a
thin stroke that blinks: it is looked for in several readings, counting
pixels within a distance of 60 (sum of the three channels' differences)
of the colour. The tints stand at their elements: each element's box is
found on the first page as the preview draws it with the built-in colours
(the pixels near the built-in tint), and on the screen, where the page
shows at 100 % as in the preview, that box must show the chosen colour:
over half its pixels within a distance of 30 for the four backgrounds, and
for the link's text at least a third as many pixels within 60 as the
built-in colour had, while the built-in tint is all but gone from the box.
"Default" taken again from the five tints' pop-ups (Down, which wraps
round from "Custom" to the first item) brings the built-in tints back to
the same boxes, with none of the chosen colour left.

A step that fails ends the test at once with its message: nothing waits
on after a failure.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import tempfile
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
    ("full screen background", "#e02060"),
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
# How long a colour chosen may take to show: a redraw, even on a busy
# machine, is done well within it.
REDRAW_PATIENCE = 30
POPUP = (190, 220, 24)
WELL = (420, 40, 22)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


# The first heading (its unique identifier in the sample), and the target
# name the fixture gives it for the cross-reference.
HEADING_ID = "44ec3c44-a968-4e38-a4a1-96222b130834"
HEADING_TARGET = "heading-english"
PLAIN = "<c style='cs-0' lang='tl-0'>"


def make_document(path):
    """The plain sample with a link, a temporary citation and a
    cross-reference to the first heading in its first line, no page break
    after the contents, and a table formula in its table's first cell."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    text = xml.index("<document-text")
    title = PLAIN + "Tarsin sample document</c>"
    first = xml.index(title, text)
    line = (PLAIN + "Read <hyperlink display-as-link='yes'><display-text>" + PLAIN + "the site</c></display-text>"
            "<url-string>https://example.org/</url-string></hyperlink> and "
            "<citation render-as-final='no' exclude-from-final='no' dont-enclose-final='no' suppress-superscript='no'>"
            "<temp-citation>" + PLAIN + "{Atlas, 2001 #12}</c></temp-citation><final-citation/></citation>, then see "
            "<reference format='rf-0' unique-id='xr-colours' model-string-length='7'><target-id>" + HEADING_TARGET
            + "</target-id></reference>.</c>")
    xml = xml[:first] + line + xml[first + len(title):]
    heading = f"unique-id='{HEADING_ID}'"
    at = xml.index(heading, xml.index("<autotitle ", text))
    xml = xml[:at] + f"target-id='{HEADING_TARGET}' " + xml[at:]
    page_break = xml.index("<page-break/>", text)
    xml = xml[:page_break] + xml[page_break + len("<page-break/>"):]
    cell = xml.index("<contents>", xml.index("<table>", text))
    words = xml.index(">English<", cell) + 1
    xml = xml[:words] + "<table-formula code='1+1'>2</table-formula>" + xml[words:]
    pool = xml.index("<pooled-objects>") + len("<pooled-objects>")
    xml = (xml[:pool] + "<reference-format ref='rf-0' name='Title'><elements><element><type>autotitle-title</type>"
           "</element></elements></reference-format>" + xml[pool:])
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def over_white(rgb16, alpha16):
    """A colour of the drawing's (16-bit channels) laid over a white page."""
    alpha = alpha16 / 0xFFFF
    return tuple(round(255 - alpha * (255 - c / 257)) for c in rgb16)


# The built-in tint of each element on a white page in the light
# appearance, the distance within which a pixel counts as it (the link's
# text is smoothed at its edges), and whether the tint fills the element's
# box or colours its text.
BUILT_IN = {
    "hyperlinks": ((0x00, 0x68, 0xDA), 60, False),
    "citations": (over_white((0x6969, 0xADAD, 0xDDDD), 0x3FFF), 6, True),
    "autotitles": (over_white((0, 0, 0), 0x0F0F), 3, True),
    "cross-references": (over_white((0xFAE0, 0xCD4F, 0x0000), 0x6666), 6, True),
    "table formulas": (over_white((0x1999, 0xB332, 0x1999), 0x6666), 6, True),
}


def element_box(page, colour, within, gap):
    """The box of the largest group of pixels near the colour on the page
    (pixels up to gap apart are one group; lines 2 pixels thin or less, as
    the page's guides, are left out), with the group's pixel count."""
    px = page.load()
    near = {(x, y) for y in range(page.height) for x in range(page.width) if distance(px[x, y], colour) <= within}
    groups = []
    while near:
        start = near.pop()
        group, todo = [start], [start]
        while todo:
            x, y = todo.pop()
            for dx in range(-gap, gap + 1):
                for dy in range(-gap, gap + 1):
                    q = (x + dx, y + dy)
                    if q in near:
                        near.remove(q)
                        group.append(q)
                        todo.append(q)
        xs = [p[0] for p in group]
        ys = [p[1] for p in group]
        box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        if box[2] - box[0] > 2 and box[3] - box[1] > 2:
            groups.append((len(group), box))
    return max(groups, default=(0, None))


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
        """The fixture, the boxes of its tinted elements on the first page
        as the preview draws it, and a run of tarsin on it."""
        document = os.path.join(self.dir, "Colours.tarsin")
        make_document(document)
        self.first_page = window.preview_pages(document, self.dir)[0]
        self.boxes = {}
        for name, (colour, within, fill) in BUILT_IN.items():
            count, box = element_box(self.first_page, colour, within, 2 if fill else 6)
            self.assertIsNotNone(box, f"the fixture's first page shows no {name}")
            self.boxes[name] = (count, box)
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
                        f"the well to show {colour}", timeout=REDRAW_PATIENCE)

    def choose_default(self, run, origin, row):
        """"Default", the pop-up's first item: Down from the last ("Custom",
        the current one) wraps round to it."""
        size = prefs.size_of("appearance")
        y = FIRST_ROW_Y - ROW_STEP * row
        menus = len(prefs.visible_sizes(run))
        window.click_in_window(origin, size, prefs.in_window((POPUP[0], y, POPUP[1], POPUP[2])))
        window.wait_for(lambda: len(prefs.visible_sizes(run)) > menus, "the colour's pop-up")
        xdotool("key", "Down", "Return")
        window.wait_for(lambda: len(prefs.visible_sizes(run)) == menus, "the pop-up to close")

    def pixels_near(self, run, colour, distance_at_most):
        x, y, w, h = run.geometry()
        shot = window.screenshot().crop((x, y, x + w, y + h)).convert("RGB")
        target = rgb(colour)
        return sum(count for count, pixel in shot.getcolors(w * h) if distance(pixel, target) <= distance_at_most)

    def tints_missing(self, run, tints, chosen_shown=True):
        """Of the elements whose chosen tint must show in their boxes on the
        first page (or, after a reset, their built-in tint again), those
        that do not, each with what its box shows."""
        shot = window.screenshot()
        pages = window.find_pages(shot, run)
        if not pages:
            return {"pages": "no page on the screen"}
        # At 100 % the page is as wide as the preview's, unless a palette
        # or the window's edge cuts it beside the elements.
        left, top, width, height = pages[0]
        reach = max(box[2] for _, box in self.boxes.values())
        if not reach <= width <= self.first_page.width or height < max(box[3] for _, box in self.boxes.values()):
            return {"pages": f"the first page shows {width} by {height} pixels, the preview's is {self.first_page.size}"}
        missing = {}
        for name, (built_in_count, box) in self.boxes.items():
            built_in, within, fill = BUILT_IN[name]
            seen = shot.crop((left + box[0], top + box[1], left + box[2], top + box[3]))
            pixels = list(seen.getdata())
            chosen = sum(1 for p in pixels if distance(p, rgb(tints[name])) <= (30 if fill else 60))
            old = sum(1 for p in pixels if distance(p, built_in) <= within)
            if chosen_shown:
                enough = chosen * 2 > len(pixels) if fill else chosen * 3 >= built_in_count
                shown = enough and old * 10 <= built_in_count
            else:
                shown = chosen == 0 and old * 10 >= built_in_count * 8
            if not shown:
                missing[name] = (f"{chosen} of {len(pixels)} pixels of {box} in {tints[name]}, "
                                 f"{old} still in the built-in {built_in} (the preview had {built_in_count})")
        return missing

    def test_each_display_colour_chosen_by_keys_shows_in_the_window(self):
        run = self.start()
        for name, colour in COLOURS:
            self.assertEqual(self.pixels_near(run, colour, 60), 0, f"{colour} shows before it is chosen for {name}")
        origin = prefs.PreferencesTest.open_preferences(self, run)
        origin = self.show_appearance(run, origin)
        # No sub-tests here: a colour not taken leaves its pop-up or picker
        # open, and every later step would wait its whole limit for it.
        for row, (name, colour) in enumerate(COLOURS):
            self.choose(run, origin, row, colour)
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: prefs.pane_showing(run) is None, "the preferences to close")
        run.key("ctrl+Home")
        run.wait_until_still()

        tints = dict(COLOURS)
        # The caret, blinking, in one of several readings at the start.
        caret = 0
        for _ in range(8):
            caret = self.pixels_near(run, tints["insertion point"], 60)
            if caret:
                break
            time.sleep(0.3)
        self.assertGreaterEqual(caret, 5, "the insertion point's colour at the caret")
        self.assertGreaterEqual(self.pixels_near(run, tints["document background"], 0), 1000,
                                "the document background behind the pages")
        self.assert_tints(run, tints, True, "tints not shown at their elements")

        run.key("F11")
        window.wait_for(lambda: self.pixels_near(run, tints["full screen background"], 0) > 1000 or None,
                        "the full-screen background", timeout=REDRAW_PATIENCE)
        run.key("F11")

        # "Default" again for the five tints brings the built-in ones back;
        # the preferences come back on the pane they showed.
        origin = prefs.PreferencesTest.reopen_preferences(self, run, "appearance")
        for row, (name, _) in enumerate(COLOURS):
            if name in BUILT_IN:
                self.choose_default(run, origin, row)
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: prefs.pane_showing(run) is None, "the preferences to close")
        run.key("ctrl+Home")
        self.assert_tints(run, tints, False, "built-in tints not back at their elements")

    def assert_tints(self, run, tints, chosen_shown, message):
        """Polls until every element shows what it must; a redraw may still
        be on its way."""
        missing = {}
        deadline = time.monotonic() + REDRAW_PATIENCE
        while True:
            missing = self.tints_missing(run, tints, chosen_shown)
            if not missing or time.monotonic() >= deadline:
                break
            time.sleep(0.3)
        if missing:
            window.screenshot().save(os.path.join(tempfile.gettempdir(), "tarsin-display-colours.png"))
        self.assertEqual(missing, {}, message)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
