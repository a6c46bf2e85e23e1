#!/usr/bin/python3
"""The office suite's side of bench_style_change: the same 1,000-page book
as pandoc Markdown made a DOCX by pandoc (bench/office_uno.py makes
it); the office suite opens it hidden through UNO and lays it out,
then changes the body text's paragraph style (the one pandoc gives the
book's paragraphs) RUNS times each way: its margins narrowed by NARROWING
points on each side and put back in turn, then its font size raised by a
point and put back in turn. Each change is timed until the page count,
which asks for the layout of the changed text, answers. Prints one line of
key=value figures: the median and the range of each kind of change, and
the pages each way.

Usage: style_change_office.py BOOK_TOOL WORK_FOLDER RUNS NARROWING"""

import os, statistics, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from office_uno import OfficeSession, book_json, book_markdown, write_docx  # noqa: E402

# The names the suite may give the DOCX's "Body Text" style.
BODY_STYLE_NAMES = ("Text body", "Body Text", "Text Body")
HUNDREDTHS_MM_PER_POINT = 2540 / 72


def body_style(doc):
    styles = doc.StyleFamilies.getByName("ParagraphStyles")
    for name in BODY_STYLE_NAMES:
        if styles.hasByName(name):
            return name, styles.getByName(name)
    for name in styles.ElementNames:
        style = styles.getByName(name)
        if style.DisplayName in BODY_STYLE_NAMES:
            return name, style
    raise RuntimeError("the DOCX has no body text style")


def timed_changes(controller, runs, change):
    """Runs change(run) RUNS times, each timed until the page count answers;
    the times in milliseconds and the page counts after each."""
    times, pages = [], []
    for run in range(runs):
        start = time.perf_counter()
        change(run)
        pages.append(controller.PageCount)
        times.append((time.perf_counter() - start) * 1000)
    return times, pages


def summary(prefix, times, pages):
    return "%s_median_ms=%.0f %s_min_ms=%.0f %s_max_ms=%.0f %s_pages_changed=%d %s_pages_back=%d" % (
        prefix, statistics.median(times), prefix, min(times), prefix, max(times), prefix, pages[0], prefix, pages[1])


def office_figures(docx, work, runs, narrowing):
    with OfficeSession(work, "tarsinstyle") as office:
        doc = office.open(docx)
        controller = doc.getCurrentController()
        pages_before = controller.PageCount
        name, style = body_style(doc)
        left, right, size = style.ParaLeftMargin, style.ParaRightMargin, style.CharHeight
        step = int(round(narrowing * HUNDREDTHS_MM_PER_POINT))

        def margins(run):
            extra = step if run % 2 == 0 else 0
            style.setPropertyValues(("ParaLeftMargin", "ParaRightMargin"), (left + extra, right + extra))

        def font_size(run):
            style.CharHeight = size + 1 if run % 2 == 0 else size

        margin_times, margin_pages = timed_changes(controller, runs, margins)
        size_times, size_pages = timed_changes(controller, runs, font_size)
        figures = "office_pages_before=%d %s %s" % (
            pages_before, summary("office_margins", margin_times, margin_pages),
            summary("office_font_size", size_times, size_pages))
        print("style_change_office: body style %r, font size %.1f pt" % (name, size), file=sys.stderr)
    return figures + " office_peak_MB=%.0f" % office.peak_MB


def main():
    tool, work, runs, narrowing = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    print(office_figures(write_docx(book_markdown(book_json(tool)), work), work, runs, narrowing))


if __name__ == "__main__":
    main()
