#!/usr/bin/python3
"""Runs one program on a document under the X server it is started in and
waits for the first page on the screen: a large white area (rows and columns
mostly white) with the text's ink in it. Prints seconds from the start of the
process to that frame, and the largest resident size of the process and all
its descendants meanwhile, then ends them.

With TARSIN_WATCH_SETTLED=1 it then goes on watching until the program has
been idle for two seconds (its flow of the whole document done) and prints
that moment and the peak up to it as well.

Usage (under scripts/run-under-xvfb.sh): window_open_screen.py PROGRAM ARGS..."""
import os, signal, subprocess, sys, time

import numpy
from PIL import ImageGrab


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def resident_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def watch_until_idle(process, start, peak):
    """Seconds from the start to the first two idle seconds, and the peak."""
    last_cpu, last_busy = cpu_seconds(descendants(process.pid)), time.monotonic()
    while time.monotonic() - start < 600 and process.poll() is None:
        time.sleep(0.25)
        pids = descendants(process.pid)
        peak = max(peak, resident_kib(pids))
        cpu = cpu_seconds(pids)
        if cpu - last_cpu > 0.05:
            last_cpu, last_busy = cpu, time.monotonic()
        elif time.monotonic() - last_busy > 2:
            return last_busy - start, peak
    return None, peak


def page_shown(shot):
    grey = numpy.asarray(shot.convert("L"))
    white = grey == 255
    rows = white.mean(axis=1) > 0.4
    cols = white.mean(axis=0) > 0.4
    if rows.sum() < 300 or cols.sum() < 300:
        return False
    # Ink anywhere on the page: text on a shaded background (outline
    # headings) leaves its own columns less than white.
    top, bottom = numpy.flatnonzero(rows)[[0, -1]]
    left, right = numpy.flatnonzero(cols)[[0, -1]]
    ink = grey[top:bottom + 1, left:right + 1] < 100
    return ink.sum() > 300


def main():
    command = sys.argv[1:]
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    peak = 0
    seconds = None
    while time.monotonic() - start < 600 and process.poll() is None:
        peak = max(peak, resident_kib(descendants(process.pid)))
        if page_shown(ImageGrab.grab(xdisplay=os.environ["DISPLAY"])):
            seconds = time.monotonic() - start
            break
        time.sleep(0.02)
    peak = max(peak, resident_kib(descendants(process.pid)))
    settled, error = "", "no page on the screen"
    if seconds is not None and os.environ.get("TARSIN_WATCH_SETTLED") == "1":
        idle_at, settled_peak = watch_until_idle(process, start, peak)
        if idle_at is None:
            seconds, error = None, "the program did not settle"
        else:
            settled = f" settled_seconds={idle_at:.3f} settled_peak_mib={settled_peak / 1024:.1f}"
    for pid in descendants(process.pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    process.wait()
    if seconds is None:
        print(f"error={error}")
        return 1
    print(f"seconds={seconds:.3f} peak_mib={peak / 1024:.1f}{settled}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
