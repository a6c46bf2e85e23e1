#!/usr/bin/python3
"""Reads a DOCX file with python-docx and prints, as one JSON object, the
font each body paragraph's first run is set in, as a reader resolves it:
the run's own font name, else that of the paragraph's style or the style it
is based on, else the document defaults' ("w:ascii" of "w:rFonts"). A name
the file gives only as a theme font is printed as "theme:" and its name.

usage: read_fonts_with_python_docx.py DOCX
"""
import json
import sys

import docx

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def rfonts_name(rfonts):
    if rfonts is None:
        return None
    theme = rfonts.get(W + "asciiTheme")
    return "theme:" + theme if theme else rfonts.get(W + "ascii")


def style_font(style):
    seen = set()
    while style is not None and id(style) not in seen:
        seen.add(id(style))
        rpr = style.element.rPr
        name = rfonts_name(rpr.find(W + "rFonts")) if rpr is not None else None
        if name:
            return name
        style = style.base_style
    return None


def default_font(document):
    found = document.styles.element.findall(f"{W}docDefaults/{W}rPrDefault/{W}rPr/{W}rFonts")
    return rfonts_name(found[0]) if found else None


def main():
    document = docx.Document(sys.argv[1])
    fonts = {}
    for paragraph in document.paragraphs:
        if not paragraph.text.strip() or paragraph.text in fonts:
            continue
        runs = [run for run in paragraph.runs if run.text.strip()]
        rpr = runs[0].element.rPr if runs else None
        name = rfonts_name(rpr.find(W + "rFonts")) if rpr is not None else None
        fonts[paragraph.text] = name or style_font(paragraph.style) or default_font(document)
    print(json.dumps(fonts, ensure_ascii=False))


if __name__ == "__main__":
    main()
