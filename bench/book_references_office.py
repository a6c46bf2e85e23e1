#!/usr/bin/python3
"""The office suite's side of bench_book_references: the same book, with as
many references, bookmarks and index marks spread the same way, written as
pandoc Markdown (references as page-reference fields, marks as index-entry
fields, an index field at the end, pandoc's table of contents at the start)
and made into a DOCX by pandoc; the office suite opens it hidden through
UNO, lays it out (its reference fields take their pages as it does), then
updates its indexes and fields. Prints one line of key=value figures.

Usage: book_references_office.py BOOK_TOOL WORK_FOLDER"""

import os, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from office_uno import OfficeSession, book_json, escape, table_markdown, write_docx  # noqa: E402

REFERENCES, RECORDS, MARKS, PARAGRAPHS_PER_BOOKMARK = 2000, 200, 600, 8


def field(instruction, shown="#"):
    return ('`<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> %s </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>%s</w:t></w:r>'
            '<w:r><w:fldChar w:fldCharType="end"/></w:r>`{=openxml}' % (instruction, shown))


def book_markdown(book):
    chapters = book["chapters"]
    paragraphs = sum(1 for c in chapters for b in c["blocks"] if "table" not in b)
    notes = sum(1 for c in chapters for b in c["blocks"] if "table" not in b and b.get("note"))
    bookmarks = max(1, paragraphs // PARAGRAPHS_PER_BOOKMARK)
    records = ["Term %d" % r if r % 2 == 0 else "מונח %d" % r for r in range(RECORDS)]
    out, paragraph, note, bookmark, reference, mark = [], 0, 0, 0, 0, 0
    for c, chapter in enumerate(chapters):
        if c:
            out.append('```{=openxml}\n<w:p><w:r><w:br w:type="page"/></w:r></w:p>\n```\n')
        out.append("# %s {#chapter-%d}\n" % (escape(chapter["title"]), c))
        for block in chapter["blocks"]:
            if "table" in block:
                out.append(table_markdown(block["table"]))
                continue
            text = ""
            if paragraph % PARAGRAPHS_PER_BOOKMARK == 0:
                text += "[]{#page-%d}" % bookmark
                bookmark += 1
            text += escape(block["p"])
            if paragraph * MARKS // paragraphs != (paragraph + 1) * MARKS // paragraphs:
                text += field('XE "%s"' % records[(mark * 37) % RECORDS], "")
                mark += 1
            if block.get("note"):
                text += "^[[]{#note-%d}%s]" % (note, escape(block["note"]))
                note += 1
            if paragraph * REFERENCES // paragraphs != (paragraph + 1) * REFERENCES // paragraphs:
                r, kind = reference, reference % 4
                reference += 1
                if kind == 0:
                    target = "chapter-%d" % ((r * 7919) % len(chapters))
                    shown = field("REF %s \\h" % target) + ", page " + field("PAGEREF %s \\h" % target)
                elif kind == 1:
                    target = "note-%d" % ((r * 7919) % max(1, notes))
                    shown = "note " + field("NOTEREF %s \\h" % target) + " on page " + field("PAGEREF %s \\h" % target)
                else:
                    target = "page-%d" % ((r * 7919) % bookmarks)
                    shown = ("see page " if kind == 2 else "on page ") + field("PAGEREF %s \\h%s" % (target, " \\p" if kind == 3 else ""))
                text += " (" + shown + ")"
            out.append(text + "\n")
            paragraph += 1
    out.append('```{=openxml}\n<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> INDEX \\e "	" </w:instrText></w:r>'
               '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>index</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>\n```\n')
    return "\n".join(out), reference, mark


def office_figures(docx, work):
    with OfficeSession(work, "tarsinbench") as office:
        start = time.perf_counter()
        doc = office.open(docx)
        controller = doc.getCurrentController()
        opened_pages = controller.PageCount
        opened = time.perf_counter()
        indexes = doc.getDocumentIndexes()
        for i in range(indexes.getCount()):
            indexes.getByIndex(i).update()
        doc.getTextFields().refresh()
        updated_pages = controller.PageCount
        updated = time.perf_counter()
        # What the first page reference shows once laid out.
        text = doc.getText().getString()
        at = text.find("see page ")
        first = text[at + 9:text.find(")", at)] if at >= 0 else "none"
        figures = "office_open_ms=%.0f office_pages_opened=%d office_update_ms=%.0f office_pages_updated=%d office_indexes=%d office_first_see_page=%s" % (
            (opened - start) * 1000, opened_pages, (updated - opened) * 1000, updated_pages, indexes.getCount(),
            first.replace(" ", "_") or "empty")
    return figures, office.peak_MB


def main():
    tool, work = sys.argv[1], sys.argv[2]
    markdown, references, marks = book_markdown(book_json(tool))
    figures, peak = office_figures(write_docx(markdown, work, ("--toc",)), work)
    print("office_references=%d office_marks=%d %s office_peak_MB=%.0f" % (references, marks, figures, peak))


if __name__ == "__main__":
    main()
