#!/usr/bin/python3
"""The office suite's side of bench_find_set_run: the same 1,000-page book
as pandoc Markdown made a DOCX by pandoc (bench/office_uno.py makes
it); the office suite opens it hidden through UNO and lays it out,
then makes one replaceAll for each FIND REPLACE pair, in order and
case-sensitive, inside words too, and lays the book out again. Timed from
the first replaceAll until the page count, which asks for the layout of the
changed text, answers. Prints one line of key=value figures, with the
replacements of each pair as office_count_1, office_count_2, ...

Usage: find_set_run_office.py BOOK_TOOL WORK_FOLDER FIND REPLACE [FIND REPLACE ...]"""

import os, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from office_uno import OfficeSession, book_json, book_markdown, write_docx  # noqa: E402


def office_figures(docx, work, pairs):
    with OfficeSession(work, "tarsinfindset") as office:
        doc = office.open(docx)
        controller = doc.getCurrentController()
        pages_before = controller.PageCount
        counts = []
        start = time.perf_counter()
        for find, replace in pairs:
            descriptor = doc.createReplaceDescriptor()
            descriptor.SearchString = find
            descriptor.ReplaceString = replace
            descriptor.SearchCaseSensitive = True
            descriptor.SearchWords = False
            counts.append(doc.replaceAll(descriptor))
        replaced_at = time.perf_counter()
        pages_after = controller.PageCount
        laid_out = time.perf_counter()
        figures = ("office_replacements=%d office_replace_ms=%.0f office_relayout_ms=%.0f office_total_ms=%.0f "
                   "office_pages_before=%d office_pages_after=%d " % (
                       sum(counts), (replaced_at - start) * 1000, (laid_out - replaced_at) * 1000,
                       (laid_out - start) * 1000, pages_before, pages_after))
        figures += " ".join("office_count_%d=%d" % (index + 1, count) for index, count in enumerate(counts))
    return figures + " office_peak_MB=%.0f" % office.peak_MB


def main():
    tool, work, words = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not words or len(words) % 2:
        sys.exit("find_set_run_office.py: FIND REPLACE pairs expected")
    pairs = list(zip(words[0::2], words[1::2]))
    print(office_figures(write_docx(book_markdown(book_json(tool)), work), work, pairs))


if __name__ == "__main__":
    main()
