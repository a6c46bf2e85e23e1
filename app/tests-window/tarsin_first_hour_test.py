#!/usr/bin/python3
"""A writer's first hour with the program, from the welcome window, under a
real X server with a window manager (openbox), every key and click through
the X server.

New Document from the welcome window; a title from Style ▸ Paragraph Style
and headings of three levels by Control+1 to Control+3 and by the Style
menu (opened by Alt+Y); body paragraphs in English, and in Hebrew and
Arabic typed on their keyboard layouts; a footnote (Control+Alt+N), a
comment (Control+Alt+C) typed into its bubble, a picture from a file
through Insert ▸ Picture… and one pasted from another program's
clipboard, a table from the Table menu typed into; Insert ▸ Table of
Contents. The test keeps a model of what the person made and, after every
step, compares it with the package Control+S saved: the paragraphs with
their styles and headings, the notes, the comments and the words they are
on, the pictures and the table's cells. The contents lists each heading
with its number and the page tarsin-preview's PDF shows it on.

Then the work goes on unsaved, the program is killed (kill -9) and started
again: the offer of the kept copy comes before anything else, and Recover
gives back the last state, which Control+S writes into the document's own
file. The same from each shipped template, picked in the browser
(Control+Shift+N): a heading by Control+1 with its placeholder typed over,
saved, more typed, killed with all of them, each offered and recovered as
it was.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import io
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_parts_test as parts  # noqa: E402
import tarsin_session_test as session  # noqa: E402
import tarsin_shipped_templates_test as templates  # noqa: E402
from tarsin_comments_test import bubble_pixels, commented_words, comments  # noqa: E402
from tarsin_inserts_test import tables  # noqa: E402
from tarsin_pictures_test import picture_bytes  # noqa: E402
from tarsin_window_test import program_windows, wait_for, xdotool  # noqa: E402

PREVIEW = None
WELCOME_SIZE = (720, 440)
# Style ▸ (Body Text, Heading 1 to 4, Configure Auto-Titles…, separator,
# Paragraph Style ▸): Title is the submenu's second.
TITLE_FROM_STYLE_MENU = ["Down"] * 6 + ["Right", "Down", "Return"]
# Words typed by the keys that carry these letters on the US layout.
# Hebrew layout: a ש, k ל, u ו, o ם, g ע.  Arabic layout: s س, g ل, h ا,
# l م, v ر, p ح, f ب.
HEBREW = [("akuo", "שלום"), ("guko", "עולם")]
ARABIC = [("sghl", "سلام"), ("lvpfh", "مرحبا")]
BODY, TITLE = "Body Text", "Title"
# The autotitle streams of the writer's headings, by level.
STREAMS = {1: "0:0", 2: "1:0", 3: "2:0"}
HEADING_STYLES = {1: "Heading 1", 2: "Heading 2", 3: "Heading 3"}
# What a new heading shows until its title is typed.
PLACEHOLDER = "untitled"
PICTURE_DIALOG = "Insert Picture"
TABLE_SHEET = "Insert Table"
# The offer of a kept copy is an alert, named after the program.
OFFER_NAME = "tarsin"
END_OF_TEXT = "\x03"


def flat_words(element):
    """The characters of an element of a paragraph, tabs as tabs, without
    the notes, tables and pictures in it (judged on their own)."""
    found = [element.text or ""]
    for child in element:
        if child.tag == "tab":
            found.append("\t")
        elif child.tag not in ("note", "table", "image"):
            found.append(flat_words(child))
        found.append(child.tail or "")
    return "".join(found)


def package_entries(path):
    """The files of a package, zipped or a folder (a kept copy may be
    either): {name: bytes}."""
    if os.path.isdir(path):
        found = {}
        for root, _, files in os.walk(path):
            for name in files:
                with open(os.path.join(root, name), "rb") as f:
                    found[os.path.relpath(os.path.join(root, name), path)] = f.read()
        return found
    with zipfile.ZipFile(path) as package:
        return {name: package.read(name) for name in package.namelist()}


def picture_sizes(entries, xml):
    """The pixel sizes of the pictures of the main text, in its order."""
    sizes = []
    for ref, extension in re.findall(r"<image-data><image-ref>([^<]+)</image-ref><extension-hint>([^<]+)<", xml):
        data = entries.get(f"Images/{ref}.{extension}")
        sizes.append(Image.open(io.BytesIO(data)).size if data else None)
    return sizes


def numbered_headings(paragraphs):
    """Each heading's number (levels counted as the writer's headings
    number them: 1, 1.1, 1.1.1) and title."""
    counts, found = [0, 0, 0, 0], []
    for _, stream, words in paragraphs:
        if stream is None:
            continue
        level = int(stream.split(":")[0])
        counts[level] += 1
        counts[level + 1:] = [0] * (len(counts) - level - 1)
        found.append((".".join(str(c) for c in counts[:level + 1]), words))
    return found


def page_showing(pages, line):
    """The number of the first page with a line that is exactly the words."""
    for number, page in enumerate(pages, start=1):
        if line in (row.strip() for row in page.splitlines()):
            return number
    raise AssertionError(f"no page shows the line {line!r}: {pages}")


def package_state(path):
    """What the person made, as the saved package holds it: the main text's
    paragraphs (style, heading stream or None, words), the notes' words, the
    comments (words of the comment, words commented on), the pictures'
    pixel sizes, the tables' cells and how many page breaks there are."""
    entries = package_entries(path)
    xml = entries["main.xml"].decode("utf-8")
    root = ElementTree.fromstring(xml)
    names = {s.get("ref"): s.findtext("name") for s in root.find("pooled-objects").iter("paragraph-style")
             if s.get("ref")}
    text = root.find(".//document-text")
    inner = {id(p) for holder in text.iter() if holder.tag in ("note", "cell") for p in holder.iter("p")}
    paragraphs = []
    for p in text.iter("p"):
        if id(p) in inner:
            continue
        headings = list(p.iter("autotitle"))
        stream = headings[0].get("stream-identification") if headings else None
        words = flat_words(p).rstrip(END_OF_TEXT)
        paragraphs.append((names.get(p.get("style"), p.get("style")), stream, words))
    notes = ["".join(n.itertext()) for n in text.iter("note")]
    remarks = {words: commented_words(xml, ref) for ref, words in comments(xml).items()}
    return {"paragraphs": paragraphs, "notes": notes, "comments": remarks,
            "pictures": picture_sizes(entries, xml), "tables": tables(xml),
            "page breaks": sum(1 for _ in text.iter("page-break"))}


def preview_pages_text(document, folder):
    """The text of each page of tarsin-preview's PDF of the document."""
    pdf = os.path.join(folder, "first-hour.pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True, timeout=window.PATIENCE,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True, text=True).stdout
    return text.split("\f")


def window_size(window_id):
    try:
        values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window_id).split())
    except subprocess.CalledProcessError:
        return None
    return int(values["WIDTH"]), int(values["HEIGHT"])


class FirstHourTest(window.ManagedWindowTest):
    maxDiff = None

    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        subprocess.run(["setxkbmap", "us"], check=True)
        window.remember_us_keycodes()
        self.home = os.path.join(self.dir, "home")
        self.data = os.path.join(self.dir, "data")
        window.hide_palettes(self.home)
        with open(os.path.join(self.home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a") as f:
            f.write('VXClearsUndoWhenSaving="false"\n')
        self.saved_environment = dict(os.environ)
        # The copy of unsaved changes is kept a second after a change (a
        # minute by default).
        os.environ["TARSIN_SAFETY_TIMER_SECONDS"] = "1"
        os.environ["XDG_DATA_HOME"] = self.data
        self.processes = []
        self.holder = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        for process in self.processes + ([self.holder] if self.holder else []):
            if process.poll() is None:
                process.kill()
                process.wait()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        super().tearDown()

    # ---- the program ----

    def start(self):
        """tarsin started with no document: its process and the first
        window it shows."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(self.home))
        self.process = subprocess.Popen([window.TARSIN], env=env)
        self.processes.append(self.process)
        return wait_for(lambda: program_windows(self.process.pid), "the program's first window")[0]

    def windows_named(self, part):
        return [w for w in program_windows(self.process.pid) if part in templates.window_name(w)]

    def use(self, window_id):
        """The document window the keys go to from now on."""
        self.window = window_id
        self.run = window.Tarsin.__new__(window.Tarsin)
        self.run.process, self.run.window, self.run.data_home = self.process, window_id, self.data
        xdotool("windowfocus", "--sync", window_id)
        window.wait_for_keyboard(window_id)
        parts.wait_until_still()

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.assertEqual(self.process.wait(timeout=window.PATIENCE), -signal.SIGKILL)

    # ---- what the person does ----

    def keys(self, *names):
        for name in names:
            xdotool("key", "--clearmodifiers", name)
            time.sleep(0.05)

    def type(self, text):
        """Types the text, each "\\r" by the Return key."""
        for i, part in enumerate(text.split("\r")):
            if i:
                self.keys("Return")
            if part:
                xdotool("type", "--delay", "40", part)

    def on_layout(self, layout, words):
        """The words typed on the other script's layout, a space between."""
        def act():
            for i, (letters, _) in enumerate(words):
                if i:
                    xdotool("key", "space")
                window.press_keycodes(self.run, letters, pause=0.08)
        session.on_layout(layout, act)
        return " ".join(w for _, w in words)

    def scroll_to_the_top(self):
        """Turns the wheel up over the pages until they stop moving."""
        x, y, w, h = self.run.geometry()
        xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        shot = parts.wait_until_still()
        for _ in range(20):
            for _ in range(10):
                xdotool("click", "4")
            after = parts.wait_until_still()
            moved = ImageChops.difference(shot, after).getbbox()
            if moved is None or window.is_caret_box(moved):
                return
            shot = after
        raise AssertionError("the pages never stopped scrolling up")

    def style_menu(self, *keys):
        window.open_menu("alt+y")
        xdotool("key", "--clearmodifiers", "--delay", "80", *keys)
        parts.wait_until_still()

    def insert_menu(self, letter):
        window.open_menu("alt+i")
        xdotool("key", letter)

    def back_to_document(self):
        """The keyboard in the document's window once the windows over it
        went (a dialog gives it back; a loaded manager may not)."""
        try:
            wait_for(lambda: window.focused_window() == str(self.window), "the keyboard back in the document",
                     timeout=20)
        except AssertionError:
            xdotool("windowactivate", "--sync", self.window)
            window.wait_for_keyboard(self.window)

    def choose_picture(self, path):
        """Insert ▸ Picture… by the menu's keys, the path typed into the
        file dialog, Return."""
        before = window.shown_windows()
        self.insert_menu("t")
        dialog = wait_for(lambda: [w for w in window.shown_windows() - before
                                   if PICTURE_DIALOG in templates.window_name(w)], "the Insert Picture dialog")
        window.wait_for_keyboard(dialog[0], "the keyboard in the Insert Picture dialog")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        xdotool("key", "Return")
        window.windows_gone(dialog, "the dialog to close")
        self.back_to_document()

    def offer(self, data, target):
        """Another program owning the clipboard with the bytes."""
        if self.holder:
            self.holder.kill()
            self.holder.wait()
        self.holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", target, "-loops", "50"],
                                       stdin=subprocess.PIPE)
        self.holder.stdin.write(data)
        self.holder.stdin.close()
        wait_for(lambda: window.clipboard(target) == data, f"{target} on the clipboard")

    def insert_table(self):
        """Table ▸ Insert Table… by the menu's keys (up from its first item
        round to its end: Formula, then Insert Table…), and the table the
        sheet offers taken by Return."""
        window.open_menu("alt+a")
        before = window.shown_windows()
        xdotool("key", "--delay", "80", "Up", "Up", "Return")
        sheet = wait_for(lambda: [w for w in window.shown_windows() - before
                                  if templates.window_name(w) == TABLE_SHEET], "the Insert Table sheet")
        window.wait_for_keyboard(sheet[0], "the keyboard in the Insert Table sheet")
        xdotool("key", "Return")
        window.windows_gone(sheet, "the sheet to close")
        self.back_to_document()
        parts.wait_until_still()

    def save_new(self, path):
        """Control+S of an untitled document: the save panel, the path typed
        into it, the package written."""
        before = set(program_windows(self.process.pid))
        self.keys("ctrl+s")
        panel = wait_for(lambda: [w for w in program_windows(self.process.pid) if w not in before], "the save panel")
        window.wait_for_keyboard(panel[-1], "the keyboard in the save panel")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", path)
        xdotool("key", "Return")
        wait_for(lambda: window.file_version(path) is not None and zipfile.is_zipfile(path), f"the save of {path}")
        self.back_to_document()

    def save(self, path):
        window.saved_by(path, lambda: self.keys("ctrl+s"))
        return package_state(path)

    def assert_saved(self, path, model, what):
        state = self.save(path)
        self.assertEqual(state, model, what)
        return state

    # ---- the session ----

    def new_document_from_the_welcome_window(self):
        first = self.start()
        welcome = wait_for(lambda: [w for w in program_windows(self.process.pid)
                                    if window_size(w) == WELCOME_SIZE], "the welcome window")[0]
        self.assertIn(first, [welcome], "a window came before the welcome window")
        xdotool("windowfocus", "--sync", welcome)
        xdotool("key", "Return")
        found = wait_for(lambda: self.windows_named("Untitled"), "the new document's window")
        self.assertEqual(len(found), 1)
        self.use(found[0])

    def test_a_first_hour_from_the_welcome_window_through_a_crash_and_each_shipped_template(self):
        self.new_document_from_the_welcome_window()
        path = os.path.join(self.dir, "First Hour.tarsin")
        model = {"paragraphs": [], "notes": [], "comments": {}, "pictures": [], "tables": [], "page breaks": 0}
        paragraphs = model["paragraphs"]

        # The title, from the Style menu's paragraph styles.
        self.type("A First Hour")
        self.style_menu(*TITLE_FROM_STYLE_MENU)
        self.save_new(path)
        paragraphs.append((TITLE, None, "A First Hour"))
        self.assertEqual(package_state(path), model, "the title from Style ▸ Paragraph Style")

        # A heading by Control+1 on its typed words; Return goes on in body
        # text, where a footnote goes in by its key and is typed into.
        self.type("\rLanguages")
        self.keys("ctrl+1")
        self.type("\rWritten in English, with a note")
        self.keys("ctrl+alt+n")
        self.type("A footnote in English.")
        self.keys("Escape", "End")
        self.type(" and a comment on these words")
        paragraphs += [(HEADING_STYLES[1], STREAMS[1], "Languages"),
                       (BODY, None, "Written in English, with a note and a comment on these words")]
        model["notes"].append("A footnote in English.")
        self.assert_saved(path, model, "a heading by Control+1, body text with a footnote")

        # The last two words commented on (Control+Alt+C), the comment's
        # words typed into its bubble once it shows; a click on the page is
        # back in the text (Escape leaves a note, not a comment).
        self.keys("ctrl+shift+Left", "ctrl+shift+Left")
        self.keys("ctrl+alt+c")
        wait_for(lambda: bubble_pixels(parts.wait_until_still(), self.run) > 50, "the comment's bubble")
        self.type("Say more here")
        model["comments"]["Say more here"] = "these words"
        self.assert_saved(path, model, "a comment typed into its bubble")
        window.click_first_line(self.run)
        self.keys("ctrl+End")
        self.type(".")
        paragraphs[-1] = paragraphs[-1][:2] + (paragraphs[-1][2] + ".",)
        self.assert_saved(path, model, "typed on after the comment")

        # A heading of level 2 from the Style menu's item (its mnemonic),
        # then Hebrew typed on its layout.
        self.type("\rHebrew")
        self.style_menu("2")
        self.keys("Return")
        hebrew = self.on_layout("il", HEBREW)
        paragraphs += [(HEADING_STYLES[2], STREAMS[2], "Hebrew"), (BODY, None, hebrew)]
        self.assert_saved(path, model, "a heading from the Style menu, Hebrew typed")

        # A heading of level 3 by Control+3 on an empty paragraph: its
        # placeholder is selected and typed over. Then Arabic.
        self.keys("Return", "ctrl+3")
        self.type("Arabic")
        self.keys("Return")
        arabic = self.on_layout("ara", ARABIC)
        paragraphs += [(HEADING_STYLES[3], STREAMS[3], "Arabic"), (BODY, None, arabic)]
        self.assert_saved(path, model, "a heading by Control+3 typed over, Arabic typed")

        # Pictures: one from a file through Insert ▸ Picture…, one pasted
        # from another program's clipboard, under a heading by Control+2.
        self.type("\rPictures")
        self.keys("ctrl+2")
        self.keys("Return")
        paragraphs += [(HEADING_STYLES[2], STREAMS[2], "Pictures")]
        red = os.path.join(self.dir, "red.png")
        Image.new("RGB", (40, 30), (200, 30, 30)).save(red)
        self.choose_picture(red)
        model["pictures"].append((40, 30))
        paragraphs += [(BODY, None, "")]
        self.assert_saved(path, model, "a picture from a file")
        self.offer(picture_bytes((16, 8), (30, 30, 200), "PNG"), "image/png")
        self.keys("ctrl+v")
        model["pictures"].append((16, 8))
        self.assert_saved(path, model, "a picture pasted from the clipboard")

        # A page break (Shift+Enter) and a table from the Table menu (its
        # Insert Table…, the second from its end), typed into, under a
        # second chapter on the next page.
        self.keys("shift+KP_Enter")
        model["page breaks"] += 1
        self.type("A Table")
        self.keys("ctrl+1")
        self.keys("Return")
        paragraphs += [(HEADING_STYLES[1], STREAMS[1], "A Table")]
        self.insert_table()
        self.type("First cell")
        self.keys("Tab")
        self.type("Second cell")
        paragraphs += [(BODY, None, "")]
        model["tables"].append(["First cell", "Second cell"] + [""] * 14)
        self.assert_saved(path, model, "a table typed into")

        # The contents after the title: one line for each heading, its
        # number and its page. The wheel brings the text's top into the pane
        # first, as a person does: the table typed last may have taken the
        # first lines out of it, and Control+Home in a cell keeps to the cell.
        self.scroll_to_the_top()
        window.click_first_line(self.run)
        self.keys("ctrl+Home", "End", "Return")
        self.insert_menu("a")
        parts.wait_until_still()
        state = self.save(path)
        pages = preview_pages_text(path, self.dir)
        contents = []
        for number, title in numbered_headings(paragraphs):
            page = page_showing(pages, f"{number} {title}")
            contents.append((BODY, None, f"{number} {title}\t{page}"))
            self.assertRegex(pages[0], rf"(?m)^\s*{re.escape(number)} {re.escape(title)}\s+{page}$",
                             "the contents' line on the first page")
        # The contents stand on a page of their own: the chapters follow
        # on the next pages.
        self.assertEqual([line[2][-1] for line in contents], ["2", "2", "2", "2", "3"], pages)
        paragraphs[1:1] = contents + [(BODY, None, "")]
        model["page breaks"] += 1
        self.assertEqual(state, model, "the contents after the title")

        # More typed at the end, unsaved; the program killed.
        self.keys("ctrl+End")
        self.type("Unsaved last words.")
        paragraphs[-1] = (BODY, None, "Unsaved last words.")
        self.kept(path, model)
        self.kill()

        # Started again: the offer of the kept copy comes first; Recover
        # gives back the last state, which Control+S writes into the file.
        self.answer_offers([path])
        self.use(wait_for(lambda: self.windows_named(os.path.basename(path)), "the recovered document")[0])
        self.assert_saved(path, model, "the recovered document saved")
        wait_for(lambda: window.kept_copies(self.data) == [], "the kept copy to go after the save")
        # The window draws what it recovered: its first page (the title and
        # the contents) is the preview's page of the saved package.
        self.keys("ctrl+Home")
        shot = parts.wait_until_still()
        pages = window.find_pages(shot, self.run)
        self.assertTrue(pages, "no page on the screen")
        window.WindowTest.assert_page_equals(self, shot, self.run, pages[0], window.preview_pages(path, self.dir)[0],
                                             name="recovered-first-page")

        self.each_shipped_template()

    # ---- recovery ----

    def kept(self, path, model):
        """The kept copy of the document once it holds the model's state."""
        def holds():
            for copy, info in window.kept_copies(self.data, self.process.pid):
                if info.get("file", "") == path:
                    try:
                        return copy if package_state(copy) == model else None
                    except (OSError, KeyError, ValueError, zipfile.BadZipFile, ElementTree.ParseError):
                        return None
            return None
        try:
            return wait_for(holds, f"a kept copy of {path} holding the last state")
        except AssertionError:
            for copy, info in window.kept_copies(self.data):
                try:
                    state = package_state(copy)
                except (OSError, KeyError, ValueError, zipfile.BadZipFile, ElementTree.ParseError) as error:
                    state = error
                print("kept:", copy, info, state, file=sys.stderr)
            raise

    def answer_offers(self, paths):
        """A start with no document: an offer for each kept copy, one after
        another and before any other window, each answered Recover (its
        default button) by Return."""
        self.start()
        answered = set()
        for _ in paths:
            offer = wait_for(lambda: [w for w in program_windows(self.process.pid) if w not in answered
                                      and templates.window_name(w) == OFFER_NAME], "the offer of a kept copy")
            shown = program_windows(self.process.pid)
            # Before the first answer nothing else shows: no welcome window,
            # no document.
            self.assertEqual(shown if not answered else offer, offer, [templates.window_name(w) for w in shown])
            xdotool("windowfocus", "--sync", offer[0])
            window.wait_for_keyboard(offer[0], "the keyboard in the offer")
            xdotool("key", "Return")
            answered.add(offer[0])
            wait_for(lambda: offer[0] not in program_windows(self.process.pid), "the offer to go")
        wait_for(lambda: all(self.windows_named(os.path.basename(p)) for p in paths),
                 "a window for each recovered document")

    # ---- the shipped templates ----

    def each_shipped_template(self):
        shipped = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(window.TARSIN))),
                               "resources", "factory_templates")
        models = {}
        for index, (name, _, _) in enumerate(templates.SHIPPED):
            with self.subTest(template=name):
                own = package_state(os.path.join(shipped, name + ".tartem"))
                self.from_template(index, name)
                path = os.path.join(self.dir, f"From {name}.tarsin")
                # A heading at the end by Control+1, its placeholder typed over.
                self.keys("ctrl+End", "Return", "ctrl+1")
                heading = f"{name} heading"
                self.type(heading)
                self.save_new(path)
                model = dict(own, paragraphs=own["paragraphs"] + [(HEADING_STYLES[1], STREAMS[1], heading)])
                self.assertEqual(package_state(path), model, f"a heading typed over in a document from {name}")
                self.type("\rKept unsaved")
                model["paragraphs"] = model["paragraphs"] + [(BODY, None, "Kept unsaved")]
                self.kept(path, model)
                models[path] = model
        self.kill()
        self.answer_offers(list(models))
        for path, model in models.items():
            self.use(self.windows_named(os.path.basename(path))[0])
            self.assert_saved(path, model, f"{os.path.basename(path)} recovered and saved")

    def from_template(self, index, name):
        """The template picked in the browser (Control+Shift+N) by the arrow
        keys and Return: its untitled document's window, in use."""
        self.keys("ctrl+shift+n")
        browser, corner = window.dialog_of_size(self.run, templates.BROWSER_SIZE)
        self.assertIsNotNone(browser, "no template browser")
        before = set(program_windows(self.process.pid))
        for at in (templates.ALL_GROUP, templates.FIRST_ITEM):
            xdotool("mousemove", str(corner[0] + at[0]), str(corner[1] + at[1]))
            xdotool("click", "1")
        if index:
            xdotool("key", "--clearmodifiers", "--delay", "120", *(["Right"] * index))
        xdotool("key", "--clearmodifiers", "Return")
        made = wait_for(lambda: [w for w in program_windows(self.process.pid) if w not in before and w != browser
                                 and "Untitled" in templates.window_name(w)], f"the document from {name}")[-1]
        self.use(made)
        return made


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
