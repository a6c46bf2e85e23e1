#!/usr/bin/python3
"""The Bibliography menu's Unscan Document and Scan Document under a real
X server, as a person works, checked after every step by the saved package
and by pdftotext of tarsin-preview's PDF: a reference of the notes fixture
inserted from the bibliography window is formatted through pandoc with the
bibliography; Unscan Document (Alt+B, U) gives back the temporary citation
and takes the bibliography away, one undo step (undone and redone); a
second reference inserted afterwards leaves both citations temporary, also
once the document is saved and opened again; Scan
Document (Alt+B, C) formats them and makes the bibliography again, one undo
step that leaves the second citation in. Text typed between curly brackets
becomes a citation by Convert Text to Citations (Alt+B, V and the first
pair), and formatted; one undo gives back the typed text, formatting
and all, and redo brings both back. With the program's pandoc held back until the
test lets it go, Control+Z while the inserted citation is being formatted
takes it out, the late answer does not land, and Control+Shift+Z brings it
back formatted; Control+Z while Scan Document is being answered takes back
the scan (not the unscan before it), its late answer does not land, and
Control+Shift+Z scans again. With a page section break (Control+Shift+Enter) between
two citations, each page range gets a bibliography of what it cites and
the whole document one at the end; Alt+B, W and Alt+B, P switch the whole
one and then the ranges' off, each one undo step. Skipped when pandoc or
the CSL styles are missing.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import sys
import tempfile
import time
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_citation_windows_test as citations  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

TEMPORARY = "#smith2001"
FORMATTED = ["Smith &amp; Doe, 2001", "Lines of the Levant"]
SECOND, SECOND_TITLE = "#haddad2010", "تاريخ الطباعة العربية"


class ScanSession(citations.CitationSession):
    """What the scan sessions check after their steps."""

    def bibliography_menu(self, mnemonic):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+b")
        xdotool("key", "--clearmodifiers", mnemonic)

    def formatted(self):
        self.saved_holding([TEMPORARY] + FORMATTED)
        text = self.page_text()
        # With the second citation before it, bidi may part its bracket.
        self.assertIn("Smith & Doe, 2001)", text)
        self.assertIn("Lines of the Levant", text)

    def temporary(self):
        self.saved_holding([TEMPORARY], FORMATTED)
        text = self.page_text()
        self.assertIn("Smith, 2001", text)
        self.assertNotIn("Smith & Doe", text)
        self.assertNotIn("Lines of the Levant", text)

    def stays_temporary(self, seconds):
        """The background formatting has seconds to undo the unscan, saved
        twice a second; it never does."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            window.save_by_key(self.run_, self.document)
            xml = citations.saved_xml(self.document)
            self.assertFalse(any(t in xml for t in FORMATTED + [SECOND_TITLE]),
                             "the citations were formatted again after the unscan")
            time.sleep(0.5)


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(citations.STYLE),
                     "pandoc or the CSL styles are not installed")
class CitationScanTest(ScanSession):
    def test_unscan_gives_back_the_temporary_citation_and_scan_formats_it_again(self):
        run = self.run_
        self.insert_found_reference("Levant")
        self.formatted()

        self.bibliography_menu("u")
        self.temporary()
        # One undo step each way.
        run.key("ctrl+z")
        self.formatted()
        run.key("ctrl+shift+z")
        self.temporary()

        # A second reference inserted afterwards, at the very start: the
        # citations are not formatted behind the person's back.
        run.key("ctrl+Home")
        self.palette()
        xdotool("type", "--delay", "30", "haddad")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, citations.PALETTE), "Return left the bibliography window")
        self.saved_holding([SECOND])
        self.stays_temporary(4)
        # Saved and opened again, the document keeps them temporary.
        self.run_.close()
        self.run_ = run = window.Tarsin(self.document, self.home)
        self.stays_temporary(4)

        self.bibliography_menu("c")
        self.formatted()
        self.saved_holding([SECOND, SECOND_TITLE])
        # The scan is one step of its own: its undo leaves the second
        # citation in, temporary.
        run.key("ctrl+z")
        self.temporary()
        self.saved_holding([SECOND], [SECOND_TITLE])
        run.key("ctrl+shift+z")
        self.formatted()

    def bibliographies(self, expected):
        """Saves until the main text's two page ranges hold the titles as
        often as expected: (Smith's in the first, in the second, Haddad's in
        the first, in the second)."""
        seen = None
        deadline = time.monotonic() + window.PATIENCE
        while time.monotonic() < deadline:
            window.save_by_key(self.run_, self.document)
            text = ElementTree.fromstring(window.main_xml(self.document)).find(".//document-text")
            ranges = ["".join(r.itertext()) for r in text.findall("page-range")]
            seen = [len(ranges)]
            if len(ranges) == 2:
                seen = (ranges[0].count(FORMATTED[1]), ranges[1].count(FORMATTED[1]),
                        ranges[0].count(SECOND_TITLE), ranges[1].count(SECOND_TITLE))
                if seen == expected:
                    return
            time.sleep(0.5)
        self.fail(f"the bibliographies showed {seen}, not {expected}")

    def test_each_page_range_gets_a_bibliography_of_what_it_cites(self):
        run = self.run_
        # Haddad cited, then a page section break put before it, and Smith
        # cited in a new first paragraph: one citation in each range.
        self.insert_found_reference("haddad")
        self.saved_holding([SECOND, SECOND_TITLE])
        run.key("ctrl+Home", "ctrl+shift+KP_Enter")
        self.insert_found_reference("Levant")
        # The sample keeps all three switches on: each range's own, and the
        # whole document's at the end.
        self.bibliographies((1, 1, 0, 2))
        self.bibliography_menu("w")
        self.bibliographies((1, 0, 0, 1))
        self.bibliography_menu("p")
        self.bibliographies((0, 1, 0, 1))
        # Each switch is one step, its bibliographies with it.
        run.key("ctrl+z")
        self.bibliographies((1, 0, 0, 1))
        run.key("ctrl+z")
        self.bibliographies((1, 1, 0, 2))
        text = self.page_text()
        self.assertEqual(text.count("Lines of the Levant"), 2)

    def test_text_typed_between_delimiters_becomes_a_citation(self):
        run = self.run_
        typed = "{Smith, 2001}"
        run.key("ctrl+Home", "Return", "Up")
        xdotool("type", "--delay", "30", typed + " said so")
        window.save_by_key(run, self.document)
        self.assertTrue(window.main_text(self.document).startswith(typed))
        # Alt+B, V opens the submenu of delimiters; its first item is { }.
        self.bibliography_menu("v")
        xdotool("key", "--clearmodifiers", "Return")
        self.formatted()
        self.assertNotIn(typed, window.main_text(self.document))
        self.assertIn(" said so", window.main_text(self.document))

        # The formatting in the background belongs to the conversion: one
        # undo gives back the typed text, and no new run formats it again;
        # the next undo takes back the typing; redo brings both back.
        run.key("ctrl+z")
        self.saved_holding([typed], [TEMPORARY] + FORMATTED)
        self.assertTrue(window.main_text(self.document).startswith(typed + " said so"))
        run.key("ctrl+z")
        self.saved_holding([], [typed])
        run.key("ctrl+shift+z", "ctrl+shift+z")
        self.formatted()
        self.assertNotIn(typed, window.main_text(self.document))


HELD_PANDOC = """#!/bin/sh
# pandoc held back until the test opens the gate.
echo $$ > "{folder}/started"
while [ ! -e "{folder}/gate" ]; do sleep 0.05; done
"{pandoc}" "$@"
status=$?
touch "{folder}/answered"
exit $status
"""


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(citations.STYLE),
                     "pandoc or the CSL styles are not installed")
class HeldFormattingTest(ScanSession):
    """The program's pandoc (found on its PATH) waits for a gate the test
    opens, so that the person's Control+Z comes while the citation is being
    formatted."""

    def setUp(self):
        self.held = tempfile.TemporaryDirectory()
        program = os.path.join(self.held.name, "pandoc")
        with open(program, "w", encoding="utf-8") as f:
            f.write(HELD_PANDOC.format(folder=self.held.name, pandoc=shutil.which("pandoc")))
        os.chmod(program, 0o755)
        path = os.environ["PATH"]
        os.environ["PATH"] = self.held.name + os.pathsep + path
        try:
            super().setUp()
        finally:
            os.environ["PATH"] = path

    def tearDown(self):
        open(os.path.join(self.held.name, "gate"), "w").close()
        super().tearDown()
        self.held.cleanup()

    def held_file(self, name):
        return os.path.exists(os.path.join(self.held.name, name))

    def let_through_once(self):
        """Opens the gate for the run waiting at it, and closes it again
        once that run answered."""
        window.wait_for(lambda: self.held_file("started"), "the formatting run")
        open(os.path.join(self.held.name, "gate"), "w").close()
        window.wait_for(lambda: self.held_file("answered"), "the formatting run's answer")
        for name in ("gate", "started", "answered"):
            os.remove(os.path.join(self.held.name, name))

    def held_run_over(self):
        """The held pandoc answered, or the program stopped it at its time
        limit (a loaded machine may take that long over the save): either
        way no answer for the text taken back is on its way."""
        if self.held_file("answered"):
            return True
        with open(os.path.join(self.held.name, "started"), encoding="utf-8") as f:
            pid = int(f.read().strip() or 0)
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return True
        return False

    def test_an_undo_while_formatting_then_redo_formats_the_citation(self):
        run = self.run_
        self.insert_found_reference("Levant")
        window.wait_for(lambda: self.held_file("started"), "the formatting run")
        run.key("ctrl+z")
        window.save_by_key(run, self.document)
        self.assertNotIn(TEMPORARY, citations.saved_xml(self.document))
        self.assertTrue(window.main_text(self.document).startswith("Levant"))

        # The answer comes for the text taken back: it does not land.
        open(os.path.join(self.held.name, "gate"), "w").close()
        window.wait_for(self.held_run_over, "the held run's answer")
        self.saved_holding(["Levant"], [TEMPORARY] + FORMATTED)

        # The redo brings the citation back, and it is formatted.
        run.key("ctrl+shift+z")
        self.formatted()
        self.assertFalse(window.main_text(self.document).startswith("Levant"))
        # One step each way, formatting and all.
        run.key("ctrl+z")
        self.saved_holding(["Levant"], [TEMPORARY] + FORMATTED)
        run.key("ctrl+shift+z")
        self.formatted()

    def test_an_undo_while_scanning_takes_back_the_scan_and_redo_scans_again(self):
        run = self.run_
        self.insert_found_reference("Levant")
        self.let_through_once()
        self.formatted()
        self.bibliography_menu("u")
        self.temporary()
        # A second reference after the unscan stays temporary; the scan's
        # batch is then one pandoc has not formatted before.
        run.key("ctrl+Home")
        self.palette()
        xdotool("type", "--delay", "30", "haddad")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, citations.PALETTE), "Return left the bibliography window")
        self.saved_holding([SECOND])

        self.bibliography_menu("c")
        window.wait_for(lambda: self.held_file("started"), "the scan's run")
        # The scan is the newest step: the undo takes it back, and leaves
        # the reference inserted before it.
        run.key("ctrl+z")
        self.temporary()
        self.saved_holding([SECOND], [SECOND_TITLE])
        open(os.path.join(self.held.name, "gate"), "w").close()
        window.wait_for(self.held_run_over, "the held run's answer")
        self.temporary()
        self.saved_holding([SECOND], [SECOND_TITLE])

        # The redo scans again (the gate stays open now).
        run.key("ctrl+shift+z")
        self.formatted()
        self.saved_holding([SECOND, SECOND_TITLE])
        # Asked and answered, the scan is one step each way.
        run.key("ctrl+z")
        self.temporary()
        self.saved_holding([SECOND], [SECOND_TITLE])
        run.key("ctrl+shift+z")
        self.formatted()

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, citations.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
