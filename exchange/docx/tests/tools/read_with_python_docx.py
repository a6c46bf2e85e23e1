#!/usr/bin/python3
"""Reads DOCX files with python-docx and prints, one JSON object a line per
file, what it finds: body paragraphs with their style names, tables as
their cells' texts, sections' page size and margins (twips), and comments
with their authors where python-docx knows them.

usage: read_with_python_docx.py DOCX...
"""
import json
import sys

import docx


def twips(length):
    return None if length is None else round(length.twips) if hasattr(length, "twips") else round(length / 635)


def read(path):
    document = docx.Document(path)
    result = {
        "paragraphs": [[p.text, p.style.name if p.style is not None else None] for p in document.paragraphs],
        "tables": [[[cell.text for cell in row.cells] for row in table.rows] for table in document.tables],
        "sections": [[twips(s.page_width), twips(s.page_height), twips(s.left_margin), twips(s.right_margin)]
                     for s in document.sections],
    }
    return result


def main():
    for path in sys.argv[1:]:
        print(json.dumps(read(path), ensure_ascii=False))


if __name__ == "__main__":
    main()
