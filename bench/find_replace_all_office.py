#!/usr/bin/python3
"""The office suite's side of bench_find_replace_all: the same 1,000-page
book as pandoc Markdown (chapters, paragraphs, footnotes, tables), made a
DOCX by pandoc; the office suite opens it hidden through UNO and lays it
out, then replaces every "the" by "thy" (case-sensitive, inside words too)
with replaceAll and lays it out again. Prints one line of key=value figures.

Usage: find_replace_all_office.py BOOK_TOOL WORK_FOLDER"""

import os, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from office_uno import OfficeSession, book_json, book_markdown, write_docx  # noqa: E402


def office_figures(docx, work):
    with OfficeSession(work, "tarsinfind") as office:
        doc = office.open(docx)
        controller = doc.getCurrentController()
        pages_before = controller.PageCount
        start = time.perf_counter()
        descriptor = doc.createReplaceDescriptor()
        descriptor.SearchString = "the"
        descriptor.ReplaceString = "thy"
        descriptor.SearchCaseSensitive = True
        descriptor.SearchWords = False
        replaced = doc.replaceAll(descriptor)
        replaced_at = time.perf_counter()
        pages_after = controller.PageCount   # asks for the layout of the changed text
        laid_out = time.perf_counter()
        figures = ("office_replacements=%d office_replace_ms=%.0f office_relayout_ms=%.0f office_total_ms=%.0f "
                   "office_pages_before=%d office_pages_after=%d" % (
                       replaced, (replaced_at - start) * 1000, (laid_out - replaced_at) * 1000,
                       (laid_out - start) * 1000, pages_before, pages_after))
    return figures + " office_peak_MB=%.0f" % office.peak_MB


def main():
    tool, work = sys.argv[1], sys.argv[2]
    print(office_figures(write_docx(book_markdown(book_json(tool)), work), work))


if __name__ == "__main__":
    main()
