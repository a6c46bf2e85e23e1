#!/usr/bin/python3
"""Reads DOCX files with python-docx and prints, one JSON array a line per
file, each section's paragraph texts in order (blank ones left out). A
section ends with the paragraph whose properties hold its w:sectPr.
Usage: read_section_texts.py DOCX..."""
import json
import sys

import docx
from docx.oxml.ns import qn

for path in sys.argv[1:]:
    sections = [[]]
    for paragraph in docx.Document(path).paragraphs:
        if paragraph.text.strip():
            sections[-1].append(paragraph.text.strip())
        properties = paragraph._p.pPr
        if properties is not None and properties.find(qn('w:sectPr')) is not None:
            sections.append([])
    print(json.dumps(sections, ensure_ascii=False))
