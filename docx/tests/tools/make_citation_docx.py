#!/usr/bin/python3
"""Writes a DOCX with temporary citations, as a person would type them in
any word processor: braces around a reference's key, a group of two, one
split over a bold and a plain run, a bibliography placeholder field, a
deleted run and another program's citation field (both to be left alone).
With LANGUAGE, the text's default language is that one (else en-US).
Usage: make_citation_docx.py OUT.docx [LANGUAGE]"""
import sys

import docx
from docx.oxml import parse_xml
from docx.oxml.ns import qn

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'

d = docx.Document()
d.add_heading('Printing in the Levant', level=1)
d.add_paragraph('Roads came first {#smith2001} and then presses.')
d.add_paragraph('Two histories agree {#cohen1999}{#haddad2010} on this.')
p = d.add_paragraph('A later survey ')
p.add_run('{#garcia').bold = True
p.add_run('2015} concludes.')
p = d.add_paragraph('Kept as it is: ')
p._p.append(parse_xml(
    '<w:del %s w:id="1" w:author="Editor" w:date="2024-01-01T00:00:00Z">'
    '<w:r><w:delText>{#smith2001}</w:delText></w:r></w:del>' % W))
for xml in ('<w:r %s><w:fldChar w:fldCharType="begin"/></w:r>',
            '<w:r %s><w:instrText xml:space="preserve"> ADDIN EN.CITE {#cohen1999}</w:instrText></w:r>',
            '<w:r %s><w:fldChar w:fldCharType="separate"/></w:r>',
            '<w:r %s><w:t>[other program]</w:t></w:r>',
            '<w:r %s><w:fldChar w:fldCharType="end"/></w:r>'):
    p._p.append(parse_xml(xml % W))
d.add_heading('References', level=2)
p = d.add_paragraph()
p._p.append(parse_xml('<w:fldSimple %s w:instr="ADDIN BB PLACEHOLDER"><w:r/></w:fldSimple>' % W))
d.add_paragraph('The end.')
if len(sys.argv) > 2:
    for lang in d.styles.element.xpath('w:docDefaults/w:rPrDefault/w:rPr/w:lang'):
        lang.set(qn('w:val'), sys.argv[2])
d.save(sys.argv[1])
