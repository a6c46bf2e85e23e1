#!/usr/bin/python3
"""Inserting a document index and setting how it looks, as a person does
it, under openbox, on a copy of the sample that holds one index of a few
records with manual locators. Checked after every step by the package
Control+S saves and by pdftotext of tarsin-preview's PDF of it:
  - Insert ▸ Index… (Alt+I, I) asks which index; Return inserts it at the
    caret: the PDF lists the records under their group letters, the sub-
    records indented on lines of their own; one Control+Z takes the whole
    index back out.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_session_test as session  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

INDEX_ID = "6b1e9c1a-0d7f-4a65-9b1c-5e2f7a3c8d40"
# (id, name, manual locator, parent id)
RECORDS = [
    ("rec-fruit", "Fruit", None, None),
    ("rec-apple", "apple", "3", "rec-fruit"),
    ("rec-pear", "pear", "5", "rec-fruit"),
    ("rec-fig", "Fig", "12", None),
    ("rec-banana", "Banana", "8", None),
]
INSERT_INDEX_SIZE = (380, 130)


def with_index(path):
    """Rewrites the package so that its soup holds the index "Terms" with
    the records above, the document's only index, in the sample's one
    index style (pooled as is-0)."""
    with zipfile.ZipFile(path) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    xml = entries["main.xml"].decode("utf-8")

    def records_of(parent):
        ids = [r[0] for r in RECORDS if r[3] == parent]
        return "<records>" + "".join(f"<element>{i}</element>" for i in ids) + "</records>" if ids else ""

    elements = (f"<element id='{INDEX_ID}' type='index'><name><c>Terms</c></name>"
                f"<index-display-attributes><index-style>is-0</index-style></index-display-attributes>"
                f"{records_of(None)}</element>")
    for rid, name, locator, _ in RECORDS:
        manual = f"<manual-locators><element>{locator}</element></manual-locators>" if locator else ""
        elements += (f"<element id='{rid}' type='index-record'><name><c>{name}</c></name>"
                     f"{records_of(rid)}{manual}</element>")
    xml = xml.replace("</objects></soup>", elements + "</objects></soup>", 1)
    xml = xml.replace("<document-indexes/>", f"<document-indexes><element>{INDEX_ID}</element></document-indexes>", 1)
    assert f"<element>{INDEX_ID}</element>" in xml
    entries["main.xml"] = xml.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def pdf_lines(test, document):
    """The lines pdftotext reads in the preview's PDF of the package."""
    pdf = os.path.join(test.dir, "preview.pdf")
    preview = os.path.join(os.path.dirname(os.path.abspath(window.TARSIN)), "..", "preview", "tarsin-preview")
    subprocess.run([preview, document, pdf], check=True, capture_output=True)
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return [line.strip("\x0c").strip() for line in text.splitlines() if line.strip("\x0c").strip()]


def index_lines(lines):
    """The lines of the generated index: from its heading "Terms" on."""
    found = [i for i, line in enumerate(lines) if line == "Terms"]
    assert found, "no index heading in " + repr(lines[-30:])
    at = found[-1]
    return lines[at + 1:]


def main_xml(path):
    with zipfile.ZipFile(path) as package:
        return window.without_selection_marks(package.read("main.xml").decode("utf-8"))


class IndexStylesTest(window.SampleWindowTest):
    def prepare_home(self, home):
        with_index(self.document)
        session.write_settings(home, True)

    def insert_index_by_dialog(self):
        run = self.run_
        xdotool("windowfocus", "--sync", run.window)
        run.key("ctrl+Home")
        window.open_menu("alt+i")
        xdotool("key", "--clearmodifiers", "i")
        found, corner = window.dialog_of_size(run, INSERT_INDEX_SIZE)
        self.assertIsNotNone(found, "Insert ▸ Index… opened no dialog")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, INSERT_INDEX_SIZE), "Return left the dialog open")
        run.wait_until_still()

    def test_an_index_inserted_by_the_dialog_lists_its_records_and_undoes_in_one_step(self):
        window.save_by_key(self.run_, self.document)
        before = main_xml(self.document)
        self.assertFalse(any(line == "Terms" for line in pdf_lines(self, self.document)))

        self.insert_index_by_dialog()
        window.save_by_key(self.run_, self.document)
        lines = index_lines(pdf_lines(self, self.document))
        # Grouped by letter, indented: each record and sub-record a line.
        self.assertEqual(lines[:7], ["B", "Banana 8", "F", "Fig 12", "Fruit", "apple 3", "pear 5"], lines)

        self.run_.key("ctrl+z")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(main_xml(self.document), before)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
