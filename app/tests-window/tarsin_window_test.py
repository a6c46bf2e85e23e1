#!/usr/bin/python3
"""tarsin under a real X server, used as a person uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and tarsin-preview and the source folder. Each test opens a document in tarsin,
drives it with xdotool (keys and clicks through the X server) and compares
the page on the screen, pixel for pixel, with the page tarsin-preview draws
of the same document (its PDF drawn by pdftocairo at the window's scale).
"""
import atexit
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import Image, ImageChops, ImageGrab, ImageStat
from Xlib import X, XK, display
from Xlib.ext import xtest

TARSIN = PICTURES = SOURCE = PREVIEW = None
WHITE = (255, 255, 255)
# The row of buttons along the window's bottom, under the panes.
BOTTOM_BAR_HEIGHT = 23
# How long a wait for the program may last: on a loaded machine a start, a
# save or a window may take minutes where a quiet one takes a second. Every
# wait ends as soon as what it waits for is there, so only a fault waits
# this long.
PATIENCE = 180


def wait_for(condition, what="the condition", timeout=PATIENCE, interval=0.2):
    """The condition's first true value, polled until the time runs out;
    then the test fails, naming what never came."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout} s, never came: {what}")
        time.sleep(interval)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def screenshot():
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")


def preview_pages(document, folder, scale=1):
    """The pages as a focused pane with nothing selected draws them: the
    preview programs' drawing with the pane's rendering delegate (the
    document's view options, its comments, the change authors' colours), as
    pictures at the scale."""
    out = os.path.join(folder, f"pages-{scale}")
    os.makedirs(out, exist_ok=True)
    subprocess.run([PICTURES, document, str(scale), out, "--as-pane"], check=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=pin_settings(os.path.join(folder, "home"))))
    count = len([n for n in os.listdir(out) if n.startswith("page-")])
    return [Image.open(os.path.join(out, f"page-{i}.png")).convert("RGB") for i in range(1, count + 1)]


_DATA_HOME = []


def data_home():
    """A data folder for every run of the test program, removed at its end:
    the one scripts/run-under-xvfb.sh made for it, or else one of its own."""
    if os.environ.get("XDG_DATA_HOME"):
        return os.environ["XDG_DATA_HOME"]
    if not _DATA_HOME:
        _DATA_HOME.append(tempfile.mkdtemp(prefix="tarsin-window-data-"))
        atexit.register(shutil.rmtree, _DATA_HOME[0], True)
    return _DATA_HOME[0]


def kept_copies(data, process=None):
    """The copies of unsaved changes kept in the data folder (of one
    process, when given), each with its description."""
    folder = os.path.join(data, "com.vindar.tarsin", "Recovery")
    found = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".tarsin"):
            continue
        path = os.path.join(folder, name)
        try:
            with open(path + ".info", encoding="utf-8") as f:
                info = json.load(f)
        except (OSError, ValueError):
            info = {}
        if process is None or info.get("process") == process:
            found.append((path, info))
    return found


def forget_kept_copies(data, process):
    for path, _ in kept_copies(data, process):
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
        os.remove(path + ".info")


def is_palette_window(window_id, env=None):
    """Whether the window is a floating palette (a utility window); env
    names another display than the test's."""
    out = subprocess.run(["xprop", "-id", window_id, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True,
                         env=env).stdout
    return "_NET_WM_WINDOW_TYPE_UTILITY" in out


def palette_settings(home, visible, palette="paragraph"):
    """Settings in the home under which the program starts with one palette
    window holding the one palette, shown or hidden (as a person left it)."""
    folder = os.path.join(home, "com.vindar.tarsin")
    os.makedirs(folder, exist_ok=True)
    heap = ('{\\"VXTPalettesConfigurationHeapSelectedPaletteID\\" = \\"' + palette + '\\"; '
            '\\"VXTPalettesConfigurationHeapPalettesArray\\" = (\\"' + palette + '\\"); }')
    group = ('{\\"VXTPalettesConfigurationHeapGroupVisible\\" = ' + ("true" if visible else "false") + '; '
             '\\"VXTPalettesConfigurationHeapGroupRect\\" = \\"{{0, 0}, {318, 376}}\\"; '
             '\\"VXTPalettesConfigurationHeapGroupHeapsArray\\" = (' + heap + '); }')
    layout = ('{\\"VXTPConfigurationTabDisplayMode\\" = 2; \\"VXTPConfigurationTabDisplaySize\\" = 1; '
              '\\"VXTPConfigurationHeapGroupsArray\\" = (' + group + '); }')
    with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w") as f:
        f.write('[General]\nVXPaletteConfigurations="{\\"tests\\" = ' + layout +
                '; \\"VXLastUsedConfigurationKey\\" = \\"tests\\"; }"\n')


SPELLING_KEY = "vxSpellAsYouTypeMode"


def pin_settings(home):
    """The home's settings with spelling while typing off unless the test
    set it: the window then draws no marks the preview's pictures lack.
    Tests of spelling set the mode themselves, or start with
    pin_spelling=False to meet the program's own default."""
    folder = os.path.join(home, "com.vindar.tarsin")
    path = os.path.join(folder, "com.vindar.tarsin.ini")
    os.makedirs(folder, exist_ok=True)
    if os.path.isdir(path):
        return home
    text = ""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
    if re.search(r"^" + SPELLING_KEY + r"\s*=", text, re.M):
        return home
    line = SPELLING_KEY + '="0"\n'
    if re.search(r"^\[General\]\s*$", text, re.M):
        text = re.sub(r"^\[General\]\s*?\n", lambda m: m.group(0) + line, text, count=1, flags=re.M)
    else:
        text = "[General]\n" + line + text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return home


def hide_palettes(home):
    """Settings under which the program starts with its palettes hidden."""
    palette_settings(home, visible=False)


def program_windows(pid, env=None):
    """The visible windows of the program but its palettes (on the display
    env names, when given)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True, env=env).stdout.split()
    return [w for w in found if not is_palette_window(w, env)]


def shown_windows():
    """Every window the display shows now, of any program."""
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                              capture_output=True, text=True).stdout.split())


def open_menu(key):
    """Presses the key that opens a menu of the menu bar (Alt and its
    letter) and waits for the menu to show: keys pressed before it shows
    go to the window under it. The menu's windows, for windows_gone: a
    click made while the menu still shows only closes it."""
    shown = shown_windows()
    xdotool("key", "--clearmodifiers", key)
    return wait_for(lambda: shown_windows() - shown, f"the menu of {key}")


def windows_after(action, what="a new window"):
    """Does the action (a click on a pop-up, a key that opens a menu or a
    sheet) and waits for windows to show that did not before: their ids.
    Keys or clicks meant for them wait for them: sent before, they go to
    the window under them."""
    shown = shown_windows()
    action()
    return wait_for(lambda: shown_windows() - shown, what)


def window_after(action, what="a new window"):
    """As windows_after: the id of one of the new windows."""
    return sorted(windows_after(action, what))[-1]


def windows_gone(windows, what="the windows to close"):
    """Waits until none of the windows shows any more."""
    wait_for(lambda: not set(windows) & shown_windows(), what)


def return_closes_panel(panel_shows, what="the panel to close"):
    """Presses Return in a file panel whose name is typed: the panel takes
    the name even while its completion list shows. Should the panel still
    show a while later (the list alone closed), one more Return; then waits
    for it to go. panel_shows answers whether the panel shows."""
    xdotool("key", "Return")
    try:
        wait_for(lambda: not panel_shows(), what, timeout=5)
    except AssertionError:
        if panel_shows():
            xdotool("key", "Return")
    wait_for(lambda: not panel_shows(), what)


def focused_window(env=None):
    """The window with the keyboard now (its top-level client's id)."""
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, env=env).stdout.strip()


def wait_for_keyboard(window_id, what=None, env=None):
    """Waits until the window has the keyboard: keys typed before go to
    the window that had it."""
    wait_for(lambda: focused_window(env) == str(window_id), what or f"the keyboard in window {window_id}")


def held_keys():
    """The key codes the X server holds down now, modifiers aside (a test
    may hold Shift or Control for a click)."""
    d = display.Display()
    try:
        pressed = d.query_keymap()
        modifiers = {code for codes in d.get_modifier_mapping() for code in codes if code}
    finally:
        d.close()
    return {i * 8 + bit for i, byte in enumerate(pressed) for bit in range(8) if byte >> bit & 1} - modifiers


def assert_no_key_held():
    """Fails when the server still holds a key down: an earlier press whose
    release never reached the server, which would swallow the next press
    of that key."""
    held = held_keys()
    if held:
        raise AssertionError(f"the X server holds keys down before a press (key codes {sorted(held)}): "
                             "an earlier key's release never reached it, and the next press of it would be lost")


def press_keys(window_id, *keys, delay=None):
    """Presses the keys as a keyboard does, in the window given the
    keyboard first; the delay (ms) is a typist's, between two keys. Not by
    --window: xdotool then sends each press and release by XTEST only while
    that window has the keyboard, and sends the rest to it as synthetic
    events, so that a key that opens a window or moves the keyboard
    (Control+N, Save As, Control+F, a sheet) has its release sent where the
    server never sees it; the server holds the key down, and the next press
    of it, in whichever window, is lost."""
    assert_no_key_held()
    xdotool("windowfocus", "--sync", str(window_id))
    if delay is not None:
        xdotool("key", "--clearmodifiers", "--delay", str(delay), *keys)
        return
    # One run of xdotool a key: a key apart from the next as a person's.
    for k in keys:
        xdotool("key", "--clearmodifiers", k)


def type_keys(window_id, text, delay=None):
    """Types the text as a keyboard does, in the window given the keyboard
    first (why not by --window: press_keys)."""
    assert_no_key_held()
    xdotool("windowfocus", "--sync", str(window_id))
    xdotool("type", *(["--delay", str(delay)] if delay is not None else []), text)


def raise_window(window_id):
    """Raises the window above the others (under a window manager) and
    waits until the manager stacks it on top: clicks meant for it would
    reach a window over it."""
    xdotool("windowraise", window_id)
    # Without a manager the server restacks the window at once (a manager
    # that ended leaves its stacking list behind on the root window).
    if subprocess.run(["wmctrl", "-m"], capture_output=True).returncode != 0:
        return

    def on_top():
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
        ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]
        return not ids or ids[-1] == int(window_id)
    wait_for(on_top, f"window {window_id} on top")


def region_changed(box, before, what="the screen to change", beyond_caret=False):
    """The screen's box once it differs from before (a picture of the box)
    and has stopped changing: what a click or a key redrew there. With
    beyond_caret, a difference the blinking caret explains does not count
    (keys typed into a box where the caret blinks)."""
    def changed():
        found = ImageChops.difference(screenshot().crop(box), before).getbbox()
        return found is not None and not (beyond_caret and is_caret_box(found))
    wait_for(changed, what)
    return still_region(box)


def drawn_after(box, act, what="what the act draws"):
    """Does the act (keys, a click) on the box of the screen once it
    stands still, and comes back once the box has drawn more than a blink
    of the caret and stands still again: its picture then."""
    before = still_region(box)
    act()
    return region_changed(box, before, f"{what} drawn", beyond_caret=True)


def start_window_manager(*flags):
    """openbox on the display, once it manages windows."""
    manager = subprocess.Popen(["openbox", *flags], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: manager.poll() is not None or subprocess.run(["wmctrl", "-m"], capture_output=True).returncode == 0,
             "the window manager")
    if manager.poll() is not None:
        raise AssertionError("the window manager ended at its start")
    return manager


def drag_source_window(source, place, timeout=PATIENCE):
    """Waits for the drag source program's window, moves it to the screen
    point and answers where a press on its label starts a drag."""
    found = []
    deadline = time.time() + timeout
    while time.time() < deadline and not found:
        found = program_windows(source.pid)
        time.sleep(0.1)
    if not found:
        return None
    xdotool("windowmove", "--sync", found[-1], str(place[0]), str(place[1]))
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", found[-1]).split())
    return (int(geometry["X"]) + 60, int(geometry["Y"]) + 40)


def press_and_drag(start, at):
    """Presses the first button at start and moves to at as a hand does:
    past the drag distance, over in twelve steps, resting there, then a
    pixel on so that the target hears a move at the point. The button stays
    down for the caller to release."""
    # The pauses are the hand's: a drag is judged by its moves over time.
    xdotool("mousemove", str(start[0]), str(start[1]))
    time.sleep(0.2)
    xdotool("mousedown", "1")
    for k in range(1, 13):
        xdotool("mousemove", str(start[0] + (at[0] - start[0]) * k // 12),
                str(start[1] + (at[1] - start[1]) * k // 12))
        time.sleep(0.05)
    time.sleep(0.4)
    xdotool("mousemove_relative", "--", "1", "0")


def drop_from_source(drag_source, folder, kind, payload, place, at, while_held=None):
    """Runs the drag source program (tarsin-drag-source) with its window at
    the screen point place, drags its payload from there and drops it at
    the screen point at; answers what the source heard ("taken",
    "refused") once its drag has ended, and the source's process, for the
    caller to end. while_held, when given, runs with the button still down
    over the drop point."""
    report = os.path.join(folder, "drag-report.txt")
    if os.path.exists(report):
        os.remove(report)
    source = subprocess.Popen([drag_source, report, kind, payload])
    start = drag_source_window(source, place)
    if start is None:
        return "", source
    press_and_drag(start, at)
    if while_held:
        while_held()
    time.sleep(0.2)
    xdotool("mousemove_relative", "--", "-1", "0")
    time.sleep(0.4)
    xdotool("mouseup", "1")

    def heard():
        if not os.path.exists(report):
            return ""
        with open(report, encoding="utf-8") as f:
            return f.read()
    return wait_for(heard, "the end of the drag"), source


class Tarsin:
    """One run of the program on a document, with its window."""

    def __init__(self, document, home, pin_spelling=True):
        if pin_spelling:
            pin_settings(home)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=home)
        # The user's libraries of the runs stay in a folder of the test
        # program's, unless a test put them elsewhere.
        env.setdefault("XDG_DATA_HOME", data_home())
        self.data_home = env["XDG_DATA_HOME"]
        self.process = subprocess.Popen([TARSIN, document], env=env)
        self.window = None
        deadline = time.time() + PATIENCE
        while time.time() < deadline and self.window is None:
            if self.process.poll() is not None:
                raise AssertionError(f"tarsin ended ({self.process.returncode}) before showing {document}")
            # The palette windows may show before the document's.
            found = program_windows(self.process.pid)
            if found:
                self.window = found[-1]
            time.sleep(0.1)
        if self.window is None:
            raise AssertionError("tarsin showed no window")
        # With no window manager a new window may or may not get the
        # keyboard: it is given it, so that its pages draw as focused.
        xdotool("windowfocus", "--sync", self.window)
        self.wait_until_still()

    @property
    def palettes(self):
        """The floating palettes' windows shown now, beside the document's."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True).stdout.split()
        return {w for w in found if is_palette_window(w)}

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def wait_until_still(self, timeout=PATIENCE):
        """Waits until the screen shows a page and stops changing."""
        deadline = time.time() + timeout
        last = changed = None
        while time.time() < deadline:
            time.sleep(0.3)
            shot = screenshot()
            if last is not None and find_pages(shot, self):
                changed = ImageChops.difference(shot, last).getbbox()
                # The caret blinks; all else stands still.
                if changed is None or is_caret_box(changed):
                    return shot if changed is None or caret_is_drawn(shot, last, changed) else last
            last = shot
            continue
        raise AssertionError(f"the window never settled (last change {changed})")

    def key(self, *keys):
        """Presses the keys as a keyboard does (press_keys), in their
        order; the screen once the window stands still."""
        press_keys(self.window, *keys)
        return self.wait_until_still()

    def close(self):
        self.process.kill()
        self.process.wait()
        # A run killed after a minute of edits leaves a copy of them, which
        # the next start would offer: the test's next run starts afresh.
        forget_kept_copies(self.data_home, self.process.pid)


def clipboard(target):
    """What the clipboard's owner gives for the target, as another program reads it."""
    return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target],
                          capture_output=True, timeout=PATIENCE).stdout


# What the clipboard holds while a copy is awaited: another program's text,
# which the program's copy replaces.
NOT_YET_COPIED = "(not yet copied)"


def put_on_clipboard(text):
    """Another program's text on the clipboard (xclip keeps it until another
    owner takes the clipboard), once it is there."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: clipboard("UTF8_STRING").decode(errors="replace") == text, "the text on the clipboard")


def copied_text(run, done=lambda text: bool(text.strip()), timeout=PATIENCE):
    """The whole text as a copy gives it to another program (Control+A,
    Control+C), once it is there (done), without carriage returns. The
    clipboard holds another program's text until the copy is made, so an
    earlier copy is never taken for this one."""
    put_on_clipboard(NOT_YET_COPIED)
    run.key("ctrl+a")
    run.key("ctrl+c")
    deadline = time.monotonic() + timeout
    text = ""
    while time.monotonic() < deadline:
        text = clipboard("text/plain;charset=utf-8").decode(errors="replace")
        if text != NOT_YET_COPIED and done(text):
            break
        time.sleep(0.2)
    return text.replace("\r", "")


def window_of_size(run, size, timeout=PATIENCE):
    """The top left corner of the program's visible window of the size (a
    dialog's), none when none comes up in time. The corner is xwininfo's
    absolute one: xdotool's counts the window manager's frame a second time."""
    return window_and_corner_of_size(run, size, timeout)[1]


def window_and_corner_of_size(run, size, timeout=PATIENCE):
    """The id and top left corner of the program's visible window of the
    size, (None, None) when none comes up in time."""
    deadline = time.time() + timeout
    while True:
        for found in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                                    capture_output=True, text=True).stdout.split():
            info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
            values = dict((k.strip(), v.strip()) for k, v in
                          (line.split(":", 1) for line in info.splitlines() if ":" in line))
            if (int(values.get("Width", 0)), int(values.get("Height", 0))) == size:
                return found, (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))
        if time.time() >= deadline:
            return None, None
        time.sleep(0.2)


def dialog_of_size(run, size):
    """The id and top left corner of the program's window of the size (a
    dialog's) once it has the keyboard and has drawn its controls: clicks
    made before land where its controls are not yet. (None, None) when no
    such window comes up in time."""
    found, corner = window_and_corner_of_size(run, size)
    if found is None:
        return None, None
    xdotool("windowfocus", "--sync", found)
    wait_for_keyboard(found, f"the keyboard in the window of {size}")
    still_region((corner[0], corner[1], corner[0] + size[0], corner[1] + size[1]))
    # A window manager may have placed it anew meanwhile.
    return window_and_corner_of_size(run, size)


def window_of_size_gone(run, size, timeout=PATIENCE):
    """Whether the program's window of the size (a dialog's) went, waiting
    for it to go; false when it still shows once the time runs out."""
    deadline = time.monotonic() + timeout
    while window_and_corner_of_size(run, size, timeout=0)[0] is not None:
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.2)
    return True


def still_region(box, timeout=PATIENCE):
    """The screen's box once two looks half a second apart agree but for a
    blinking caret: a window that has drawn what it shows, however late a
    loaded machine draws it."""
    deadline = time.monotonic() + timeout
    last = screenshot().crop(box)
    while True:
        time.sleep(0.5)
        now = screenshot().crop(box)
        changed = ImageChops.difference(last, now).getbbox()
        if changed is None or is_caret_box(changed) or time.monotonic() >= deadline:
            return now
        last = now


def click_in_window(origin, size, rect, pause=0.3, opens=False):
    """A click 10 pixels into a control of a window at the origin, the
    control's rectangle given from the window's bottom left (y upwards).
    A click that opens a window (a pop-up's menu) comes back once it shows,
    with its id: what is pressed next goes to it. Clicks and keys meant for
    the same window reach it in their order, so nothing else needs a wait
    (pause=0); a caller with no condition of its own pauses."""
    x, y, w, h = rect
    xdotool("mousemove", str(origin[0] + x + 10), str(origin[1] + size[1] - y - h // 2))
    if opens:
        return window_after(lambda: xdotool("click", "1"), "the window the click opens")
    xdotool("click", "1")
    if pause:
        time.sleep(pause)
    return None


def pick_colour(origin, size, picker, wanted, what):
    """Opens the colour picker button's popover (the picker's rectangle from
    the window's bottom left), clicks the first box of its colour table whose
    colour passes `wanted` and closes the popover with Escape; back once the
    window has drawn the change, with the colour clicked."""
    window_box = (origin[0], origin[1], origin[0] + size[0], origin[1] + size[1])
    before = screenshot().crop(window_box)
    popover = click_in_window(origin, size, picker, opens=True)
    info = subprocess.run(["xwininfo", "-id", popover], capture_output=True, text=True).stdout
    x0 = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y0 = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    w = int(re.search(r"Width:\s+(\d+)", info).group(1))
    h = int(re.search(r"Height:\s+(\d+)", info).group(1))
    picture = still_region((x0, y0, x0 + w, y0 + h)).convert("RGB")
    spot = next(((x, y) for y in range(4, h - 4, 2) for x in range(4, w - 4, 2)
                 if all(wanted(picture.getpixel((x + dx, y + dy))) for dx in (-3, 0, 3) for dy in (-3, 0, 3))), None)
    assert spot is not None, f"no {what} box in the popover"
    colour = picture.getpixel(spot)
    xdotool("mousemove", str(x0 + spot[0]), str(y0 + spot[1]))
    xdotool("click", "1")
    region_changed(window_box, before, f"the window drawn with the {what}")
    xdotool("key", "Escape")
    windows_gone([popover], "the popover to close")
    return colour


def click_first_line(run):
    """A click into the first page's first line of text."""
    shot = screenshot()
    x, y, w, h = find_pages(shot, run)[0]
    px = shot.load()
    for row in range(y + 2, y + h):
        dark = [c for c in range(x + 2, x + w - 2) if sum(px[c, row]) < 300]
        if dark:
            # Keys that follow the click reach the window after it.
            xdotool("mousemove", str(dark[0] + 1), str(row + 3))
            xdotool("click", "1")
            return
    shot.save(os.path.join(tempfile.gettempdir(), "tarsin-no-first-line.png"))
    raise AssertionError(f"no text on the page at {(x, y, w, h)}")


def main_text(path):
    """The characters of a package's main text (folder or zipped)."""
    if os.path.isdir(path):
        with open(os.path.join(path, "main.xml"), "rb") as f:
            data = f.read()
    else:
        with zipfile.ZipFile(path) as package:
            data = package.read("main.xml")
    return "".join(ElementTree.fromstring(data).find(".//document-text").itertext())


def main_xml(path, marks=True):
    """The main.xml of a saved package (zipped or a folder) as text; without
    the panes' caret and selection marks when `marks` is false."""
    if os.path.isdir(path):
        with open(os.path.join(path, "main.xml"), "rb") as f:
            xml = f.read().decode("utf-8")
    else:
        with zipfile.ZipFile(path) as package:
            xml = package.read("main.xml").decode("utf-8")
    return xml if marks else without_selection_marks(xml)


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def preview_pdf_text(document, folder, raw=False):
    """The document's text as pdftotext reads tarsin-preview's PDF of it,
    pages parted by form feeds; in the order of the page's content stream
    when `raw`."""
    pdf = os.path.join(folder, "preview.pdf")
    # The preview program stands beside the program in the build tree.
    preview = PREVIEW or os.path.join(os.path.dirname(os.path.abspath(TARSIN)), "..", "preview", "tarsin-preview")
    subprocess.run([preview, document, pdf], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return subprocess.run(["pdftotext", *(["-raw"] if raw else []), pdf, "-"], check=True, capture_output=True,
                          text=True).stdout


def without_selection_marks(xml):
    """A saved main.xml without the marks of where each pane's caret or
    selection stood when it was saved: a test that judges the text, or
    compares two saves made with the caret elsewhere, leaves them out."""
    return re.sub(r"<(secondary-)?selection-[a-z-]+( aspect-index='[0-9]+')?/>", "", xml)


def file_version(path):
    """What tells one written version of a file from the next: a save
    writes a new file beside the old and renames it over it, so a new
    version is whole once it shows."""
    try:
        found = os.stat(path)
    except FileNotFoundError:
        return None
    return found.st_ino, found.st_mtime_ns, found.st_size


def saved_by(path, press):
    """Calls press (the keys of a save, pressed as the test presses keys)
    and comes back once the document's file is a new version; a save that
    writes nothing fails the test."""
    before = file_version(path)
    press()
    wait_for(lambda: file_version(path) not in (before, None), f"a save of {path}")


def save_by_key(run, path):
    """File > Save by its key, back once the document's file has changed."""
    saved_by(path, lambda: press_keys(run.window, "ctrl+s"))


# The key codes of the letters on the US layout, read once the X server
# runs: pressed by code, a key types what the active layout puts there.
US_KEYCODES = {}


def remember_us_keycodes():
    d = display.Display()
    for letter in "abcdefghijklmnopqrstuvwxyz":
        US_KEYCODES[letter] = d.keysym_to_keycode(XK.string_to_keysym(letter))
    d.close()


def press_keycodes(run, letters, pause=0.05):
    """Presses the keys that carry these letters on the US layout, by their
    key codes: what they type is the active layout's."""
    xdotool("windowfocus", "--sync", run.window)
    d = display.Display()
    # The pause is a typist's, between two keys.
    for letter in letters:
        code = US_KEYCODES[letter]
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        time.sleep(pause)
    d.close()


def sample_path():
    """The sample in the program's plain styles: the pages the tests' positions
    and style names are measured on (the bundled sample, in the writer's
    styles, is checked by the sample's own tests)."""
    return os.path.join(SOURCE, "extensions/sample/tests/PlainSample.tarsin")


def sample_copy(folder, name="Sample.tarsin"):
    """A copy of the bundled sample in the folder, under the name: its path."""
    path = os.path.join(folder, name)
    shutil.copy(sample_path(), path)
    return path


class FolderTest(unittest.TestCase):
    """Tests each with a folder of its own in self.dir."""

    def setUp(self):
        super().setUp()
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)
        super().tearDown()


class ManagedWindowTest(FolderTest):
    """Tests under a window manager (openbox places and focuses windows as
    a desktop does), each with a folder of its own in self.dir."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.manager = start_window_manager()

    @classmethod
    def tearDownClass(cls):
        cls.manager.kill()
        cls.manager.wait()
        super().tearDownClass()


class SampleWindowTest(FolderTest):
    """Each test's own copy of the sample (self.document, named
    sample_name) open in a Tarsin of its own (self.run_) whose home is in
    the test's folder. Combined with ManagedWindowTest, under openbox."""

    sample_name = "Sample.tarsin"

    def setUp(self):
        super().setUp()
        self.document = sample_copy(self.dir, self.sample_name)
        home = os.path.join(self.dir, "home")
        self.prepare_home(home)
        self.run_ = Tarsin(self.document, home)

    def prepare_home(self, home):
        """What a test puts into the program's home before it starts."""

    def tearDown(self):
        self.run_.close()
        super().tearDown()


# The caret: a bar up to three pixels wide (two, or three where it stands
# between pixels) and at most as high as a title's line (the DOCX fixture
# starts with one of 51 pixels).
CARET_MAX_WIDTH = 3
CARET_MAX_HEIGHT = 80


def is_caret_box(box):
    return box[2] - box[0] <= CARET_MAX_WIDTH and box[3] - box[1] <= CARET_MAX_HEIGHT


def caret_is_drawn(shot, other, box):
    """Of two screens that differ by the blinking caret, whether this one
    shows it (it is the darker there)."""
    region = box
    return sum(ImageStat.Stat(shot.crop(region)).mean) <= sum(ImageStat.Stat(other.crop(region)).mean)


def unexplained_differences(screen, reference):
    """Every pixel where the screen differs from the reference, other than a
    caret (the pane blinks it, the reference has none): the first ten, as
    (x, y, screen, reference)."""
    bbox = ImageChops.difference(screen, reference).getbbox()
    if bbox is None:
        return []
    a, b = screen.load(), reference.load()
    found = []
    for y in range(bbox[1], bbox[3]):
        for x in range(bbox[0], bbox[2]):
            if a[x, y] != b[x, y]:
                found.append((x, y, a[x, y], b[x, y]))
    # The caret darkens a thin bar and nothing else.
    if is_caret_box(bbox) and all(sum(p) <= sum(q) for _, _, p, q in found):
        return []
    return found[:10]


def box(rect):
    left, top, width, height = rect
    return (left, top, left + width, top + height)


def words(text):
    """The words of a text, without punctuation and the direction marks that
    pdftotext puts round right-to-left runs."""
    marks = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e"), " ")
    found = []
    for word in text.translate(marks).split():
        word = word.strip(".,:;!?()،\"'")
        if word:
            found.append(word)
    return found


def find_pages(shot, tarsin):
    """The white rectangles (pages) in the window's panes, as (x, y, w, h) in
    screen pixels; a page cut by the window's edge reaches to that edge."""
    x0, y0, w, h = tarsin.geometry()
    px = shot.load()
    pages = []
    # Rows at a quarter and three quarters of the pane, scanned for white runs
    # that start on the background; each run is followed up and down.
    for row in (y0 + h // 4, y0 + h // 2, y0 + 3 * h // 4):
        x = x0
        while x < x0 + w:
            if px[x, row] == WHITE and x > x0 and px[x - 1, row] != WHITE:
                left = x
                while x < x0 + w and px[x, row] == WHITE:
                    x += 1
                probe = left + 1
                top = row
                while top > y0 and px[probe, top - 1] == WHITE:
                    top -= 1
                bottom = row
                while bottom < y0 + h - 1 and px[probe, bottom + 1] == WHITE:
                    bottom += 1
                # The width along the page's top row, which only the margin
                # crosses (the row scanned may cross guides the pane draws).
                right = left
                while right < x0 + w and px[right, top] == WHITE:
                    right += 1
                x = max(x, right)
                page = (left, top, right - left, bottom - top + 1)
                # A page's left neighbour is the background (or its shadow)
                # all along the page, never a glyph of the text.
                beside = all(px[left - 1, top + (page[3] - 1) * k // 4] != WHITE for k in range(5))
                if page[2] > 100 and beside and page not in pages:
                    pages.append(page)
            x += 1
    return sorted(pages, key=lambda p: (p[1], p[0]))


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.close()
        shutil.rmtree(self.dir)

    def open(self, document):
        run = Tarsin(document, self.home)
        self.runs.append(run)
        return run

    def assert_page_equals(self, shot, tarsin, page_rect, reference, from_bottom=False, name="page",
                           cut_at_right=False, scroller_below=False):
        """The visible part of the page on the screen equals the same part of
        the reference, pixel for pixel. With a scroller along the pane's
        foot, the part above it (the page as found on the screen)."""
        x0, y0, w, h = tarsin.geometry()
        left, top, width, height = page_rect
        if cut_at_right:
            # The window's edge cuts the page: the part on the screen.
            self.assertLess(width, reference.width)
            reference = reference.crop((0, 0, width, reference.height))
        self.assertEqual(width, reference.width, f"{name}: width on screen against the preview's")
        if from_bottom:
            # The page's bottom is on the screen; its top may be above.
            visible = height
            screen = shot.crop((left, top, left + width, top + visible))
            ref = reference.crop((0, reference.height - visible, width, reference.height))
        else:
            visible = min(reference.height, y0 + h - BOTTOM_BAR_HEIGHT - top)
            if scroller_below:
                visible = min(visible, height)
            screen = shot.crop((left, top, left + width, top + visible))
            ref = reference.crop((0, 0, width, visible))
        self.assertGreater(visible, 200, f"{name}: too little of the page shows")
        unexplained = unexplained_differences(screen, ref)
        if unexplained:
            screen.save(os.path.join(tempfile.gettempdir(), f"tarsin-{name}-screen.png"))
            ref.save(os.path.join(tempfile.gettempdir(), f"tarsin-{name}-preview.png"))
        self.assertEqual(unexplained, [], f"{name}: pixels that differ from the preview's page (first ten)")

    def assert_page_is(self, shot, tarsin, page_rect, references, index, name):
        """Away from 100 % images and glyph edges are resampled at other pixel
        phases: the page on the screen is the reference page nearest to it
        (mean difference per channel), and close to it."""
        x0, y0, w, h = tarsin.geometry()
        left, top, width, _ = page_rect
        visible = min(references[index].height, y0 + h - BOTTOM_BAR_HEIGHT - top)
        screen = shot.crop((left, top, left + width, top + visible))

        def distance(reference):
            if reference.width != width:
                return float("inf")
            diff = ImageChops.difference(screen, reference.crop((0, 0, width, visible)))
            return sum(ImageStat.Stat(diff).mean) / 3

        distances = [distance(r) for r in references]
        self.assertEqual(distances.index(min(distances)), index, f"{name}: nearest pages {distances}")
        self.assertLess(distances[index], 0.2, f"{name}: too far from the page")

    def first_page_test(self, document, reference_document=None):
        run = self.open(document)
        shot = run.wait_until_still()
        pages = find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        reference = preview_pages(reference_document or document, self.dir)[0]
        self.assert_page_equals(shot, run, pages[0], reference, name=os.path.basename(document))
        return run

    def sample(self):
        return os.path.join(SOURCE, "extensions/sample/tests/PlainSample.tarsin")

    def test_zipped_sample_first_page_equals_preview(self):
        self.first_page_test(self.sample())

    def test_folder_sample_first_page_equals_preview(self):
        folder = os.path.join(self.dir, "Sample.tarsin")
        with zipfile.ZipFile(self.sample()) as package:
            package.extractall(folder)
        self.assertTrue(os.path.isdir(folder))
        self.first_page_test(folder)

    def save_as(self, run, path):
        """Save As through the save panel, typing the path."""
        xdotool("windowfocus", "--sync", run.window)
        before = file_version(path)
        # The panel is a second window of the program; type once it shows
        # and has the keyboard.
        xdotool("key", "--clearmodifiers", "ctrl+shift+s")
        panel = wait_for(lambda: [w for w in program_windows(run.process.pid) if w != run.window], "the save panel")
        wait_for_keyboard(panel[-1], "the keyboard in the save panel")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", path)
        xdotool("key", "Return")
        # Written whole: a save renames its new file into place.
        wait_for(lambda: file_version(path) not in (before, None), "Save As to write the file")

    def import_test(self, fixture):
        """An import opens untitled; its first page equals the preview's page
        of the package it is saved as."""
        original = os.path.join(self.dir, os.path.basename(fixture))
        shutil.copy(fixture, original)
        with open(original, "rb") as f:
            before = f.read()
        run = self.open(original)
        shot = run.wait_until_still()
        pages = find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        # Untitled, the window is named as the save panel proposes: the
        # imported file's name.
        self.assertIn(os.path.splitext(os.path.basename(fixture))[0], xdotool("getwindowname", run.window))
        saved = os.path.join(self.dir, "saved.tarsin")
        self.save_as(run, saved)
        with open(original, "rb") as f:
            self.assertEqual(f.read(), before, "the original changed")
        reference = preview_pages(saved, self.dir)[0]
        self.assert_page_equals(shot, run, pages[0], reference, name=os.path.basename(fixture))

    def test_rtf_first_page_equals_preview_of_its_package(self):
        self.import_test(os.path.join(SOURCE, "exchange-programs/tests/fixtures/notes.rtf"))

    # Its table's borders are as thin as a twentieth of a point: the import
    # must make their widths as the package keeps them.
    def test_rtf_table_draws_as_its_saved_package(self):
        self.import_test(os.path.join(SOURCE, "exchange-programs/tests/fixtures/multilingual.rtf"))

    # A footer whose page fields stand in a roman font this machine lacks,
    # as the office suite writes its RTF: its words, not missing glyphs.
    def test_rtf_footer_with_page_fields_draws_as_its_saved_package(self):
        os.makedirs(os.path.join(self.dir, "written"))
        rtf = os.path.join(self.dir, "written", "footer-fields.rtf")
        with open(rtf, "w") as f:
            f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Nowhere Serif;}}\\margb1440\\footery720"
                    "{\\footer\\pard\\plain\\qc\\f0\\fs24 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} of "
                    "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}\\par\\pard\\ql Folio "
                    "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\par}"
                    "\\pard\\plain\\f0\\fs24 First page.\\page Second page.\\par}")
        self.import_test(rtf)

    def test_docx_first_page_equals_preview_of_its_package(self):
        self.import_test(os.path.join(SOURCE, "fuzz/corpus/docx_package/python-docx-features.docx"))

    def test_end_key_shows_the_last_page(self):
        run = self.open(self.sample())
        references = preview_pages(self.sample(), self.dir)
        # Control+End takes the caret to the end of the text, and the pane
        # scrolls to it: the last page shows.
        shot = run.key("ctrl+End")
        pages = find_pages(shot, run)
        self.assertTrue(pages)
        self.assert_page_equals(shot, run, pages[-1], references[-1], name="last")
        # Control+Home goes back to the first page.
        shot = run.key("ctrl+Home")
        self.assert_page_equals(shot, run, find_pages(shot, run)[0], references[0], name="first-again")

    def test_zoom_and_spread_keep_the_slot_at_the_top(self):
        run = self.open(self.sample())
        # Alt+Page Down: the second slot (page 2) at the top of the pane,
        # whatever height the pane has (a plain Page Down scrolls a screen).
        shot = run.key("alt+Next")
        pages = find_pages(shot, run)
        top_page = pages[0]
        x0, y0, w, h = run.geometry()
        reference = preview_pages(self.sample(), self.dir)
        self.assert_page_equals(shot, run, top_page, reference[1], name="page-2")
        gap = top_page[1] - y0
        # Zoom In (to 125 %): page 2 still starts the same distance under the
        # pane's top, now drawn at 125 %.
        shot = run.key("ctrl+equal")
        zoomed = find_pages(shot, run)[0]
        self.assertEqual(zoomed[1] - y0, gap)
        big = preview_pages(self.sample(), self.dir, scale=1.25)
        self.assertEqual(zoomed[2], big[1].width)
        self.assert_page_is(shot, run, zoomed, big, 1, name="page-2-zoomed")
        # Actual Size, then Two Up from the View menu: the same slot (now
        # pages 3 and 4) stays at the top.
        run.key("ctrl+0")
        open_menu("alt+v")
        # The menu opens on its first item; upwards it wraps round to the
        # spread modes that close it: Spread, Four Up, Two Up.
        xdotool("key", "Up", "Up", "Up", "Return")
        shot = run.wait_until_still()
        # Two slots of two pages: the second slot's top is kept as far as the
        # document reaches (its end is then at the pane's bottom).
        found = find_pages(shot, run)
        pages = [p for p in found if p[1] == found[0][1]]
        self.assertEqual(len(pages), 2, f"two pages side by side at the top: {found}")
        self.assertGreaterEqual(pages[0][1] - y0, gap)
        # The spread is wider than the window: the pane's horizontal scroller
        # may cover the pages' feet.
        self.assert_page_equals(shot, run, pages[0], reference[2], name="two-up-left", scroller_below=True)
        self.assert_page_equals(shot, run, pages[1], reference[3], name="two-up-right", cut_at_right=True,
                                scroller_below=True)

    def edit_menu(self, run, mnemonic):
        """An item of the Edit menu, chosen by its underlined letter."""
        xdotool("windowfocus", "--sync", run.window)
        open_menu("alt+e")
        xdotool("key", mnemonic)
        return run.wait_until_still()

    def save(self, run, path):
        """File > Save (its key), then the package's entries once written."""
        save_by_key(run, path)
        with zipfile.ZipFile(path) as package:
            return {name: package.read(name) for name in package.namelist()}

    def preview_text(self, document):
        """The document's text as pdftotext reads the preview's PDF of it."""
        return preview_pdf_text(document, self.dir, raw=True)

    def test_the_focused_window_blinks_its_caret_at_the_start_of_the_text(self):
        run = self.open(self.sample())
        xdotool("windowfocus", "--sync", run.window)
        reference = preview_pages(self.sample(), self.dir)[0]
        seen = set()
        # Looks over a second and a half: the caret blinks on and off.
        for _ in range(10):
            shot = screenshot()
            page = box(find_pages(shot, run)[0])
            seen.add(ImageChops.difference(shot.crop(page), reference.crop((0, 0, page[2] - page[0], page[3] - page[1]))).getbbox())
            time.sleep(0.15)
        # Off, the page is the reference; on, only the caret differs:
        # a thin bar in the first line of the text.
        self.assertIn(None, seen)
        carets = [b for b in seen if b is not None]
        self.assertTrue(carets, "no caret")
        for caret in carets:
            self.assertTrue(is_caret_box(caret), caret)
            self.assertLess(caret[1], reference.height // 4)
            self.assertLess(caret[0], reference.width // 2)

    def test_select_all_then_copy_puts_the_documents_text_on_the_clipboard(self):
        run = self.open(self.sample())
        shot = self.edit_menu(run, "a")
        # The selection shows: the first page is no longer as the pane
        # with nothing selected draws it.
        reference = preview_pages(self.sample(), self.dir)[0]
        self.assertNotEqual(unexplained_differences(shot.crop(box(find_pages(shot, run)[0])), reference), [])
        put_on_clipboard(NOT_YET_COPIED)
        self.edit_menu(run, "c")
        copied = wait_for(lambda: (lambda text: text != NOT_YET_COPIED and text)(
            clipboard("UTF8_STRING").decode(errors="replace")), "the copy on the clipboard")
        # Every word copied is a word of the document's pages, and the main
        # text of every page is there, in its order.
        pdf_words = set(words(self.preview_text(self.sample())))
        copied_words = words(copied)
        self.assertGreater(len(copied_words), 60)
        self.assertEqual([w for w in copied_words if w not in pdf_words], [])
        text = " ".join(copied.split())
        for sentence in ("Tarsin sample document", "This page is written in English.",
                         "עמוד זה כתוב בעברית, וכותרתו מופיעה בתוכן העניינים.",
                         "هذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها."):
            self.assertIn(sentence, text)
        self.assertLess(text.index("This page is written"), text.index("עמוד זה"))

    def test_text_pasted_from_the_clipboard_is_saved_and_undo_gives_the_package_back(self):
        document = os.path.join(self.dir, "Edited.tarsin")
        shutil.copy(self.sample(), document)
        run = self.open(document)
        saved = self.save(run, document)
        # Another program puts text on the clipboard; it is pasted at the
        # caret, which a document opens with at the start of its text.
        words_pasted = "Pasted from another program"
        put_on_clipboard(words_pasted)
        self.edit_menu(run, "p")
        # Undo takes the paste back (a save clears the undo history, so the
        # package is saved after it): the saved package is the one before.
        self.edit_menu(run, "u")
        self.assertEqual(self.save(run, document), saved)
        # Pasted again and saved, the document starts with the words.
        self.edit_menu(run, "p")
        edited = self.save(run, document)
        self.assertNotEqual(edited["main.xml"], saved["main.xml"])
        text = self.preview_text(document)
        self.assertTrue(text.startswith(words_pasted + "Tarsin sample document"), text[:80])

    def test_the_same_document_given_twice_opens_one_window(self):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=pin_settings(self.home),
                   XDG_DATA_HOME=data_home())
        process = subprocess.Popen([TARSIN, self.sample(), os.path.join(SOURCE, "extensions/../extensions/sample/tests/PlainSample.tarsin")],
                                   env=env)
        try:
            wait_for(lambda: program_windows(process.pid), "the document's window")
            # The program opens every document it was given in one go, and
            # draws the first window after: once it has drawn, a second
            # window would show too.
            still_region((0, 0) + screenshot().size)
            found = program_windows(process.pid)
            self.assertEqual(len(found), 1, "one window for the one document")
        finally:
            process.kill()
            process.wait()

    def test_a_document_that_does_not_open_shows_one_alert(self):
        bad = os.path.join(self.dir, "Broken.tarsin")
        with open(bad, "wb") as f:
            f.write(b"PK\x03\x04 not a package")
        before = sorted(os.listdir(self.dir))
        # The start-up records in the settings that the libraries' factory
        # items are installed: the settings live apart from the document.
        settings = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, settings, True)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=pin_settings(settings), XDG_DATA_HOME=data_home())
        process = subprocess.Popen([TARSIN, bad], env=env)
        try:
            found = wait_for(lambda: program_windows(process.pid), "the alert")
            self.assertEqual(len(found), 1, "one alert window")
            xdotool("windowfocus", "--sync", found[0])
            xdotool("key", "Return")
            self.assertEqual(process.wait(timeout=PATIENCE), 1)
        finally:
            if process.poll() is None:
                process.kill()
        self.assertEqual(sorted(os.listdir(self.dir)), before, "nothing left behind")
        with open(bad, "rb") as f:
            self.assertEqual(f.read(), b"PK\x03\x04 not a package")


if __name__ == "__main__":
    TARSIN, PICTURES, PREVIEW, SOURCE = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
