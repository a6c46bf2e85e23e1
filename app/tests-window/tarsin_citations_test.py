#!/usr/bin/python3
"""Citations formatted from a reference library under a real X server, as a
person works: a temporary citation ("Smith, 2001") pasted from another
program's clipboard at the end of the sample (the paste takes a clipboard
that holds only a citation) stays as typed; the library file (the BibTeX
fixture, copied) named in the General pane's last field by keys; the
document saved until the package holds the formatted citation and the
bibliography pandoc made in APA. Then the library file is edited outside the
program (a second reference) and a second citation pasted at the start: the next save
holds it formatted too, with both references in the bibliography. A third
citation naming no reference brings an alert and stays as typed. Skipped
when pandoc or the CSL styles are missing.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_preferences_test as preferences  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# The General pane's reference library field (x, y from the pane's bottom,
# width, height).
preferences.CONTROLS["general"]["reference library"] = (190, 42, 250, 24)
STYLE = "/usr/share/citation-style-language/styles/apa.csl"
MORE = """
@book{lee2020,
  author = {Lee, Ann},
  title = {Late Additions},
  publisher = {Annex},
  year = {2020},
}
"""


def saved_xml(path):
    with zipfile.ZipFile(path) as package:
        return package.read("main.xml").decode("utf-8")


def put_citation_on_clipboard(text):
    """A temporary citation on the clipboard, as another program offers it
    (xclip serves it until another owner takes the clipboard)."""
    target = "application/x-TarsinExternalCitationPasteboardType"
    subprocess.run(["xclip", "-i", "-selection", "clipboard", "-t", target], input=text.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window.wait_for(lambda: window.clipboard(target).decode(errors="replace") == text, "the citation on the clipboard")


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(STYLE), "pandoc or the CSL styles are not installed")
class CitationsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.library = os.path.join(self.dir, "refs.bib")
        shutil.copy(os.path.join(window.SOURCE, "libraries/tests/fixtures/references/library.bib"), self.library)
        self.document = window.sample_copy(self.dir)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def choose_library(self):
        """The library's path typed into the General pane's field and
        confirmed with Return; the settings file holds it."""
        run = self.run_
        origin = preferences.PreferencesTest.open_preferences(self, run)
        preferences.PreferencesTest.click(self, origin, "general", "reference library")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "20", self.library)
        xdotool("key", "--clearmodifiers", "Return")
        preferences.PreferencesTest.settings_holding(self, "reference-library-file=.*" + re.escape(self.library))
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: preferences.preferences_window(run, "general", timeout=0) is None,
                        "Escape to close Preferences")

    def paste_citation(self, text, where):
        """The citation pasted in a new paragraph at the start or the end of
        the text (at the end before a bibliography stands there)."""
        run = self.run_
        put_citation_on_clipboard(text)
        xdotool("windowfocus", "--sync", run.window)
        run.key(where)
        run.key("Return")
        if where == "ctrl+Home":
            # Into the new empty paragraph, apart from any citation at the
            # start (a paste beside one joins its group).
            run.key("Up")
        run.key("ctrl+v")

    def saved_holding(self, *texts):
        """Saves until the package holds every text: formatting runs in the
        background once the citations settle."""
        found = {}

        def holding():
            window.save_by_key(self.run_, self.document)
            found["xml"] = saved_xml(self.document)
            return all(t in found["xml"] for t in texts)
        deadline = time.monotonic() + window.PATIENCE
        while time.monotonic() < deadline:
            if holding():
                return found["xml"]
            time.sleep(0.5)
        missing = [t for t in texts if t not in found.get("xml", "")]
        self.fail(f"the saved package never held {missing}")

    # The package keeps its XML escaped: "&" as "&amp;".
    def test_citations_pasted_are_formatted_and_an_edited_library_is_read_again(self):
        # Without a library the citation stays as typed.
        self.paste_citation("Smith, 2001", "ctrl+End")
        window.save_by_key(self.run_, self.document)
        xml = saved_xml(self.document)
        self.assertIn("Smith, 2001", xml)
        self.assertNotIn("Lines of the Levant", xml)
        # The library chosen: the citation there already is formatted.
        self.choose_library()
        xml = self.saved_holding("Smith &amp; Doe, 2001", "Lines of the Levant", "smith2001")
        self.assertNotIn("???", xml)

        # The library edited outside the program: the next citation, pasted
        # at the start (the end is the bibliography now, where citations
        # are not inserted), finds the new reference.
        with open(self.library, "a", encoding="utf-8") as f:
            f.write(MORE)
        self.paste_citation("Lee, 2020", "ctrl+Home")
        self.saved_holding("Lee, 2020", "Late Additions", "Lines of the Levant")

        # A citation that names no reference: an alert says so, and the
        # citation keeps its temporary text.
        alert = window.window_after(lambda: self.paste_citation("Nobody, 1900", "ctrl+Home"),
                                    "the alert naming the citation not found")
        xdotool("windowfocus", "--sync", alert)
        xdotool("key", "--clearmodifiers", "Return")
        window.windows_gone([alert], "the alert to close")
        xml = self.saved_holding("Nobody, 1900", "Late Additions")
        self.assertNotIn("Nobody, 1900 #", xml)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
