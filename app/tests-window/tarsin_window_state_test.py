#!/usr/bin/python3
"""The window comes back as it was saved, under openbox with a screen
reader's bus: the outline side pane opened by its key and widened by
dragging its edge, the window split, the current pane zoomed to 150 % and
the window moved; saved, closed and opened again, the window stands at the
same place with the same size, its pages stand where they stood (the same
panes, split and zoom, pixel for pixel) and the bus reads the same two page
areas at the same places. Reverted to its saved version, a document takes
back its saved side pane, split and zoom, and the window stays where the
person moved it. A document whose stored window state is stale or
hostile (a table of cases) opens as a new window does.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

from PIL import ImageChops, ImageStat

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

WIDENED_BY = 90
SPLIT_MOVED_BY = 120
# Within the screen: a window reaching past its visible frame comes back
# moved into it.
MOVED_TO = (150, 40)


def screen_rect(window_id):
    """The window's content on the screen as xwininfo gives it."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True, check=True).stdout
    values = dict((k.strip(), v.strip()) for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line))
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))




def stored_side_pane(path):
    """Whether the saved package has the side pane open, and its width."""
    xml = window.main_xml(path)
    opened = re.search(r"<outline-open value='([a-z]+)'/>", xml).group(1)
    width = int(re.search(r"<outline-view-width value='(-?[0-9]+)'/>", xml).group(1))
    return opened == "yes", width


def stored_zooms(path):
    """The zoom of each pane in the saved package."""
    panes = re.search(r"<aspect-configurations>(.*?)</aspect-configurations>", window.main_xml(path)).group(1)
    return [float(z) for z in re.findall(r"<zoom-value value='([^']*)'/>", panes)]


def with_window_state(source, target, frame=None, side_open=None, side_width=None, shares=None, pane=None,
                      current=None):
    """A copy of the package with its stored window state replaced."""
    xml = window.main_xml(source)
    if current is not None:
        # The sample was saved before the current pane was kept.
        xml = re.sub(r"<current-aspect value='[^']*'/>", "", xml)
        xml = xml.replace("<prefer-vertical-split value='no'/>",
                          f"<prefer-vertical-split value='no'/><current-aspect value='{current}'/>")
    if frame is not None:
        xml = re.sub(r"<window-position(/>|>[^<]*</window-position>)", f"<window-position>{frame}</window-position>",
                     xml)
    if side_open is not None:
        xml = xml.replace("<outline-open value='no'/>", f"<outline-open value='{side_open}'/>")
    if side_width is not None:
        xml = re.sub(r"<outline-view-width value='-?[0-9]+'/>", f"<outline-view-width value='{side_width}'/>", xml)
    if pane is not None:
        xml = re.sub(r"<auxilary-pane-name(/>|>[^<]*</auxilary-pane-name>)", f"<auxilary-pane-name>{pane}"
                     "</auxilary-pane-name>", xml)
    if shares is not None:
        one = re.search(r"<aspect-configurations>(<element>.*?</element>)</aspect-configurations>", xml).group(1)
        elements = "".join(re.sub(r"<view-size value='[^']*'/>", f"<view-size value='{share}'/>", one)
                           for share in shares)
        xml = re.sub(r"<aspect-configurations>.*?</aspect-configurations>",
                     f"<aspect-configurations>{elements}</aspect-configurations>", xml)
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w") as new:
        for item in old.infolist():
            new.writestr(item, xml if item.filename == "main.xml" else old.read(item.filename))
    return target


def page_areas(pid):
    """The page areas the bus reads (one a pane), each as its rectangle on
    the screen."""
    window.wait_for(lambda: bus.text_areas(bus.application_of(pid)), "a page area on the bus")
    areas = []
    for node in bus.text_areas(bus.application_of(pid)):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width > 0 and extents.height > 0:
            areas.append((extents.x, extents.y, extents.width, extents.height))
    return sorted(areas)


def pane_areas(pid):
    """The panes' page areas (the bottom bar's style field reads as a text
    area too, when it shows)."""
    return [area for area in page_areas(pid) if area[3] > 100]


def pane_origins(pid):
    """The top of each pane's pages on the screen, in the panes' order on
    the bus: where its document's top stands, above the pane when it is
    scrolled down."""
    window.wait_for(lambda: bus.text_areas(bus.application_of(pid)), "a page area on the bus")
    return [e.y for e in (node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                          for node in bus.text_areas(bus.application_of(pid))) if e.height > 100]


def divider_row(shot, left, right, top, bottom):
    """The middle row of the divider between two panes stacked: the rows
    between the page areas' tops that are one colour from the pages' left
    edge to the window's right (in a pane, the scroller differs)."""
    px = shot.load()
    rows = [y for y in range(top, bottom)
            if len({px[x, y] for x in range(left, right - 1)}) == 1]
    if not rows:
        raise AssertionError("no divider between the panes")
    return (rows[0] + rows[-1]) // 2


def settled_pages(run):
    """The pages the window shows once it stands still."""
    return sorted(window.find_pages(run.wait_until_still(), run))


def page_number(shot, page, references):
    """Which of the document's pages (from 0) the page on the screen is: the
    reference nearest to the part in sight, laid on the reference at its top
    or at its bottom (where the pane cuts the page's top), by a clear
    margin over the next nearest."""
    left, top, _, height = page

    def distance(reference):
        # The page's width is measured along its top row in sight, which a
        # line of text crosses where the pane cuts the page: the reference's
        # is taken from the page's left edge.
        width = reference.width
        visible = min(height, reference.height)
        screen = shot.crop((left, top, left + width, top + visible))
        return min(sum(ImageStat.Stat(ImageChops.difference(screen, reference.crop((0, y, width, y + visible)))).mean)
                   for y in (0, reference.height - visible))

    distances = [distance(r) for r in references]
    ranked = sorted(distances)
    if ranked[0] * 2 > ranked[1]:
        raise AssertionError(f"the page {page} in sight is like no one page of the document: {distances}")
    return distances.index(ranked[0])


def pages_in_each_pane(run, references, split_at):
    """The numbers of the pages in sight above and below the split (a row
    of the window, from its top), once the window stands still."""
    shot = run.wait_until_still()
    divider = run.geometry()[1] + split_at
    # Pages with a good part in sight: a strip of a page's margin is like
    # any other page's. (The side pane's rows are narrower than any page.)
    pages = [p for p in window.find_pages(shot, run) if p[3] > 100 and p[2] > 300]
    return [sorted({page_number(shot, p, references) for p in pages if (p[1] < divider) == above})
            for above in (True, False)]


def revert_to_saved():
    """File > Revert to Saved by keys (the item above Quit), then the
    question's Revert."""
    window.open_menu("alt+f")
    question = window.windows_after(lambda: xdotool("key", "Up", "Up", "Return"), "the question before reverting")
    xdotool("key", "Return")
    window.windows_gone(question, "the question to go")


class WindowStateTest(window.ManagedWindowTest):

    def open(self, document):
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        return window.Tarsin(document, home)

    def test_side_pane_split_zoom_and_place_come_back_as_saved(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        run = self.open(document)
        try:
            fresh = screen_rect(run.window)
            run.key("ctrl+alt+o")
            window.save_by_key(run, document)
            opened, width = stored_side_pane(document)
            self.assertTrue(opened, "the side pane shown was not saved as open")
            # The side pane's edge, dragged wider by the pointer.
            x0, y0, w, h = screen_rect(run.window)
            edge = (x0 + width, y0 + h // 2)
            window.press_and_drag(edge, (edge[0] + WIDENED_BY, edge[1]))
            xdotool("mouseup", "1")
            run.wait_until_still()
            window.save_by_key(run, document)
            opened, widened = stored_side_pane(document)
            self.assertTrue(opened)
            self.assertAlmostEqual(widened, width + WIDENED_BY, delta=2, msg="the drag did not widen the side pane")

            run.key("ctrl+alt+s")
            window.wait_for(lambda: len(page_areas(run.process.pid)) == 2, "two panes on the bus after the split")
            # The divider between the panes, dragged down: the split is
            # uneven.
            top, bottom = sorted(page_areas(run.process.pid), key=lambda a: a[1])
            divider = (top[0] + top[2] // 2, divider_row(window.screenshot(), top[0], sum(screen_rect(run.window)[::2]),
                                                         top[1], bottom[1]))
            window.press_and_drag(divider, (divider[0], divider[1] + SPLIT_MOVED_BY))
            xdotool("mouseup", "1")
            window.wait_for(lambda: sorted(page_areas(run.process.pid), key=lambda a: a[1])[1][1] > bottom[1] + 60,
                            "the lower pane to begin lower after the drag")
            run.key("ctrl+equal")
            run.key("ctrl+equal")
            xdotool("windowmove", "--sync", run.window, str(MOVED_TO[0]), str(MOVED_TO[1]))
            window.wait_for(lambda: screen_rect(run.window)[:2] != (x0, y0), "the window to move")
            run.wait_until_still()
            window.save_by_key(run, document)
            left = screen_rect(run.window)
            pages = settled_pages(run)
            areas = page_areas(run.process.pid)
        finally:
            run.close()
        self.assertEqual(stored_zooms(document), [100, 150], "the current pane was not zoomed to 150 %")
        self.assertNotEqual(left[:2], fresh[:2], "the window did not move")
        self.assertEqual(len(areas), 2)

        run = self.open(document)
        try:
            again = screen_rect(run.window)
            self.assertEqual(again[2:], left[2:], "the window came back at another size")
            self.assertLessEqual(max(abs(again[0] - left[0]), abs(again[1] - left[1])), 2,
                                 f"the window came back at {again[:2]}, left at {left[:2]}")
            # Where the window stands matters no more: pages and areas are
            # compared within it.
            shift = (again[0] - left[0], again[1] - left[1])
            moved = sorted((x - shift[0], y - shift[1], pw, ph) for x, y, pw, ph in settled_pages(run))
            self.assertEqual(moved, pages, "the pages do not stand where they stood: panes, split or zoom differ")
            self.assertEqual([(x - shift[0], y - shift[1], aw, ah) for x, y, aw, ah in page_areas(run.process.pid)],
                             areas, "the bus reads other page areas than were saved")
        finally:
            run.close()

    def test_a_reverted_document_takes_back_its_saved_panes_and_keeps_the_window_where_it_is(self):
        plain = window.sample_copy(self.dir, "Plain.tarsin")
        document = with_window_state(plain, os.path.join(self.dir, "Saved.tarsin"), side_open="yes",
                                     side_width=240, shares=[0.7, 0.3])
        original = window.main_text(document)
        run = self.open(document)
        try:
            saved_pages = settled_pages(run)
            self.assertEqual(len(pane_areas(run.process.pid)), 2, "the saved split did not open")
            # The person closes the side pane, zooms the pane in front,
            # types and moves the window.
            window.click_first_line(run)
            run.key("q")
            run.key("ctrl+alt+o")
            run.key("ctrl+equal")
            run.key("ctrl+equal")
            self.assertNotEqual(settled_pages(run), saved_pages, "closing the side pane and zooming changed nothing")
            x0, y0, _, _ = screen_rect(run.window)
            xdotool("windowmove", "--sync", run.window, str(MOVED_TO[0]), str(MOVED_TO[1]))
            window.wait_for(lambda: screen_rect(run.window)[:2] != (x0, y0), "the window to move")
            moved = screen_rect(run.window)
            run.wait_until_still()

            revert_to_saved()
            window.wait_for(lambda: len(pane_areas(run.process.pid)) == 2, "the saved split after the revert")
            self.assertEqual(screen_rect(run.window), moved, "the revert moved the window")
            shift = (moved[0] - x0, moved[1] - y0)
            pages = sorted((x - shift[0], y - shift[1], w, h) for x, y, w, h in settled_pages(run))
            self.assertEqual(pages, saved_pages, "the side pane, the split or the zoom did not come back as saved")
            window.save_by_key(run, document)
            self.assertEqual(window.main_text(document), original, "the revert kept the typing")
            self.assertEqual(stored_side_pane(document), (True, 240))
        finally:
            run.close()

    def test_each_pane_comes_back_at_its_caret_and_the_keyboard_in_the_pane_that_had_it(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        original = window.main_text(document)
        references = window.preview_pages(document, self.dir)
        last = len(references) - 1
        self.assertGreater(last, 2, "the sample is too short to tell its pages by where they stand")
        run = self.open(document)
        try:
            run.key("ctrl+alt+s")
            window.wait_for(lambda: len(pane_areas(run.process.pid)) == 2, "two panes after the split")
            # The lower pane's pages begin where the pane does, until it
            # scrolls.
            split_at = max(area[1] for area in pane_areas(run.process.pid)) - run.geometry()[1]
            # The caret at the start in the upper pane, then the lower pane
            # clicked and its caret taken to the end of the text.
            window.click_first_line(run)
            x0, y0, w, _ = run.geometry()
            xdotool("mousemove", str(x0 + w // 2), str(y0 + split_at + 100))
            xdotool("click", "1")
            xdotool("key", "--clearmodifiers", "ctrl+End")
            window.wait_for(lambda: pages_in_each_pane(run, references, split_at)[1][-1:] == [last],
                            "the last page in the lower pane")
            saved = pages_in_each_pane(run, references, split_at)
            self.assertEqual(saved[0][:1], [0], "the upper pane left the first page")
            self.assertIn(last, saved[1])
            window.save_by_key(run, document)
        finally:
            run.close()
        current = re.search(r"<current-aspect value='([^']*)'/>", window.main_xml(document))
        self.assertEqual(current and current.group(1), "1", "the lower pane was not kept current")

        run = self.open(document)
        try:
            self.assertEqual(pages_in_each_pane(run, references, split_at), saved,
                             "the panes did not come back showing their carets' pages")
            # The keyboard is the lower pane's: the letter goes to the end.
            xdotool("key", "--clearmodifiers", "Z")
            window.save_by_key(run, document)
            self.assertEqual(window.main_text(document), original + "Z", "the letter went elsewhere than the lower caret")
            # A letter more, then the lower pane's caret away to the start;
            # Revert to Saved brings the lower pane back to its caret,
            # keyboard and all.
            xdotool("key", "--clearmodifiers", "q")
            xdotool("key", "--clearmodifiers", "ctrl+Home")
            window.wait_for(lambda: 0 in pages_in_each_pane(run, references, split_at)[1], "the first page in the lower pane")
            revert_to_saved()
            window.wait_for(lambda: pages_in_each_pane(run, references, split_at) == saved,
                            "the panes showing their saved carets' pages after the revert")
            xdotool("key", "--clearmodifiers", "Y")
            window.save_by_key(run, document)
            self.assertEqual(window.main_text(document), original + "ZY", "the revert moved the keyboard")
        finally:
            run.close()

    def test_the_bottom_bar_page_buttons_move_the_current_pane_with_the_side_pane_open_and_the_view_split(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        run = self.open(document)
        try:
            run.key("ctrl+alt+s")
            window.wait_for(lambda: len(pane_areas(run.process.pid)) == 2, "two panes after the split")
            run.key("ctrl+alt+o")
            application = bus.application_of(run.process.pid)
            upper, lower = pane_origins(run.process.pid)
            # Where the lower pane's pages stand (the pane with the keyboard,
            # split last) after each button, as told to the bus. Last, the
            # wheel scrolls the low pane by less than a page: Page Up brings
            # back the first page's top.
            moves = (("Last Page", None, lambda y: y < lower), ("First Page", None, lambda y: y == lower),
                     ("Page Down", None, lambda y: end < y < lower), ("Page Up", None, lambda y: y == lower),
                     ("Page Up", "the wheel", lambda y: y == lower))
            end = None
            for name, first, arrived in moves:
                with self.subTest(name, after=first):
                    if first:
                        # The wheel over the lower pane scrolls it by less
                        # than a page.
                        x0, _, w, _ = run.geometry()
                        xdotool("mousemove", str(x0 + w // 2), str(lower + 80))
                        xdotool("click", "--repeat", "2", "--delay", "30", "5")
                        window.wait_for(lambda: pane_origins(run.process.pid)[1] < lower, "the wheel to scroll the lower pane")
                        run.wait_until_still()
                        scrolled = pane_origins(run.process.pid)[1]
                        self.assertGreater(scrolled, lower - run.geometry()[3], "the wheel scrolled by more than a page")
                    button = window.wait_for(lambda: pyatspi.findDescendant(
                        application, lambda n: n.name == name and n.getRole() == pyatspi.ROLE_PUSH_BUTTON),
                        f"the bar's {name} on the bus")
                    e = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
                    xdotool("click", "1")
                    window.wait_for(lambda: arrived(pane_origins(run.process.pid)[1]),
                                    f"the lower pane's pages moved by {name}")
                    run.wait_until_still()
                    origins = pane_origins(run.process.pid)
                    self.assertTrue(arrived(origins[1]), f"{name}: the lower pane's pages at {origins[1]}")
                    self.assertEqual(origins[0], upper, f"{name} moved the upper pane")
                    if end is None:
                        end = origins[1]
        finally:
            run.close()

    def test_a_stale_or_hostile_stored_state_opens_as_a_new_window(self):
        plain = window.sample_copy(self.dir, "Plain.tarsin")
        run = self.open(plain)
        try:
            expected_rect = screen_rect(run.window)
        finally:
            run.close()
        # Two panes split as a new split is.
        run = self.open(with_window_state(plain, os.path.join(self.dir, "Split.tarsin"), shares=[0, 0]))
        try:
            even_split = settled_pages(run)
        finally:
            run.close()
        cases = [
            ("a frame off every screen", dict(frame="-50000 -50000 800 900")),
            ("a frame of words", dict(frame="wide and tall")),
            ("a frame of one point", dict(frame="100 100 1 1")),
            ("a side pane -1 wide", dict(side_open="yes", side_width=-1)),
            ("a side pane 10^9 wide", dict(side_open="yes", side_width=1000000000)),
            ("a tab that is not there", dict(side_open="yes", pane="gallery")),
            ("a split of 10^9", dict(shares=[1e9, 1])),
            ("a split of -3 and NaN", dict(shares=[-3, "nan"])),
            ("no pane at all", dict(shares=[], frame="")),
            ("a third pane, which no window has", dict(shares=[0.25, 0.25, 0.5])),
            ("a current pane that is not there", dict(current="7")),
            ("a current pane of words", dict(current="lower")),
            ("a current pane of -1", dict(current="-1")),
        ]
        for name, changes in cases:
            with self.subTest(name):
                document = with_window_state(plain, os.path.join(self.dir, "hostile.tarsin"), **changes)
                run = self.open(document)
                try:
                    rect = screen_rect(run.window)
                    self.assertGreaterEqual(rect[2], 200)
                    self.assertGreaterEqual(rect[3], 200)
                    if "frame" in changes:
                        self.assertEqual(rect, expected_rect, "a frame out of reach was taken")
                    if len(changes.get("shares", [])) > 2:
                        self.assertEqual(len(pane_areas(run.process.pid)), 2, "the window did not open two panes")
                    elif changes.get("shares"):
                        self.assertEqual(settled_pages(run), even_split, "a share out of range was taken")
                    if "current" in changes:
                        # The keyboard is the first pane's, at its start.
                        xdotool("key", "--clearmodifiers", "X")
                        window.save_by_key(run, document)
                        self.assertEqual(window.main_text(document), "X" + window.main_text(plain))
                    if "side_open" in changes:
                        window.save_by_key(run, document)
                        opened, width = stored_side_pane(document)
                        self.assertTrue(opened)
                        self.assertGreater(width, 20, "the side pane came back too narrow to see")
                        self.assertLess(width, rect[2] - 100, "the side pane leaves no room for the pages")
                finally:
                    run.close()
                os.remove(document)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
