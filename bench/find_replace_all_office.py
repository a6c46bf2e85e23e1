#!/usr/bin/python3
"""The office suite's side of bench_find_replace_all: the same 1,000-page
book as pandoc Markdown (chapters, paragraphs, footnotes, tables), made a
DOCX by pandoc; the office suite opens it hidden through UNO and lays it
out, then replaces every "the" by "thy" (case-sensitive, inside words too)
with replaceAll and lays it out again. Prints one line of key=value figures.

Usage: find_replace_all_office.py BOOK_TOOL WORK_FOLDER"""

import json, os, subprocess, sys, time


def escape(text):
    return "".join("\\" + c if c in "\\`*_{}[]()#+-.!|<>^~$@" else c for c in text)


def book_markdown(book):
    out = []
    for chapter in book["chapters"]:
        out.append("# %s\n" % escape(chapter["title"]))
        for block in chapter["blocks"]:
            if "table" in block:
                rows = block["table"]
                width = max(len(r) for r in rows)
                cells = lambda r: "| " + " | ".join(escape(x) for x in r + [""] * (width - len(r))) + " |"
                out.append("\n".join([cells(rows[0]), "|" + "---|" * width] + [cells(r) for r in rows[1:]]) + "\n")
                continue
            text = escape(block["p"])
            if block.get("note"):
                text += "^[%s]" % escape(block["note"])
            out.append(text + "\n")
    return "\n".join(out)


def wait_for_office(office):
    """Waits for the office suite to end (a minute, then it is killed);
    answers its largest resident size in MB."""
    for _ in range(600):
        pid, _, usage = os.wait4(office.pid, os.WNOHANG)
        if pid:
            return usage.ru_maxrss / 1024
        time.sleep(0.1)
    office.kill()
    return os.wait4(office.pid, 0)[2].ru_maxrss / 1024


def office_figures(docx, work):
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    pipe = "tarsinfind%d" % os.getpid()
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
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        peak = wait_for_office(office)
    return figures + " office_peak_MB=%.0f" % peak


def main():
    tool, work = sys.argv[1], sys.argv[2]
    book = json.loads(subprocess.run([sys.executable, tool, "1000", "--json"], check=True, capture_output=True,
                                     text=True).stdout)
    source, docx = os.path.join(work, "book.md"), os.path.join(work, "book.docx")
    with open(source, "w", encoding="utf-8") as f:
        f.write(book_markdown(book))
    subprocess.run(["pandoc", "-f", "markdown", source, "-o", docx], check=True)
    print(office_figures(docx, work))


if __name__ == "__main__":
    main()
