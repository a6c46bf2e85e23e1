#!/usr/bin/python3
"""Checks the form of a DOCX package: every XML part well formed (xmllint),
the children of every element in the order of the sequence table, every part
given a content type, every relationship's internal target present, every
r:id a part uses found in its relationships, and comment, note and revision
identifiers unique. Prints one line per fault and exits 1 when there is one.

usage: check_docx_parts.py SEQUENCES.txt PACKAGE.docx...
"""
import posixpath
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

NAMESPACES = {
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main": "w",
    "http://schemas.microsoft.com/office/word/2010/wordml": "w14",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships": "r",
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing": "wp",
    "http://schemas.openxmlformats.org/drawingml/2006/main": "a",
    "http://schemas.openxmlformats.org/drawingml/2006/picture": "pic",
    "http://schemas.microsoft.com/office/word/2010/wordprocessingShape": "wps",
}
R_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def prefixed(tag):
    if tag.startswith("{"):
        uri, local = tag[1:].split("}", 1)
        return NAMESPACES.get(uri, uri) + ":" + local
    return tag


def read_sequences(path):
    table = {}
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parent, _, children = line.partition(": ")
        ranks = {}
        for rank, group in enumerate(children.split()):
            for name in group.split("|"):
                ranks[name] = rank
        table[parent] = ranks
    return table


def check_order(element, table, part, faults):
    name = prefixed(element.tag)
    ranks = table.get(name)
    if ranks is not None:
        last = -1
        for child in element:
            child_name = prefixed(child.tag)
            rank = ranks.get(child_name, ranks.get("*"))
            if rank is None:
                faults.append(f"{part}: {name} may not hold {child_name}")
            elif rank < last:
                faults.append(f"{part}: {child_name} out of order in {name}")
            else:
                last = rank
    for child in element:
        check_order(child, table, part, faults)


def check_package(path, table):
    faults = []
    archive = zipfile.ZipFile(path)
    names = set(archive.namelist())
    for required in ("[Content_Types].xml", "_rels/.rels", "word/document.xml"):
        if required not in names:
            faults.append(f"{path}: no {required}")
    roots = {}
    for name in sorted(names):
        if not (name.endswith(".xml") or name.endswith(".rels")):
            continue
        data = archive.read(name)
        lint = subprocess.run(["xmllint", "--noout", "-"], input=data, capture_output=True)
        if lint.returncode != 0:
            faults.append(f"{name}: not well formed: {lint.stderr.decode(errors='replace').strip()}")
            continue
        roots[name] = ET.fromstring(data)
        check_order(roots[name], table, name, faults)

    types = roots.get("[Content_Types].xml")
    if types is not None:
        defaults = {e.get("Extension").lower() for e in types if e.tag.endswith("Default")}
        overrides = {e.get("PartName") for e in types if e.tag.endswith("Override")}
        for name in names:
            if name == "[Content_Types].xml" or name.endswith("/"):
                continue
            if "/" + name not in overrides and name.rsplit(".", 1)[-1].lower() not in defaults:
                faults.append(f"{name}: no content type")
        for part in overrides:
            if part[1:] not in names:
                faults.append(f"[Content_Types].xml: override for missing {part}")

    for name, root in roots.items():
        if not name.endswith(".rels"):
            continue
        folder = posixpath.dirname(posixpath.dirname(name))
        source = posixpath.join(folder, posixpath.basename(name)[: -len(".rels")])
        identifiers = set()
        for relationship in root:
            identifiers.add(relationship.get("Id"))
            if relationship.get("TargetMode") == "External":
                continue
            target = posixpath.normpath(posixpath.join(folder, relationship.get("Target")))
            if target not in names:
                faults.append(f"{name}: target {target} missing")
        used = roots.get(source)
        if used is not None:
            for element in used.iter():
                identifier = element.get(R_ID) or element.get(
                    "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed")
                if identifier and identifier not in identifiers:
                    faults.append(f"{source}: {identifier} not among its relationships")
    for name, root in roots.items():
        if name.endswith(".xml") and not name.endswith("].xml"):
            for element in root.iter():
                if element.get(R_ID) and f"word/_rels/{posixpath.basename(name)}.rels" not in names:
                    faults.append(f"{name}: uses relationships but has no relationships part")
                    break

    # Identifiers readers match across parts must not repeat.
    seen = {}
    for name, root in roots.items():
        for element in root.iter():
            kind = prefixed(element.tag)
            if kind in ("w:ins", "w:del", "w:comment", "w:footnote", "w:endnote"):
                key = (kind if kind in ("w:comment", "w:footnote", "w:endnote") else "revision", element.get(W + "id"))
                if key in seen and kind in ("w:ins", "w:del", "w:comment") or (key in seen and seen[key] == name):
                    faults.append(f"{name}: {kind} identifier {key[1]} repeats")
                seen[key] = name
    return [f"{path}: {fault}" for fault in faults]


def main():
    table = read_sequences(sys.argv[1])
    faults = []
    for package in sys.argv[2:]:
        faults += check_package(package, table)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
