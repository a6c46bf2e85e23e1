#!/usr/bin/python3
"""File ▸ Scan Citations in Word Document and its Unscan under a real X
server, as a person uses them: the menu by keys, the Word document's path
typed into the open panel, Return; an alert tells the file written beside
the original. A DOCX made with python-docx holding temporary citations
({#smith2001}) comes back as "paper.docx-scanned.docx" with the citations
formatted in APA from the reference library named in the settings and the
bibliography at its placeholder; unscanning that gives a file whose text is
the original's again. The original is never changed. Skipped when pandoc
or the CSL styles are missing.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_export_test as exports  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

STYLE = "/usr/share/citation-style-language/styles/apa.csl"


def document_xml(path):
    with zipfile.ZipFile(path) as package:
        return package.read("word/document.xml").decode("utf-8")


def paragraph_texts(path):
    """The text of each paragraph, as python-docx reads it."""
    out = subprocess.run(["/usr/bin/python3", "-c",
                          "import docx, sys\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)", path],
                         capture_output=True, text=True, check=True).stdout
    return out.splitlines()


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(STYLE), "pandoc or the CSL styles are not installed")
class DocxCitationsTest(exports.ExportTest):
    def start_with_library(self):
        home = os.path.join(self.dir, "home")
        library = os.path.join(self.dir, "refs.json")
        shutil.copy(os.path.join(window.SOURCE, "libraries/tests/fixtures/references/library.json"), library)
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write("[General]\nreference-library-file=" + library + "\n")
        return self.start()

    def run_command(self, run, key, title, path, written):
        """The File menu's item by its key, the path typed into its open
        panel and Return; once the file is written, the alert that tells
        so, closed by Return."""
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+f")
        xdotool("key", key)
        panel = self.window_named(run, title)
        self.assertIsNotNone(panel, f"the {title} panel did not open")
        window.wait_for_keyboard(panel[0], f"the keyboard in the {title} panel")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        window.wait_for(lambda: [f for f, n in self.other_windows(run).items() if n == "tarsin"],
                        "the name field's completion list")
        known = set(self.other_windows(run)) | {panel[0]}
        window.return_closes_panel(lambda: bool(self.window_named(run, title, timeout=0)), f"the {title} panel to close")
        window.wait_for(lambda: os.path.isfile(written), f"{os.path.basename(written)} written")
        alert = window.wait_for(lambda: [f for f in self.other_windows(run) if f not in known],
                                "the alert telling what was written")
        window.wait_for_keyboard(alert[0], "the keyboard in the alert")
        xdotool("key", "--clearmodifiers", "Return")
        window.windows_gone(alert, "the alert to close")

    def test_a_word_documents_citations_are_scanned_beside_it_and_unscanned_back(self):
        original = os.path.join(self.dir, "paper.docx")
        subprocess.run(["/usr/bin/python3", os.path.join(window.SOURCE, "docx/tests/tools/make_citation_docx.py"), original],
                       check=True)
        with open(original, "rb") as f:
            before = f.read()
        run = self.start_with_library()
        try:
            scanned = original + "-scanned.docx"
            self.run_command(run, "c", "Scan Citations in Word Document", original, scanned)
            xml = document_xml(scanned)
            self.assertIn("ADDIN BEC{#smith2001}", xml)
            texts = paragraph_texts(scanned)
            self.assertIn("Roads came first (Smith & Doe, 2001) and then presses.", texts)
            self.assertTrue(any(t.startswith("Smith, J., & Doe, J. (2001). Lines of the Levant.") for t in texts), texts)
            with open(original, "rb") as f:
                self.assertEqual(f.read(), before, "the original is only read")

            unscanned = scanned + "-unscanned.docx"
            self.run_command(run, "n", "Unscan Citations in Word Document", scanned, unscanned)
            self.assertNotIn("ADDIN BEC", document_xml(unscanned))
            self.assertEqual(paragraph_texts(unscanned), paragraph_texts(original))
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, exports.PREVIEW = sys.argv[1:5]
    suite = unittest.defaultTestLoader.loadTestsFromName(
        "test_a_word_documents_citations_are_scanned_beside_it_and_unscanned_back", DocxCitationsTest)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
