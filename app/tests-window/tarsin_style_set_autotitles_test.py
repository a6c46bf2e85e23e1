#!/usr/bin/python3
"""A document takes a style set whose autotitle style of the same name
spells its chapters out ("Chapter 1. English") and holds the sections'
stream under another identification, as a person meets it under a real X
server: the set is picked in the bottom bar's pop-up, "the new set's style
of the same name" clicked in the question how to match the styles and
answered by Return. The sheet that asks where the sections' autotitles go
reads on the accessibility bus with its message, the stream and the
proposed target; Escape there keeps the document's own set and autotitles
(judged by the saved package). Asked again, the pop-up is opened by the
pointer and another stream taken by the keys; after OK the saved package
names the new set and holds every heading in the chosen stream, and the
pages read (pdftotext of the preview's PDF) show the spelled-out chapters,
on the contents page too, in the contents' own form; Control+Z then gives
the headings and the contents their old words.

The style-set editor's save of the document's own set goes the same way:
the section level deleted in its autotitle style's editor, Save and Save,
and the sheet asks where the sections' autotitles go; moved to the
chapters, the headings and the contents page number them as chapters.

The library's set is made in the test's folder before the program starts:
the sample's own styles with the sample's autotitle style changed.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py; the
accessibility bus comes as in tarsin_accessibility_test.py.
"""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_autotitle_configuration_test as configuration  # noqa: E402
import tarsin_sheets_test as sheets  # noqa: E402
import tarsin_style_set_switch_test as switch  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

LIBRARY_SET = ("Chapters Spelled Out", "VXSS-6d0c1f2e-5a7b-4c39-9e41-0c4a7e1b2d35")
# The match-styles question's second row, from its bottom left corner.
SAME_NAME_ROW = (20, 90, 420, 22)
# The reassignment sheet with one row, and its pop-up.
REASSIGN_SIZE = (520, 142)
TARGET_POPUP = (250, 60, 250, 26)
REASSIGN_TITLE = "Deleted Auto-Title Streams"
SPELLED_CHAPTER = ("<main-format><elements>"
                   "<element><type>free-text</type><text>Chapter </text><specifier value='0'/></element>"
                   "<element><type>curr-level</type><specifier value='0'/></element>"
                   "<element><type>free-text</type><text>. </text><specifier value='0'/></element>"
                   "<element><type>title</type><specifier value='0'/></element>"
                   "</elements></main-format>")
SPELLED_CONTENTS = ("<toc-format><elements>"
                    "<element><type>free-text</type><text>Chapter </text><specifier value='0'/></element>"
                    "<element><type>curr-level</type><specifier value='0'/></element>"
                    "<element><type>free-text</type><text>: </text><specifier value='0'/></element>"
                    "<element><type>title</type><specifier value='0'/></element>"
                    "<element><type>tab</type><specifier value='0'/></element>"
                    "<element><type>page-number</type><specifier value='0'/></element>"
                    "</elements></toc-format>")
# The second stream (the sections) in the autotitle style's editor and its
# Delete: the configuration sheet's controls, 40 points higher.
EDITOR_SECOND_ROW = (20, 404, 230, 18)
EDITOR_DELETE = (20, 96, 112, 24)


def write_library_set(sample, library):
    """A style-set package in the library: the sample's own styles, its
    autotitle style (which its set lacks) among them, the chapters' main
    format spelled out and the sections' stream identified as
    "subsection"."""
    with zipfile.ZipFile(sample) as package:
        xml = package.read("main.xml").decode("utf-8")
    pooled = xml[xml.index("<pooled-objects>"):xml.index("</pooled-objects>") + len("</pooled-objects>")]
    start = pooled.index("<autotitle-style ref='ats-0'>")
    end = pooled.index("</autotitle-style>", start) + len("</autotitle-style>")
    style = pooled[start:end].replace("<identification>section</identification>",
                                      "<identification>subsection</identification>")
    chapter = style.index("<identification>chapter</identification><attributes>")
    main = style.index("<main-format>", chapter)
    style = style[:main] + SPELLED_CHAPTER + style[style.index("</main-format>", main) + len("</main-format>"):]
    contents = style.index("<toc-format>", chapter)
    style = style[:contents] + SPELLED_CONTENTS + style[style.index("</toc-format>", contents) + len("</toc-format>"):]
    pooled = pooled[:start] + style + pooled[end:]
    name, identifier = LIBRARY_SET
    own = xml[xml.index("<style-set>") + len("<style-set>"):xml.index("</style-set>")]
    own = re.sub(r"<name>.*?</name>", f"<name>{name}</name>", own, count=1)
    own = re.sub(r"<unique-id>.*?</unique-id>", f"<unique-id>{identifier}</unique-id>", own, count=1)
    own = re.sub(r"<autotitle-styles>.*?</autotitle-styles>", "<autotitle-styles><style>ats-0</style></autotitle-styles>", own)
    head = re.sub(r" style-set-id='[^']*'", "", xml[:xml.index("<pooled-objects>")])
    folder = os.path.join(library, f"{identifier}.styleset")
    os.makedirs(folder)
    with open(os.path.join(folder, "main.xml"), "w", encoding="utf-8") as f:
        f.write(f"{head}{pooled}<root>{own}</root></archive>")


def own_set_holding_its_autotitle_style(path):
    """Rewrites the package so that its own set lists the autotitle style
    its headings use (the sample's set lists the default one), which the
    style-sets window then shows and edits."""
    with zipfile.ZipFile(path) as package:
        entries = [(info, package.read(info)) for info in package.infolist()]
    with zipfile.ZipFile(path, "w") as package:
        for info, data in entries:
            if info.filename == "main.xml":
                xml = data.decode("utf-8")
                start, end = xml.index("<style-set>"), xml.index("</style-set>")
                own = re.sub(r"<autotitle-styles>.*?</autotitle-styles>",
                             "<autotitle-styles><style>ats-0</style></autotitle-styles>", xml[start:end])
                data = (xml[:start] + own + xml[end:]).encode("utf-8")
            package.writestr(info, data)


def contents_lines(test, path):
    """The lines of the contents page (the first page, after the title) as
    pdftotext reads the preview's PDF of the package."""
    first = window.preview_pdf_text(path, test.dir).split("\x0c", 1)[0]
    return [line.strip() for line in first.splitlines() if line.strip()]


def autotitles(path):
    """The stream and run length of each autotitle of a saved package's
    main text, in order."""
    root = ElementTree.fromstring(window.main_xml(path))
    return [(a.get("stream-identification"), int(a.get("model-string-length")))
            for a in root.find(".//document-text").iter("autotitle")]


class StyleSetAutotitlesTest(window.FolderTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        write_library_set(window.sample_path(),
                          os.path.join(self.dir, "data", "tarsin", "Library", "Style Sets", "version.8"))
        self.document = window.sample_copy(self.dir, "Titles.tarsin")
        self.text = window.main_text(self.document)
        self.titles = autotitles(self.document)
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))
        self.app = access.application_of(self.run_.process.pid)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def reassignment_sheet(self):
        # A window of the program's own reads as a filler named by its title.
        return next((n for n in sheets.children(self.app)
                     if n.name == REASSIGN_TITLE and n.getState().contains(pyatspi.STATE_SHOWING)), None)

    def switch_to_the_library_set(self):
        """Picks the library's set, takes the new set's styles of the same
        name, and answers the reassignment sheet's node and corner."""
        _, corner = switch.pick_the_library_set(self.run_)
        window.click_in_window(corner, switch.SHEET_SIZE, SAME_NAME_ROW, pause=0)
        xdotool("key", "--clearmodifiers", "Return")
        sheet = window.wait_for(self.reassignment_sheet, "the sheet asking where the sections' autotitles go")
        found, corner = window.dialog_of_size(self.run_, REASSIGN_SIZE)
        self.assertIsNotNone(found, "the reassignment sheet has no window of its size")
        return sheet, corner

    @staticmethod
    def target(sheet):
        popup = sheets.find(sheet, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX)
        return popup.name, popup.queryText().getText(0, -1)

    def closed(self):
        window.wait_for(lambda: self.reassignment_sheet() is None, "the reassignment sheet to close")

    def test_a_stream_the_new_sets_autotitle_style_lacks_is_asked_about_and_the_answer_is_saved(self):
        self.assertEqual([s for s, _ in self.titles if s == "chapter"], ["chapter"] * 3, self.titles)
        self.assertIn("section", {s for s, _ in self.titles})

        sheet, _ = self.switch_to_the_library_set()
        labels = [n.name for n in sheets.children(sheets.children(sheet)[0]) if n.getRole() == pyatspi.ROLE_LABEL]
        self.assertEqual(labels, ["Auto-titles in the text belong to streams that are no longer there. "
                                  "Where should they go?", "Section (section)"])
        # Proposed: the new stream of the same name.
        self.assertEqual(self.target(sheet), ("Section", "Section (subsection)"))
        xdotool("key", "--clearmodifiers", "Escape")
        self.closed()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(switch.saved_style_set(self.document), switch.OWN_SET)
        self.assertEqual(autotitles(self.document), self.titles)
        self.assertEqual(window.main_text(self.document), self.text)
        contents = contents_lines(self, self.document)
        for entry in ("1 English", "1.1 A table", "1.2 A picture"):
            self.assertTrue(any(line.startswith(entry) for line in contents), (entry, contents))

        sheet, corner = self.switch_to_the_library_set()
        menu = window.click_in_window(corner, REASSIGN_SIZE, TARGET_POPUP, opens=True)
        # The menu opens on the proposal; the stream above it is the chapters'.
        xdotool("key", "--clearmodifiers", "Up", "Return")
        window.windows_gone({menu}, "the targets' menu to close")
        window.wait_for(lambda: self.target(sheet)[1] == "Chapter (chapter)", "the chapters' stream chosen")
        found, _ = window.window_and_corner_of_size(self.run_, REASSIGN_SIZE)
        window.wait_for_keyboard(found, "the keyboard back in the sheet")
        xdotool("key", "--clearmodifiers", "Return")
        self.closed()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(switch.saved_style_set(self.document), LIBRARY_SET)
        after = autotitles(self.document)
        self.assertEqual([s for s, _ in after], ["chapter"] * len(self.titles), after)
        # The spelled-out format writes a longer run than "1 " did.
        self.assertGreater(after[0][1], self.titles[0][1])
        pages = window.preview_pdf_text(self.document, self.dir)
        for heading in ("Chapter 1. English", "Chapter 2. A table", "Chapter 3. A picture"):
            self.assertIn(heading, pages)
        # The contents page lists every heading as the chapter it is now.
        listed = contents_lines(self, self.document)
        for entry in ("Chapter 1: English", "Chapter 2: A table", "Chapter 3: A picture"):
            self.assertTrue(any(line.startswith(entry) for line in listed), (entry, listed))
        self.assertFalse(any(line.startswith("1.1 ") for line in listed), listed)

        # One undo: the document's own set, the headings and the contents
        # as they were.
        self.run_.key("ctrl+z")
        window.save_by_key(self.run_, self.document)
        self.assertEqual(switch.saved_style_set(self.document), switch.OWN_SET)
        self.assertEqual(autotitles(self.document), self.titles)
        self.assertEqual(window.main_text(self.document), self.text)
        self.assertEqual(contents_lines(self, self.document), contents)

    def test_the_style_set_editors_save_of_a_deleted_level_asks_and_retitles_the_contents(self):
        self.run_.close()
        own_set_holding_its_autotitle_style(self.document)
        self.titles = autotitles(self.document)
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))
        self.app = access.application_of(self.run_.process.pid)
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        found, sets = window.dialog_of_size(self.run_, configuration.STYLE_SETS_SIZE)
        self.assertIsNotNone(found, "Edit > Edit Style Sets showed no window")
        window.click_in_window(sets, configuration.STYLE_SETS_SIZE, configuration.FIRST_AUTOTITLE_STYLE)
        window.click_in_window(sets, configuration.STYLE_SETS_SIZE, configuration.EDIT_AUTOTITLE_STYLE, pause=0)
        editor, corner = window.dialog_of_size(self.run_, configuration.EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit on the autotitle style opened no editor")
        window.click_in_window(corner, configuration.EDITOR_SIZE, EDITOR_SECOND_ROW)
        window.click_in_window(corner, configuration.EDITOR_SIZE, EDITOR_DELETE)
        window.click_in_window(corner, configuration.EDITOR_SIZE, configuration.EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, configuration.EDITOR_SIZE), "Save left the editor open")
        window.click_in_window(sets, configuration.STYLE_SETS_SIZE, configuration.STYLE_SETS_SAVE, pause=0)
        sheet = window.wait_for(self.reassignment_sheet, "the sheet asking where the sections' autotitles go")
        labels = [n.name for n in sheets.children(sheets.children(sheet)[0]) if n.getRole() == pyatspi.ROLE_LABEL]
        self.assertEqual(labels[1:], ["Section (section)"])
        found, dialog = window.window_and_corner_of_size(self.run_, REASSIGN_SIZE)
        self.assertIsNotNone(found, "the reassignment sheet has no window of its size")
        # Its menu: "Delete Auto-Title", a separator, then the streams; the
        # chapters' is the first of them.
        menu = window.click_in_window(dialog, REASSIGN_SIZE, TARGET_POPUP, opens=True)
        xdotool("key", "--clearmodifiers", "Home", "Down", "Return")
        window.windows_gone({menu}, "the targets' menu to close")
        window.wait_for(lambda: self.target(sheet)[1] == "Chapter (chapter)", "the chapters' stream chosen")
        window.wait_for_keyboard(found, "the keyboard back in the sheet")
        xdotool("key", "--clearmodifiers", "Return")
        self.closed()
        self.assertTrue(window.window_of_size_gone(self.run_, configuration.STYLE_SETS_SIZE),
                        "Save left the style sets open")
        self.run_.wait_until_still()

        window.save_by_key(self.run_, self.document)
        self.assertEqual(switch.saved_style_set(self.document), switch.OWN_SET)
        after = autotitles(self.document)
        self.assertEqual([s for s, _ in after], ["chapter"] * len(self.titles), after)
        pages = window.preview_pdf_text(self.document, self.dir)
        listed = contents_lines(self, self.document)
        for entry in ("2 A table", "3 A picture"):
            self.assertIn(entry, pages.split("\x0c", 1)[1])
            self.assertTrue(any(line.startswith(entry) for line in listed), (entry, listed))
        self.assertFalse(any(line.startswith("1.1 ") for line in listed), listed)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
