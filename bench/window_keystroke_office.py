#!/usr/bin/python3
"""The office suite's side of the keystroke latency: its window opened on
the book's DOCX under the X server we run in, the caret taken through UNO to
the same paragraph of the main text as ours (the middle one), then the same
three kinds of keystroke timed the same way (window_keystroke_screen.Watcher:
XTEST press to the first DAMAGE notice of its window, settling 60 ms after
each). Prints "office paragraph=… page=… pages=…" and one line per kind,
"office kind=… count=… median_ms=… p99_ms=… max_ms=…", or "office error=…".

Its profile is new, in a folder of its own, with whatever would add work to
a keystroke that ours does not do switched off: automatic correction and
formatting while typing, word completion, spelling while typing, automatic
saving and recovery information; and the first start's tips and infobars.

With --repeat-keys N, after the Returns it types N keys at key-repeat speed
in an empty paragraph as ours does (window_keystroke_screen.time_key_repeat),
"office kind=key-repeat …".

Usage (under scripts/run-under-xvfb.sh):
  window_keystroke_office.py COUNT DOCX [WIDTHxHEIGHT] [--repeat-keys N]"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True   # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_keystroke_screen import Watcher, report_line, time_key_repeat, xdotool  # noqa: E402
from window_open_screen import page_shown  # noqa: E402
from PIL import ImageGrab  # noqa: E402

PROGRAM_FOLDER = "/usr/lib/libreoffice/program"
# Seconds each stage may take before the office suite is ended.
STARTING_LIMIT = 300
LOADING_LIMIT = 900
TYPING_LIMIT = 3600

PROFILE_SETTINGS = [
    ("/org.openoffice.Setup/Office", "ooSetupInstCompleted", "xs:boolean", "true"),
    ("/org.openoffice.Setup/Product", "ooSetupLastVersion", "xs:string", "<the installed version>"),
    ("/org.openoffice.Setup/Product", "LastTimeGetInvolvedShown", "xs:long", "9999999999"),
    ("/org.openoffice.Setup/Product", "LastTimeDonateShown", "xs:long", "9999999999"),
    ("/org.openoffice.Office.Common/Misc", "FirstRun", "xs:boolean", "false"),
    ("/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "xs:boolean", "false"),
    ("/org.openoffice.Office.Common/Misc", "CrashReport", "xs:boolean", "false"),
    ("/org.openoffice.Office.Common/Misc", "UseDocumentOOoLockFile", "xs:boolean", "false"),
    ("/org.openoffice.Office.Recovery/AutoSave", "Enabled", "xs:boolean", "false"),
    ("/org.openoffice.Office.Recovery/AutoSave", "UserAutoSaveEnabled", "xs:boolean", "false"),
    ("/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "xs:boolean", "false"),
    ("/org.openoffice.Office.Linguistic/SpellChecking", "IsSpellAuto", "xs:boolean", "false"),
    ("/org.openoffice.Office.Writer/AutoFunction/Format/ByInput", "Enable", "xs:boolean", "false"),
    ("/org.openoffice.Office.Writer/AutoFunction/Completion", "Enable", "xs:boolean", "false"),
]


def installed_version():
    """The suite's version as its first start records it ("7.4"), so that no
    news of a new version is shown."""
    try:
        out = subprocess.run(["soffice", "--version"], capture_output=True, text=True, timeout=120).stdout
    except (OSError, subprocess.TimeoutExpired):
        return ""
    for word in out.split():
        parts = word.split(".")
        if len(parts) >= 2 and parts[0].isdigit() and parts[1].isdigit():
            return parts[0] + "." + parts[1]
    return ""


def autocorrect_switches():
    """Every yes-or-no option of the shared automatic correction, as the
    installed defaults name them: all are switched off."""
    import xml.etree.ElementTree as ElementTree
    oor = "{http://openoffice.org/2001/registry}"
    names = []
    try:
        root = ElementTree.parse(os.path.join(os.path.dirname(PROGRAM_FOLDER), "share/registry/main.xcd")).getroot()
    except (OSError, ElementTree.ParseError):
        return names
    for schema in root.iter(oor + "component-schema"):
        if schema.get(oor + "name") != "Common":
            continue
        for group in schema.iter("group"):
            if group.get(oor + "name") != "AutoCorrect":
                continue
            for prop in group.findall("prop"):
                if prop.get(oor + "type") == "xs:boolean":
                    names.append(prop.get(oor + "name"))
    return names


def write_profile(folder):
    from xml.sax.saxutils import escape
    version = installed_version()
    settings = [(path, name, kind, version if name == "ooSetupLastVersion" else value)
                for path, name, kind, value in PROFILE_SETTINGS]
    settings += [("/org.openoffice.Office.Common/AutoCorrect", name, "xs:boolean", "false")
                 for name in autocorrect_switches()]
    items = "".join(
        '<item oor:path="%s"><prop oor:name="%s" oor:op="fuse"><value>%s</value></prop></item>\n'
        % (path, name, escape(value)) for path, name, _, value in settings)
    os.makedirs(os.path.join(folder, "user"), exist_ok=True)
    with open(os.path.join(folder, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n' + items + '</oor:items>\n')


class Watchdog:
    """Ends the office suite's process group when a stage outlasts its
    limit: a call into it that would wait for ever then fails."""

    def __init__(self, process):
        self.process = process
        self.timer = None
        self.stage = ""
        self.fired = False

    def start(self, stage, seconds):
        self.stop()
        self.stage = stage
        self.timer = threading.Timer(seconds, self._fire)
        self.timer.daemon = True
        self.timer.start()

    def stop(self):
        if self.timer:
            self.timer.cancel()
            self.timer = None

    def _fire(self):
        self.fired = True
        end_group(self.process)


def end_group(process, wait=False):
    """Kills the office suite's process group; with wait, until the last of
    them has gone (a profile folder is removed only then)."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except OSError:
        return
    deadline = time.monotonic() + 30
    while wait and time.monotonic() < deadline:
        try:
            os.killpg(process.pid, 0)
        except OSError:
            return
        time.sleep(0.05)


def connect(pipe, process):
    import uno
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    while process.poll() is None:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.2)
    raise RuntimeError("the office suite ended before it answered")


def main_text_paragraphs(doc):
    """The main text's paragraphs, in order (tables left out, as ours
    counts only the paragraphs standing in the text itself)."""
    found = []
    elements = doc.getText().createEnumeration()
    while elements.hasMoreElements():
        element = elements.nextElement()
        if element.supportsService("com.sun.star.text.Paragraph"):
            found.append(element)
    return found


def document_window(title_word):
    """The largest visible window whose title holds the document's name."""
    best, best_area = None, 0
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_word],
                           capture_output=True, text=True).stdout.split()
    for window in found:
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        area = int(values.get("WIDTH", 0)) * int(values.get("HEIGHT", 0))
        if area > best_area:
            best, best_area = int(window), area
    return best


def wait_for_page(title_word, process, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and process.poll() is None:
        window = document_window(title_word)
        if window and page_shown(ImageGrab.grab(xdisplay=os.environ["DISPLAY"])):
            return window
        time.sleep(0.2)
    return None


def measure(count, docx, size, repeat_keys=0):
    import uno
    from com.sun.star.beans import PropertyValue

    def prop(name, value):
        p = PropertyValue()
        p.Name, p.Value = name, value
        return p

    work = tempfile.mkdtemp(prefix="office-keys-")
    profile = os.path.join(work, "profile")
    write_profile(profile)
    # A copy of its own: the book is never changed, and no lock that an
    # ended run left beside it stops the loading with a question.
    shutil.copyfile(docx, os.path.join(work, os.path.basename(docx)))
    docx = os.path.join(work, os.path.basename(docx))
    pipe = "tarsinkeys%d" % os.getpid()
    process = subprocess.Popen(
        ["soffice", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    watchdog = Watchdog(process)
    try:
        watchdog.start("starting", STARTING_LIMIT)
        context = connect(pipe, process)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        watchdog.start("loading the book", LOADING_LIMIT)
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(docx), "_default", 0, (prop("Hidden", False),))
        controller = doc.getCurrentController()
        frame_window = controller.getFrame().getContainerWindow()
        if size:
            frame_window.setPosSize(0, 0, size[0], size[1], 15)
        pages = controller.PageCount   # waits for the whole book's layout
        title_word = os.path.splitext(os.path.basename(docx))[0]
        window = wait_for_page(title_word, process, 120)
        if window is None:
            return "error=its window never showed a page"
        # The caret to the paragraph ours types at: the end of the middle
        # one of the main text, then 12 characters into the next.
        paragraphs = main_text_paragraphs(doc)
        middle = len(paragraphs) // 2
        if middle < 1 or middle >= len(paragraphs):
            return "error=the book has too few paragraphs"
        at_end, in_middle = paragraphs[middle - 1], paragraphs[middle]
        view = controller.getViewCursor()
        view.gotoRange(at_end.getEnd(), False)
        page = view.getPage()
        frame_window.setFocus()
        xdotool("windowfocus", "--sync", str(window))
        time.sleep(1)
        watchdog.start("typing", TYPING_LIMIT)
        w = Watcher(window)
        w.settle()
        letter = w.keycode("x")
        results = {}
        results["paragraph-end"] = w.timed_run(letter, count)
        cursor = in_middle.getText().createTextCursorByRange(in_middle.getStart())
        cursor.goRight(12, False)
        view.gotoRange(cursor, False)
        w.settle()
        results["paragraph-middle"] = w.timed_run(letter, count)
        results["return"] = w.timed_run(w.keycode("Return"), count)
        # The keys reached the text, unchanged: the first paragraph ends in
        # the letters typed.
        typed = at_end.getString().endswith("x" * count)
        lines = ["paragraph=%d page=%d pages=%d" % (middle, page, pages)]
        if not typed:
            watchdog.stop()
            return "\n".join(lines + ["error=the letters typed did not reach the text"])
        lines += [report_line(kind, runs) for kind, runs in results.items()]
        if repeat_keys:
            # The Returns left empty paragraphs before the caret, as in ours.
            w.press("Left")
            w.settle()
            lines.append(time_key_repeat(w, repeat_keys))
        watchdog.stop()
        return "\n".join(lines)
    except SystemExit as error:   # the X server cannot watch the window
        return str(error)
    except Exception as error:   # a UNO failure, or the watchdog ended it
        if watchdog.fired:
            return "error=the office suite took too long %s" % watchdog.stage
        return "error=%s" % str(error).splitlines()[0][:200] if str(error) else "error=%s" % type(error).__name__
    finally:
        watchdog.stop()
        end_group(process)
        process.wait()
        end_group(process, wait=True)
        shutil.rmtree(work, ignore_errors=True)


def main():
    arguments = sys.argv[1:]
    repeat_keys = 0
    if "--repeat-keys" in arguments:
        at = arguments.index("--repeat-keys")
        repeat_keys = int(arguments[at + 1])
        del arguments[at:at + 2]
    count, docx = int(arguments[0]), os.path.abspath(arguments[1])
    size = tuple(int(v) for v in arguments[2].split("x")) if len(arguments) > 2 else None
    if not glob.glob(os.path.join(PROGRAM_FOLDER, "libvclplug_*")):
        out = "error=the office suite installed has no window system plug-in (a -nogui build)"
    else:
        try:
            import uno  # noqa: F401
        except ImportError:
            out = "error=python3-uno is missing"
        else:
            out = measure(count, docx, size, repeat_keys)
    for line in out.splitlines():
        print("office " + line, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
