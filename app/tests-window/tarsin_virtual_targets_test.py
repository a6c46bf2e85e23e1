#!/usr/bin/python3
"""Cross-reference targets under a real X server, as a person uses them.

A virtual target: in the cross-reference dialog (Insert ▸ Cross-Reference…)
the last row takes a target ID typed into the Target ID field; the package
Control+S saves holds a reference to it, and the preview's PDF shows it
unsettled. A bookmark given that ID later (Control+Alt+B, its popover)
settles it: the reference then reads the bookmark's page. An ID a target
has already is refused with the dialog's warning. The target rows: a
bookmark in a paragraph marked by a marker key (Control+Super with a
digit) has its title underlined by a bar in the row; a row without marker
has none, and the marker filter over the list, set to that marker, leaves
the bookmark's row alone. The preview under the list lays out what the selected row
points at: a heading's line in the document's own type, the picture itself.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# The dialog's controls, from its bottom left (y upwards), as laid out.
XREF_SIZE = (480, 500)
LIST_TOP, ROW_HEIGHT = 430, 18
# The sample has six headings and a picture; the row after them is where a
# virtual target is typed.
SAMPLE_TARGETS = 7
SAMPLE_PICTURE = 3   # the picture's row, after the first chapter's two sections
TARGET_ID = (100, 218, 360, 22)
PAGE_FORMAT = (80, 160, 185, 22)
INSERT = (350, 14, 110, 24)
CANCEL = (230, 14, 110, 24)
PREVIEW = (20, 44, 320, 44)
MARKER_FILTER = (432, 469, 28, 22)
NAME = "later-target"


def row(index):
    return (20, LIST_TOP - (index + 1) * ROW_HEIGHT, 440, ROW_HEIGHT)


def saved_reference_targets(path):
    """The target IDs of the main text's references, in order."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return [r.findtext("target-id") for r in root.find(".//document-text").iter("reference")]


def longest_bar(image, box):
    """The longest run of one colour, 2 pixels high, inside the box that is
    not the box's background (its commonest colour)."""
    crop = image.crop(box).convert("RGB")
    w, h = crop.size
    px = crop.load()
    counts = {}
    for y in range(h):
        for x in range(w):
            counts[px[x, y]] = counts.get(px[x, y], 0) + 1
    background = max(counts, key=counts.get)
    best = 0
    for y in range(h - 1):
        run, previous = 0, None
        for x in range(w):
            c = px[x, y]
            run = (run + 1 if c == previous else 1) if c != background and c == px[x, y + 1] else 0
            previous = c if run else None
            best = max(best, run)
    return best


class VirtualTargetsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        os.makedirs(self.home)
        self.document = window.sample_copy(self.home)
        window.hide_palettes(self.home)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def others(self):
        return [w for w in window.program_windows(self.run_.process.pid) if w != self.run_.window]

    def click(self, corner, rect, pause=0.3):
        return window.click_in_window(corner, XREF_SIZE, rect, pause=pause)

    def open_dialog(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+i")
        xdotool("key", "--clearmodifiers", "r")
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "Insert ▸ Cross-Reference… opened no dialog")
        return found, corner

    def field_text(self, corner):
        """The Target ID field's text, as a copy from it gives it."""
        self.click(corner, TARGET_ID)
        window.put_on_clipboard(window.NOT_YET_COPIED)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("key", "--clearmodifiers", "ctrl+c")
        return window.wait_for(lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
            window.clipboard("UTF8_STRING").decode(errors="replace")), "the target ID on the clipboard")

    def type_target_id(self, corner, text, at=SAMPLE_TARGETS):
        self.click(corner, row(at))
        self.click(corner, TARGET_ID)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", text)
        self.assertEqual(self.field_text(corner), text)

    def first_page(self):
        window.save_by_key(self.run_, self.document)
        pages = window.preview_pdf_text(self.document, self.dir).split("\x0c")
        return pages, pages[0]

    def add_bookmark(self, name):
        before = set(self.others())
        xdotool("key", "--clearmodifiers", "ctrl+alt+b")
        window.wait_for(lambda: set(self.others()) - before, "the new bookmark's popover")
        popover = sorted(set(self.others()) - before)[-1]
        window.wait_for_keyboard(popover, "the keyboard in the bookmark's popover")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "60", name)
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: popover not in self.others(), "Return closing the popover")
        self.run_.wait_until_still()

    def test_a_typed_virtual_target_is_stored_unsettled_and_settles_on_a_bookmark_of_its_name(self):
        self.run_.key("ctrl+Home")
        _, corner = self.open_dialog()
        self.type_target_id(corner, NAME)
        self.click(corner, PAGE_FORMAT)
        self.click(corner, INSERT)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Insert left the dialog open")
        self.run_.wait_until_still()
        _, first = self.first_page()
        self.assertEqual(saved_reference_targets(self.document), [NAME])
        # Unsettled: the page element shows its "#", no page.
        self.assertTrue(first.startswith("#Tarsin sample document"), repr(first[:80]))

        # Named by a reference, the ID is no longer free to type: the
        # warning says so and the dialog stays. Its row is among the others.
        dialog, corner = self.open_dialog()
        self.type_target_id(corner, NAME, SAMPLE_TARGETS + 1)
        xdotool("key", "--clearmodifiers", "Return")
        warning = window.wait_for(lambda: [w for w in self.others() if w != dialog], "the used-ID warning")[0]
        window.wait_for_keyboard(warning, "the keyboard in the warning")
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: warning not in self.others(), "the warning's OK")
        found, corner = window.dialog_of_size(self.run_, XREF_SIZE)
        self.assertIsNotNone(found, "the refused ID closed the dialog")
        # One warning for one Return: none follows it.
        self.assertEqual(self.others(), [dialog])
        self.click(corner, CANCEL)
        self.assertTrue(window.window_of_size_gone(self.run_, XREF_SIZE), "Cancel left the dialog open")
        self.assertEqual(saved_reference_targets(self.document), [NAME])

        # A bookmark of that name on the last page settles it.
        self.run_.key("ctrl+End")
        self.add_bookmark(NAME)
        pages, first = self.first_page()
        last = len([p for p in pages if p.strip()])
        self.assertTrue(first.startswith(f"{last}Tarsin sample document"), repr(first[:80]))
        self.assertEqual(saved_reference_targets(self.document), [NAME])

    def test_a_target_in_a_marked_paragraph_is_underlined_in_its_row(self):
        self.run_.key("ctrl+Home")
        self.add_bookmark("marked")
        # The first line, bookmark and words, marked by the marker key.
        self.run_.key("ctrl+Home", "shift+End")
        xdotool("key", "--clearmodifiers", "ctrl+super+5")
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            self.assertIn("marker", package.read("main.xml").decode().split("<document-text")[1][:2000])

        _, corner = self.open_dialog()
        # The bookmark stands first; the first heading after it has no marker.
        shot = window.still_region((corner[0], corner[1], corner[0] + XREF_SIZE[0], corner[1] + XREF_SIZE[1]))
        top = lambda i: XREF_SIZE[1] - LIST_TOP + i * ROW_HEIGHT  # noqa: E731
        marked = longest_bar(shot, (22, top(0), 460, top(1)))
        plain = longest_bar(shot, (22, top(1), 460, top(2)))
        self.assertGreaterEqual(marked, 40, "no marker bar under the marked bookmark's title")
        self.assertLess(plain, 20, "a bar under a title without marker")

        # The marker filter over the list, marker 5 chosen in its menu by
        # keys (any or no marker, no marker, then markers 1 to 8): the
        # bookmark is the one row left.
        menu = window.click_in_window(corner, XREF_SIZE, MARKER_FILTER, opens=True)
        xdotool("key", *(["Down"] * 7), "Return")
        window.windows_gone([menu], "the marker filter's menu to close")
        shot = window.still_region((corner[0], corner[1], corner[0] + XREF_SIZE[0], corner[1] + XREF_SIZE[1]))
        self.assertGreaterEqual(longest_bar(shot, (22, top(0), 460, top(1))), 40, "the marked bookmark's row went")
        self.assertEqual(len(shot.crop((22, top(1), 460, top(2))).convert("RGB").getcolors(438 * ROW_HEIGHT)), 1,
                         "a target without the marker is still listed")

    def test_the_preview_shows_the_heading_as_the_text_sets_it_and_the_picture_itself(self):
        _, corner = self.open_dialog()
        box = lambda: (corner[0] + PREVIEW[0], corner[1] + XREF_SIZE[1] - PREVIEW[1] - PREVIEW[3],  # noqa: E731
                       corner[0] + PREVIEW[0] + PREVIEW[2], corner[1] + XREF_SIZE[1] - PREVIEW[1])
        shown = {}
        for name, index in (("heading", 0), ("picture", SAMPLE_PICTURE), ("new target", SAMPLE_TARGETS)):
            before = window.screenshot().crop(box())
            self.click(corner, row(index), pause=0)
            if shown:
                window.region_changed(box(), before, f"the preview to show the {name}")
            shot = window.still_region(box()).convert("RGB")
            shown[name] = shot
            colours = shot.getcolors(shot.size[0] * shot.size[1])
            background = max(colours)[1]
            ink = sum(n for n, c in colours if sum(abs(a - b) for a, b in zip(c, background)) > 200)
            self.assertGreater(ink, 30, f"the preview of the {name} is blank")
        # The picture is not text: it brings colours a line of black type has not.
        coloured = lambda image: sum(n for n, (r, g, b) in image.getcolors(image.size[0] * image.size[1])  # noqa: E731
                                     if max(r, g, b) - min(r, g, b) > 60)
        self.assertGreater(coloured(shown["picture"]), 100, "the picture's preview shows no picture")
        self.assertLess(coloured(shown["heading"]), coloured(shown["picture"]) // 4)
        xdotool("key", "--clearmodifiers", "Escape")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
