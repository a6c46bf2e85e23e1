#!/usr/bin/python3
"""A document saved in tarsin opens again with the caret where the person
left it, under a real X server with openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder. The person opens a copy of the
sample, clicks into the middle of a paragraph on the first page, types a
word, saves with Control+S and quits with Control+Q. The saved package must
hold the caret as a mark right after the word. Opened again, the letters
typed at once (saved again with Control+S) must land right after that word.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

FIRST = "zebra"
SECOND = "koala"


def main_xml(path):
    if os.path.isdir(path):
        with open(os.path.join(path, "main.xml"), "rb") as f:
            return f.read()
    with zipfile.ZipFile(path) as package:
        return package.read("main.xml")


def caret_marks(path):
    """The offsets in the main text at which the package's text holds a
    caret mark of the first pane."""
    text = ElementTree.fromstring(main_xml(path)).find(".//document-text")
    found = []
    offset = 0

    def walk(element):
        nonlocal offset
        if element.tag == "selection-insertion-point":
            found.append(offset)
        offset += len(element.text or "")
        for child in element:
            walk(child)
            offset += len(child.tail or "")

    walk(text)
    return found


def click_inside_a_middle_line(run):
    """Clicks into the middle of a text line half way down the first page's
    lines, as a person clicks into a paragraph."""
    shot = window.screenshot()
    x, y, w, h = window.find_pages(shot, run)[0]
    px = shot.load()
    lines, start = [], None
    for row in range(y + 2, y + h - 2):
        dark = any(sum(px[c, row]) < 300 for c in range(x + 2, x + w - 2, 2))
        if dark and start is None:
            start = row
        elif not dark and start is not None:
            lines.append((start, row))
            start = None
    if len(lines) < 3:
        raise AssertionError(f"the first page shows {len(lines)} lines of text")
    top, bottom = lines[len(lines) // 2]
    row = (top + bottom) // 2
    columns = [c for c in range(x + 2, x + w - 2) if any(sum(px[c, r]) < 300 for r in range(top, bottom))]
    xdotool_click((columns[0] + columns[-1]) // 2, row)


def xdotool_click(x, y):
    # The keys after it reach the window after the click.
    window.xdotool("mousemove", str(x), str(y))
    window.xdotool("click", "1")


def type_word(run, word):
    window.xdotool("windowfocus", "--sync", run.window)
    window.xdotool("type", "--delay", "60", word)


def save_and_quit(run, document):
    window.save_by_key(run, document)
    window.xdotool("key", "--clearmodifiers", "ctrl+q")
    try:
        run.process.wait(timeout=30)
    except Exception:
        run.close()
        raise AssertionError("tarsin did not quit after its document was saved")


class RememberedCaretTest(window.ManagedWindowTest):
    def test_a_saved_document_opens_with_the_caret_after_the_word_typed_last(self):
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        document = window.sample_copy(self.dir)
        original = window.main_text(document)
        self.assertNotIn(FIRST, original)

        run = window.Tarsin(document, home)
        try:
            click_inside_a_middle_line(run)
            type_word(run, FIRST)
            save_and_quit(run, document)
        finally:
            run.close()
        first = window.main_text(document)
        self.assertEqual(first.count(FIRST), 1, "the word did not go into the text once")
        after = first.index(FIRST) + len(FIRST)
        self.assertGreater(after, len(FIRST) + 20, "the click did not land inside the page's text")
        # The package remembers the caret right after the word.
        self.assertEqual(caret_marks(document), [after])

        run = window.Tarsin(document, home)
        try:
            type_word(run, SECOND)
            save_and_quit(run, document)
        finally:
            run.close()
        self.assertEqual(window.main_text(document), first[:after] + SECOND + first[after:])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
