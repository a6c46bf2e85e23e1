#!/usr/bin/python3
"""Writes a DOCX of two sections (a new-page section break between them),
each citing one reference by its key between braces; the second holds a
place for its own bibliography (an "ADDIN BSB PLACEHOLDER" field) before
its last paragraph.
Usage: make_sectioned_citation_docx.py OUT.docx"""
import sys

import docx
from docx.enum.section import WD_SECTION
from docx.oxml import parse_xml

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'

d = docx.Document()
d.add_paragraph('The first part cites {#smith2001} here.')
d.add_section(WD_SECTION.NEW_PAGE)
d.add_paragraph('The second part cites {#haddad2010} here.')
d.add_paragraph('Its own references:')
p = d.add_paragraph()
p._p.append(parse_xml('<w:fldSimple %s w:instr="ADDIN BSB PLACEHOLDER"><w:r/></w:fldSimple>' % W))
d.add_paragraph('The last words.')
d.save(sys.argv[1])
