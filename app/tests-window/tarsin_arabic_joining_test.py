#!/usr/bin/python3
"""An Arabic word keeps its joining when one of its letters is made bold, in
tarsin's window under a real X server, as a person does it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares; openbox manages the window. The document holds an empty
right-to-left paragraph in Noto Naskh Arabic at 36 points and a short one
after it. The same word (beh yeh teh) is typed twice on the Arabic keyboard
layout with a space between, the caret goes to the paragraph's end,
Shift+Right (towards the paragraph's start in right-to-left text) takes the
last teh, Control+B makes it bold.
The saved package must hold that teh, and only it, in bold. On the screen
the word with the bold teh must keep the joined shape of the plain word
beside it: its beh and yeh are drawn as the plain word's (a teh cut off from
its word would leave the yeh in its final form, which is drawn otherwise).
"""
import os
import re
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

WORD = "بيت"
INK = 128   # a pixel darker than this in every channel is the text's


def make_document(path):
    """The sample's package with its text replaced by an empty right-to-left
    paragraph and a short left-to-right one, its character style in the
    Arabic font at a size where a letter is many pixels wide."""
    with zipfile.ZipFile(window.sample_path()) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    main = entries["main.xml"].decode()
    style = main.index("<character-style ref='cs-0'>")
    style_end = main.index("</character-style>", style)
    cs = main[style:style_end]
    cs = re.sub("<font-family>[^<]*</font-family>", "<font-family>Noto Naskh Arabic</font-family>", cs)
    cs = cs.replace("<main-font-size value='13'/>", "<main-font-size value='36'/>")
    main = main[:style] + cs + main[style_end:]
    opening = "<section style='ss-0' column-order='ltr'>"
    start = main.index(opening) + len(opening)
    end = main.index("</section>", start)
    body = ("<p style='ps-0' dir='rtl'><c style='cs-0' lang='tl-0'></c></p>"
            "<p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>.</c></p>")
    entries["main.xml"] = (main[:start] + body + main[end:]).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def first_paragraph(path):
    """The first paragraph's characters, each with whether its face is bold."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    bold = {}
    for overrides in root.iter("character-overrides"):
        face = overrides.find("main-font/font-face")
        bold[overrides.get("ref")] = face is not None and "Bold" in (face.text or "")
    paragraph = next(root.find(".//document-text").iter("p"))
    return [(ch, bold.get(run.get("over"), False)) for run in paragraph.iter("c") for ch in "".join(run.itertext())]


def changed_band(before, after):
    """The topmost stretch of rows that differ between two screens, and the
    columns that differ in it."""
    difference = ImageChops.difference(before, after).convert("L").point(lambda v: 255 if v > 40 else 0)
    width, height = difference.size
    pixels = difference.load()
    rows = [y for y in range(height) if any(pixels[x, y] for x in range(0, width, 1))]
    if not rows:
        return None
    top = bottom = rows[0]
    for y in rows[1:]:
        if y > bottom + 8:
            break
        bottom = y
    box = difference.crop((0, top, width, bottom + 1)).getbbox()
    return box[0], top, box[2], bottom + 1


def ink_columns(shot, box):
    pixels = shot.load()
    return [x for x in range(box[0], box[2])
            if any(max(pixels[x, y]) < INK for y in range(box[1], box[3]))]


def two_words(shot, box):
    """The column ranges of the two words on the line, right one first: the
    widest stretch of columns without ink parts them."""
    columns = ink_columns(shot, box)
    gaps = [(columns[i + 1] - columns[i], i) for i in range(len(columns) - 1)]
    _, at = max(gaps)
    left = (columns[0], columns[at] + 1)
    right = (columns[at + 1], columns[-1] + 1)
    return right, left


def set_layout(name):
    subprocess.run(["setxkbmap", name], check=True)
    # Let the program hear of the new keymap before the next key.
    time.sleep(0.5)


class ArabicJoiningTest(window.ManagedWindowTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        set_layout("us")
        window.remember_us_keycodes()

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.document = os.path.join(self.dir, "Joining.tarsin")
        make_document(self.document)
        window.hide_palettes(self.home)
        self.run_ = window.Tarsin(self.document, self.home)

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        self.run_.close()
        super().tearDown()

    def type_word(self):
        """Types the word on the Arabic layout, pressing by their codes the
        keys that carry beh, yeh and teh there (f, d and j on the US one)."""
        set_layout("ara")
        window.press_keycodes(self.run_, "fdj", pause=0.15)
        set_layout("us")
        return self.run_.wait_until_still()

    def save(self):
        window.save_by_key(self.run_, self.document)
        return first_paragraph(self.document)

    def test_a_bold_last_letter_keeps_the_joined_shape_of_its_word(self):
        # The caret waits in the second paragraph while the screens are
        # taken, away from the words.
        empty = self.run_.key("ctrl+End")
        self.run_.key("ctrl+Home")
        self.type_word()
        self.run_.key("space")
        self.type_word()
        plain = self.run_.key("ctrl+End")
        band = changed_band(empty, plain)
        self.assertIsNotNone(band, "typing the words drew nothing")
        self.run_.key("ctrl+Home", "End", "shift+Right", "ctrl+b")
        bold = self.run_.key("ctrl+End")

        saved = self.save()
        self.assertEqual("".join(ch for ch, _ in saved), WORD + " " + WORD)
        self.assertEqual([b for _, b in saved], [False] * (2 * len(WORD)) + [True],
                         "only the last teh is bold")

        # Both words plain first: they are drawn alike.
        first, second = two_words(plain, band)
        self.assertLessEqual(abs((first[1] - first[0]) - (second[1] - second[0])), 1,
                             f"the plain words differ in width: {first}, {second}")
        # The second word (on the left) with its teh bold: beh and yeh, the
        # word's right part, are drawn as in the plain word.
        first, second = two_words(bold, band)
        share = ((first[1] - first[0]) * 2) // 5
        pixels = bold.load()
        differing = 0
        for dx in range(1, share + 1):
            for y in range(band[1], band[3]):
                a = max(pixels[first[1] - dx, y]) < INK
                b = max(pixels[second[1] - dx, y]) < INK
                differing += a != b
        self.assertLess(differing, share * (band[3] - band[1]) // 20,
                        f"beh and yeh before the bold teh differ in {differing} pixels from the plain word's")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
