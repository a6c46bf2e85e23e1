#!/usr/bin/python3
"""Verifying a citation in its edit panel, under a real X server with a
window manager, as a person works, read over the accessibility bus after
every step: a reference inserted from the bibliography window, its edit
panel opened from the window's list of citations; a key typed in place of
the text is not verified ("Verify Citation"); the verify button, reached
from the field by Tab (read as a focused push button of that name) and
pressed by Space, puts the library's verified text in the field and turns
into "Citation Verified"; an edit of the text (even one typed and taken
back) turns it back, and a second press, by Return, verifies it again; OK
saves the citation with its reference record. A key the library lacks,
verified by the pointer and saved, has no record. A key the library lacks
in text converted to a citation is told once by the background formatting,
and as a scan problem each time Bibliography > Scan Document is asked.
Skipped when pandoc or the CSL styles are missing.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import shutil
import sys
import time
import unittest
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_citation_windows_test as citations  # noqa: E402
import tarsin_list_style_editor_access_test as access  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

EDIT_PANEL = citations.EDIT_PANEL
# The verify button beside the temporary citation (x, y from the bottom, w, h).
VERIFY = (344, 192, 116, 24)
FIELD = "Temporary citation"


def saved_citations(path):
    """The package's citations: (temporary text, the reference record's
    file or None), and the text of every record file by name."""
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("main.xml"))
        records = {name: package.read(name).decode("utf-8", "replace")
                   for name in package.namelist() if name != "main.xml" and name.endswith(".xml")}
    found = []
    for node in root.iter():
        temp = node.find("temp-citation")
        if temp is None:
            continue
        record = node.find("reference-record")
        found.append(("".join(temp.itertext()).strip(), None if record is None else "".join(record.itertext()).strip()))
    return found, records


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(citations.STYLE),
                     "pandoc or the CSL styles are not installed")
class CitationVerifyTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        home = os.path.join(self.dir, "home")
        library = os.path.join(self.dir, "refs.bib")
        shutil.copy(os.path.join(window.SOURCE, "libraries/tests/fixtures/references/notes.bib"), library)
        citations.choose_library(home, library)
        self.document = window.sample_copy(self.dir)
        self.run_ = window.Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def panel_reads(self, text, button):
        """Waits until the panel's field holds the text and its verify button
        is named so (the name says its state)."""
        nodes = {}
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            nodes = access.named_nodes(bus.application_of(self.run_.process.pid))
            field = nodes.get(FIELD)
            try:
                shown = access.field_text(field) if field is not None else None
            except Exception:
                shown = None
            if shown == text and button in nodes:
                return
            bus.pump(0.3)
        self.fail(f"the panel never read {text!r} with the button {button!r}: the field read "
                  f"{shown!r}, the buttons {[n for n in nodes if 'Verif' in n]}")

    def tab_to_field(self, limit=12):
        """Tab until the panel's field reads as focused on the bus."""
        def field_focused():
            field = access.named_nodes(bus.application_of(self.run_.process.pid)).get(FIELD)
            try:
                return field is not None and field.getState().contains(pyatspi.STATE_FOCUSED)
            except Exception:
                return False
        for _ in range(limit):
            heard = bus.Heard("object:state-changed:focused")
            try:
                xdotool("key", "--clearmodifiers", "Tab")
                # Each press moves the focus somewhere: judged once it came.
                self.assertTrue(heard.wait_for(lambda e: e.detail1 == 1), "Tab moved the focus nowhere")
            finally:
                heard.close()
            if field_focused():
                return
        self.fail(f"Tab did not come round to the field in {limit} presses")

    def tab_to_verify_button(self, name):
        """Tab from the field: the verify button takes the focus, heard on
        the bus as a push button of that name."""
        heard = bus.Heard("object:state-changed:focused")
        try:
            xdotool("key", "--clearmodifiers", "Tab")
            got = heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None and e.source.name == name)
            self.assertTrue(got, f"Tab did not take the focus to {name!r}: heard "
                                 f"{[(e.source.getRoleName(), e.source.name) for e in heard.events if e.source]}")
            button = got[-1].source
            self.assertEqual(button.getRole(), pyatspi.ROLE_PUSH_BUTTON)
            self.assertTrue(button.getState().contains(pyatspi.STATE_FOCUSED))
        finally:
            heard.close()

    def open_panel(self):
        """The edit panel of the list's first citation, its text selected."""
        found, corner = self.run_palette()
        window.click_in_window(corner, citations.PALETTE, citations.FIRST_CITATION_ROW)
        window.click_in_window(corner, citations.PALETTE, citations.EDIT_CITATION)
        self.assertTrue(window.window_of_size_gone(self.run_, citations.PALETTE),
                        "Edit Citation left the bibliography window")
        panel, corner = window.dialog_of_size(self.run_, EDIT_PANEL)
        self.assertIsNotNone(panel, "Edit Citation opened no panel")
        return corner

    def run_palette(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+shift+b")
        found, corner = window.dialog_of_size(self.run_, citations.PALETTE)
        self.assertIsNotNone(found, "Control+Shift+B opened no bibliography window")
        return found, corner

    def saved_until(self, check, what):
        deadline = time.monotonic() + window.PATIENCE
        found = None
        while time.monotonic() < deadline:
            window.save_by_key(self.run_, self.document)
            found = saved_citations(self.document)
            if check(*found):
                return found
            time.sleep(0.5)
        self.fail(f"the saved package never held {what}: {found[0] if found else None}")

    def test_verify_puts_the_verified_text_in_the_field_and_ok_saves_its_record(self):
        run = self.run_
        # A reference at the very start, found by its key.
        run.key("ctrl+Home")
        self.run_palette()
        xdotool("type", "--delay", "30", "haddad")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, citations.PALETTE), "Return left the bibliography window")
        self.saved_until(lambda cited, records: any("#haddad2010" in t for t, _ in cited), "the inserted citation")

        self.open_panel()
        self.panel_reads("حداد, 2010 #haddad2010", "Citation Verified")
        # A key typed in place of the text: not verified yet.
        xdotool("type", "--delay", "30", "smith2001")
        self.panel_reads("smith2001", "Verify Citation")
        # By the keys alone: Tab to the button, Space presses it.
        self.tab_to_verify_button("Verify Citation")
        xdotool("key", "--clearmodifiers", "space")
        self.panel_reads("Smith, 2001 #smith2001", "Citation Verified")
        # Typed and taken back: the record went with the first change. Tab
        # goes on round the check boxes and buttons back to the field.
        self.tab_to_field()
        xdotool("key", "--clearmodifiers", "End", "x")
        self.panel_reads("Smith, 2001 #smith2001x", "Verify Citation")
        xdotool("key", "--clearmodifiers", "BackSpace")
        self.panel_reads("Smith, 2001 #smith2001", "Verify Citation")
        # Return on the button presses it; once verified the button is off,
        # and Return is the panel's OK again.
        self.tab_to_verify_button("Verify Citation")
        xdotool("key", "--clearmodifiers", "Return")
        self.panel_reads("Smith, 2001 #smith2001", "Citation Verified")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, EDIT_PANEL), "Return left the edit panel")

        def has_record(cited, records):
            refs = [r for t, r in cited if t == "Smith, 2001 #smith2001"]
            return (len(refs) == 1 and refs[0] is not None
                    and any(refs[0] in name and "<rec-number>smith2001</rec-number>" in text
                            for name, text in records.items()))
        self.saved_until(has_record, "the verified citation with its record")

        # A key the library lacks: verified, still no record, and none saved.
        corner = self.open_panel()
        self.panel_reads("Smith, 2001 #smith2001", "Citation Verified")
        xdotool("type", "--delay", "30", "nobody1900")
        self.panel_reads("nobody1900", "Verify Citation")
        window.click_in_window(corner, EDIT_PANEL, VERIFY, pause=0)
        access_nodes = bus.pump_until(lambda: "Not found in the reference library: nobody1900." in
                                      access.named_nodes(bus.application_of(run.process.pid)))
        self.assertTrue(access_nodes, "the panel did not say which key the library lacks")
        self.panel_reads("nobody1900", "Verify Citation")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, EDIT_PANEL), "Return left the edit panel")
        self.saved_until(lambda cited, records: ("nobody1900", None) in cited
                         and not any("#smith2001" in t for t, _ in cited), "the unknown key without a record")

    def answer_alert(self, title, text):
        """Waits until an alert of the program with the title says the text
        on the bus, then Return answers it and it goes."""
        pid = self.run_.process.pid

        def said():
            nodes = access.named_nodes(bus.application_of(pid))
            return title in nodes and text in nodes
        self.assertTrue(bus.pump_until(said), f"no alert {title!r} said {text!r}")
        alert = window.wait_for(lambda: next((w for w in window.program_windows(pid) if w != self.run_.window), None),
                                f"the window of the alert saying {text!r}")
        xdotool("windowfocus", "--sync", alert)
        window.wait_for_keyboard(alert, "the keyboard in the alert")
        xdotool("key", "Return")
        window.windows_gone([alert], "the alert to go with Return")

    def test_a_scan_asked_for_says_each_time_which_citations_the_library_lacks(self):
        run = self.run_
        run.key("ctrl+Home", "Return", "Up")
        xdotool("type", "--delay", "30", "{nobody1900} said so")
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+b")
        xdotool("key", "--clearmodifiers", "v")
        xdotool("key", "--clearmodifiers", "Return")
        # The background formatting tells it once.
        self.answer_alert("Citations", "Not found in the reference library: nobody1900.")
        # Bibliography > Scan Document warns every time it is asked.
        for _ in range(2):
            xdotool("windowfocus", "--sync", run.window)
            window.open_menu("alt+b")
            xdotool("key", "--clearmodifiers", "c")
            self.answer_alert("Scan Problem", "No citation was found in refs.bib. A bibliography was not created. "
                                              "Not found in the reference library: nobody1900.")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
