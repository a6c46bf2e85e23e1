#!/usr/bin/python3
"""Prints the user-defined text properties of each DOCX's docProps/custom.xml
as JSON ({file: {name: value}}), read with an XML parser; a file whose part
does not parse gives null."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = '{http://schemas.openxmlformats.org/officeDocument/2006/custom-properties}'
VT = '{http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes}'
out = {}
for path in sys.argv[1:]:
    with zipfile.ZipFile(path) as z:
        try:
            root = ET.fromstring(z.read('docProps/custom.xml'))
        except (KeyError, ET.ParseError):
            out[path] = None
            continue
        types = z.read('[Content_Types].xml').decode()
        rels = z.read('_rels/.rels').decode()
    props = {}
    for prop in root.findall(NS + 'property'):
        value = prop.find(VT + 'lpwstr')
        props[prop.get('name')] = [prop.get('pid'), value.text if value is not None else None]
    props['@override'] = '/docProps/custom.xml' in types
    props['@relationship'] = 'relationships/custom-properties' in rels
    out[path] = props
print(json.dumps(out, ensure_ascii=False))
