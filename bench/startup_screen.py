#!/usr/bin/python3
"""Starts one program under the X server it is started in, with the settings,
data and cache folders of HOME (a runtime folder of its own each run), and
waits for what a person waits for: its first window drawn ("window": a
visible window of the process whose area is no longer the server's black),
or the first page of a document ("page": a large white area with text's
ink in it). Prints seconds from the start of the process to that frame and
the window's name, then ends the process.

Usage (under scripts/run-under-xvfb.sh):
  startup_screen.py window|page HOME PROGRAM ARGS..."""
import os, shutil, signal, subprocess, sys, tempfile, time

import numpy
from PIL import ImageGrab

from window_open_screen import page_shown


def window_drawn(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True).stdout.split()
    for wid in found:
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except (KeyError, ValueError):
            continue
        if w < 50 or h < 50:
            continue
        grey = numpy.asarray(ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=os.environ["DISPLAY"]).convert("L"))
        if (grey > 0).mean() > 0.5:
            name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()
            return f"{name} {w}x{h}"
    return None


def main():
    mode, home, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    runtime = tempfile.mkdtemp()
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=runtime)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    seconds = None
    shown = None
    while time.monotonic() - start < 120 and process.poll() is None:
        shown = (window_drawn(process.pid) if mode == "window"
                 else page_shown(ImageGrab.grab(xdisplay=os.environ["DISPLAY"])) and "page")
        if shown:
            seconds = time.monotonic() - start
            break
        time.sleep(0.01)
    # Ended as a person's session is (the program keeps what it would at a
    # logout), so the next warm start finds its folders whole.
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    shutil.rmtree(runtime, True)
    if seconds is None:
        print("error=nothing drawn on the screen")
        return 1
    print(f"seconds={seconds:.3f}")
    print(f"shown={shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
