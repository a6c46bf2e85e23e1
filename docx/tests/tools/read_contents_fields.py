#!/usr/bin/python3
"""Prints, as JSON, the contents fields of a DOCX's document.xml and what
the office suite made of them in an ODT of it, both read with an XML parser:
{"fields": [{"instruction", "paragraphs", "opensBeforeText", "closesAfterText"}],
 "odt": [[paragraph text of each text:table-of-content's index body]]}.
A field's paragraphs are the texts (tabs as \\t) of the body paragraphs from
the one it begins in to the one it ends in. Without an ODT, "odt" is null."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
TEXT = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'


def paragraph_events(paragraph):
    """The paragraph's field marks, instructions and text, in order."""
    for node in paragraph.iter():
        if node.tag == W + 'fldChar':
            yield 'mark', node.get(W + 'fldCharType')
        elif node.tag == W + 'instrText':
            yield 'instruction', node.text or ''
        elif node.tag == W + 't':
            yield 'text', node.text or ''
        elif node.tag == W + 'tab':
            yield 'text', '\t'


def contents_fields(docx):
    with zipfile.ZipFile(docx) as z:
        body = ET.fromstring(z.read('word/document.xml')).find(W + 'body')
    fields, current, depth = [], None, 0
    for paragraph in body.iter(W + 'p'):
        events = list(paragraph_events(paragraph))
        text = ''.join(value for kind, value in events if kind == 'text')
        if current is not None:
            current['paragraphs'].append(text)
        seen_text = False
        for kind, value in events:
            if kind == 'text':
                seen_text = True
                if current is not None and depth == 0:
                    current['closesAfterText'] = False
            elif kind == 'instruction' and current is None and value.strip().startswith('TOC'):
                current = {'instruction': value, 'paragraphs': [text], 'opensBeforeText': not seen_text,
                           'closesAfterText': True}
                depth = 1
            elif kind == 'mark' and current is not None:
                if value == 'begin' and seen_text:
                    depth += 1
                elif value == 'end':
                    depth -= 1
                    if depth == 0:
                        fields.append(current)
                        current = None
    return fields


def odt_contents(odt):
    with zipfile.ZipFile(odt) as z:
        root = ET.fromstring(z.read('content.xml'))
    tables = []
    for table in root.iter(TEXT + 'table-of-content'):
        body = table.find(TEXT + 'index-body')
        paragraphs = []
        for paragraph in (body if body is not None else []):
            if paragraph.tag != TEXT + 'p':
                continue
            pieces = []
            for node in paragraph.iter():
                if node.tag == TEXT + 'tab':
                    pieces.append('\t')
                if node.text and node.tag != TEXT + 'tab':
                    pieces.append(node.text)
                if node.tail and node is not paragraph:
                    pieces.append(node.tail)
            paragraphs.append(''.join(pieces))
        tables.append(paragraphs)
    return tables


odt = odt_contents(sys.argv[2]) if len(sys.argv) > 2 else None
print(json.dumps({'fields': contents_fields(sys.argv[1]), 'odt': odt}, ensure_ascii=False))
