#!/usr/bin/python3
"""The link edit panel in tarsin's window under a real X server, as a
person uses it: the sample's first word selected with the keys, the panel
opened from the Insert menu by its letters (Alt+I, L), the address field
clicked with the pointer and an address typed, Return pressed, the
document saved with Control+S: the saved package holds a link to that
address over that word, and the words around it are as they were. With
Escape instead of Return the package is saved unchanged.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PANEL_SIZE = (460, 262)
# The web address field, from the panel's bottom left (x, y, width, height).
URL_FIELD = (110, 180, 330, 24)
ADDRESS = "https://example.org/tarsin-guide"
FIRST_LINE = "Tarsin sample document"


def saved_links(path):
    """Each link of the package's main text: (its shown text, its address)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    found = []
    for element in text.iter():
        url = element.find("url-string")
        shown = element.find("display-text")
        if url is not None and shown is not None:
            found.append(("".join(shown.itertext()), "".join(url.itertext())))
    return found


def panel_box(origin):
    return (origin[0], origin[1], origin[0] + PANEL_SIZE[0], origin[1] + PANEL_SIZE[1])


class LinkPanelTest(window.ManagedWindowTest, window.SampleWindowTest):
    def open_panel_over_first_word(self):
        run = self.run_
        run.key("ctrl+Home")
        run.key("ctrl+shift+Right")
        window.open_menu("alt+i")
        xdotool("key", "l")
        panel, origin = window.window_and_corner_of_size(run, PANEL_SIZE)
        self.assertIsNotNone(origin, "Alt+I, L opened no link panel")
        # A click lands on the field once the panel has drawn it.
        window.still_region(panel_box(origin))
        return panel, origin

    def type_address(self, panel, origin):
        window.click_in_window(origin, PANEL_SIZE, URL_FIELD, pause=0)
        # The keys go to the window with the keyboard: the panel's, once
        # the click has given it.
        window.wait_for_keyboard(panel, "the keyboard in the link panel")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", ADDRESS)
        window.still_region(panel_box(origin))

    def closed(self, panel, timeout=window.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if panel not in window.program_windows(self.run_.process.pid):
                return True
            time.sleep(0.2)
        return False

    def test_an_address_typed_and_confirmed_with_return_links_the_selected_word(self):
        before = window.main_text(self.document)
        panel, origin = self.open_panel_over_first_word()
        self.type_address(panel, origin)
        xdotool("key", "Return")
        self.assertTrue(self.closed(panel), "Return left the panel open")
        window.save_by_key(self.run_, self.document)
        links = saved_links(self.document)
        self.assertEqual(len(links), 1, links)
        shown, address = links[0]
        self.assertEqual(shown.strip(), "Tarsin")
        self.assertEqual(address, ADDRESS)
        # The link stands where the word stood: the words after it remain.
        after = window.main_text(self.document)
        self.assertIn(" sample document", after)
        self.assertEqual(after.count("sample document"), before.count("sample document"))

    def test_escape_leaves_the_text_as_it_was(self):
        before = window.main_text(self.document)
        panel, origin = self.open_panel_over_first_word()
        self.type_address(panel, origin)
        xdotool("key", "Escape")
        self.assertTrue(self.closed(panel), "Escape left the panel open")
        # A change the save can write, away from the first line.
        self.run_.key("ctrl+End")
        self.run_.key("x")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(saved_links(self.document), [])
        after = window.main_text(self.document)
        self.assertTrue(after.startswith(FIRST_LINE), after[:40])
        self.assertEqual(len(after), len(before) + 1, "more changed than the one letter typed")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
