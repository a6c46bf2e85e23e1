"""What the office suite's sides of the benchmarks share: the shared book
as pandoc Markdown made a DOCX by pandoc, and a session of the office suite
started headless with a profile of the run's own and reached through UNO.

    with OfficeSession(work, "tarsinfind") as office:
        doc = office.open(docx)
        ...
    print(figures + " office_peak_MB=%.0f" % office.peak_MB)

Leaving the session closes what it opened and ends the suite, also after a
failure; its largest resident size is then in peak_MB."""

import json, os, subprocess, sys, time


def escape(text):
    return "".join("\\" + c if c in "\\`*_{}[]()#+-.!|<>^~$@" else c for c in text)


def table_markdown(rows):
    """A pipe table of the rows, the first its header, short rows filled."""
    width = max(len(r) for r in rows)
    cells = lambda r: "| " + " | ".join(escape(x) for x in r + [""] * (width - len(r))) + " |"
    return "\n".join([cells(rows[0]), "|" + "---|" * width] + [cells(r) for r in rows[1:]]) + "\n"


def book_markdown(book):
    """Chapters, paragraphs, footnotes and tables of the book tool's JSON."""
    out = []
    for chapter in book["chapters"]:
        out.append("# %s\n" % escape(chapter["title"]))
        for block in chapter["blocks"]:
            if "table" in block:
                out.append(table_markdown(block["table"]))
                continue
            text = escape(block["p"])
            if block.get("note"):
                text += "^[%s]" % escape(block["note"])
            out.append(text + "\n")
    return "\n".join(out)


def book_json(tool, pages=1000):
    return json.loads(subprocess.run([sys.executable, tool, str(pages), "--json"], check=True, capture_output=True,
                                     text=True).stdout)


def write_docx(markdown, work, pandoc_options=()):
    """Writes MARKDOWN into WORK and makes it a DOCX there; answers its path."""
    source, docx = os.path.join(work, "book.md"), os.path.join(work, "book.docx")
    with open(source, "w", encoding="utf-8") as f:
        f.write(markdown)
    subprocess.run(["pandoc", *pandoc_options, "-f", "markdown", source, "-o", docx], check=True)
    return docx


def wait_for_office(office):
    """Waits for the office suite to end (a minute, then it is killed);
    answers the largest resident size of it and the processes it waited
    for, in MB."""
    for _ in range(600):
        pid, _, usage = os.wait4(office.pid, os.WNOHANG)
        if pid:
            return usage.ru_maxrss / 1024
        time.sleep(0.1)
    office.kill()
    return os.wait4(office.pid, 0)[2].ru_maxrss / 1024


class OfficeSession:
    def __init__(self, work, tag):
        self.work, self.pipe = work, "%s%d" % (tag, os.getpid())
        self.process, self.desktop, self.documents, self.peak_MB = None, None, [], 0

    def __enter__(self):
        import uno
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(self.work, "profile")),
             "--accept=pipe,name=%s;urp;" % self.pipe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
            context = None
            for _ in range(600):
                try:
                    context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                    break
                except Exception:
                    time.sleep(0.1)
            self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def open(self, docx):
        """Loads DOCX hidden; the page count of its controller asks for its layout."""
        import uno
        from com.sun.star.beans import PropertyValue
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(docx), "_blank", 0, (hidden,))
        self.documents.append(doc)
        return doc

    def __exit__(self, kind, value, trace):
        for doc in self.documents:
            try:
                doc.close(True)
            except Exception:
                pass
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass
        if self.process is not None:
            self.peak_MB = wait_for_office(self.process)
        return False
