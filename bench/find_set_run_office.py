#!/usr/bin/python3
"""The office suite's side of bench_find_set_run: the same 1,000-page book
as pandoc Markdown made a DOCX by pandoc (as bench/find_replace_all_office.py
makes it); the office suite opens it hidden through UNO and lays it out,
then makes one replaceAll for each FIND REPLACE pair, in order and
case-sensitive, inside words too, and lays the book out again. Timed from
the first replaceAll until the page count, which asks for the layout of the
changed text, answers. Prints one line of key=value figures, with the
replacements of each pair as office_count_1, office_count_2, ...

Usage: find_set_run_office.py BOOK_TOOL WORK_FOLDER FIND REPLACE [FIND REPLACE ...]"""

import json, os, subprocess, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from find_replace_all_office import book_markdown, wait_for_office  # noqa: E402


def office_figures(docx, work, pairs):
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    pipe = "tarsinfindset%d" % os.getpid()
    office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                               "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(work, "profile")),
                               "--accept=pipe,name=%s;urp;" % pipe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    figures = ""
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(600):
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.1)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(docx), "_blank", 0, (prop("Hidden", True),))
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
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        peak = wait_for_office(office)
    return figures + " office_peak_MB=%.0f" % peak


def main():
    tool, work, words = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not words or len(words) % 2:
        sys.exit("find_set_run_office.py: FIND REPLACE pairs expected")
    pairs = list(zip(words[0::2], words[1::2]))
    book = json.loads(subprocess.run([sys.executable, tool, "1000", "--json"], check=True, capture_output=True,
                                     text=True).stdout)
    source, docx = os.path.join(work, "book.md"), os.path.join(work, "book.docx")
    with open(source, "w", encoding="utf-8") as f:
        f.write(book_markdown(book))
    subprocess.run(["pandoc", "-f", "markdown", source, "-o", docx], check=True)
    print(office_figures(docx, work, pairs))


if __name__ == "__main__":
    main()
