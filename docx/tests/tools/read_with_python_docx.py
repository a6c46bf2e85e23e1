#!/usr/bin/python3
"""Reads DOCX files with python-docx and prints, one JSON object a line per
file, what it finds: body paragraphs with their style names, tables as
their cells' texts, sections' page size and margins (twips), and comments
with their authors where python-docx knows them, and the paragraphs of
text boxes, which python-docx reaches only through the body's XML.

usage: read_with_python_docx.py DOCX...
"""
import json
import sys

import docx


def twips(length):
    return None if length is None else round(length.twips) if hasattr(length, "twips") else round(length / 635)


COMMENTS = "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def comments(document):
    """The comments part through python-docx's package, which this version
    of python-docx offers no reader for: each comment's author and text."""
    found = []
    for part in document.part.package.iter_parts():
        if part.content_type != COMMENTS:
            continue
        root = docx.oxml.parse_xml(part.blob)
        for comment in root.iter(W + "comment"):
            text = "".join(t.text or "" for t in comment.iter(W + "t"))
            found.append([comment.get(W + "author"), text])
    return found


def read(path):
    document = docx.Document(path)
    result = {
        "paragraphs": [[p.text, p.style.name if p.style is not None else None] for p in document.paragraphs],
        "tables": [[[cell.text for cell in row.cells] for row in table.rows] for table in document.tables],
        "sections": [[twips(s.page_width), twips(s.page_height), twips(s.left_margin), twips(s.right_margin)]
                     for s in document.sections],
        "comments": comments(document),
        "textBoxes": [["".join(t.text or "" for t in p.iter(W + "t")) for p in box.iter(W + "p")]
                      for box in document.element.body.iter(W + "txbxContent")],
    }
    return result


def main():
    for path in sys.argv[1:]:
        print(json.dumps(read(path), ensure_ascii=False))


if __name__ == "__main__":
    main()
